#pragma once

#include "buildings/BuildingAnimate.h"
#include "core/Angle.h"

// Parts that turn at a steady rate or follow the city clock. Each applies its pose on its first tick,
// powered or not, so a building placed without power still shows a turned dish and the right time.

class BuildingAnimateAirportRadar : public platform::Copyable<BuildingAnimateAirportRadar, BuildingAnimate> {
public:
    float m_degreesPerSec = 90.0f;
    float m_degreesTilt = 30.0f;

    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;

private:
    bool m_hadFirstTick = false;
    Angle m_angle;
};

class BuildingAnimateSpin : public platform::Copyable<BuildingAnimateSpin, BuildingAnimate> {
public:
    enum class SpinAxis : int32_t {
        XAxis = 0,
        YAxis = 1,
        ZAxis = 2,
    };

    SpinAxis m_spinAxis = SpinAxis::YAxis;
    float m_degreesPerSec = 90.0f;

    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;

private:
    bool m_hadFirstTick = false;
    Angle m_angle;
};

// The way a clock face looks out of the model.
enum class ClockFacing : int32_t {
    Front = 0,
    Back = 1,
    Left = 2,
    Right = 3,
};

// A clock hand turning once per period of the city's simulated clock.
class BuildingAnimateClockHand : public BuildingAnimate {
public:
    ClockFacing m_facingDirection = ClockFacing::Front;
    float m_degreesOffset = 0.0f;

    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;

protected:
    explicit BuildingAnimateClockHand(double periodSeconds) : m_periodSeconds(periodSeconds) {}

private:
    double m_periodSeconds;
    bool m_hadFirstTick = false;
};

class BuildingAnimateClockHours
    : public platform::Copyable<BuildingAnimateClockHours, BuildingAnimateClockHand> {
public:
    using FacingDirection = ClockFacing;
    static constexpr double kPeriodSeconds = 43200.0;

    BuildingAnimateClockHours() : Copyable(kPeriodSeconds) {}
};

class BuildingAnimateClockMinutes
    : public platform::Copyable<BuildingAnimateClockMinutes, BuildingAnimateClockHand> {
public:
    using FacingDirection = ClockFacing;
    static constexpr double kPeriodSeconds = 3600.0;

    BuildingAnimateClockMinutes() : Copyable(kPeriodSeconds) {}
};

PLATFORM_ENUM_MEMBERS(BuildingAnimateSpin::SpinAxis, XAxis, YAxis, ZAxis);
PLATFORM_ENUM_MEMBERS(ClockFacing, Front, Back, Left, Right);
