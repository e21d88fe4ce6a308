#pragma once

#include "buildings/BuildingAnimate.h"
#include "platform/math/Vector3.h"

// A flag that flutters in the city's wind whatever the power, swinging a few degrees about the wind
// heading and hanging off its pole on the downwind side.
class BuildingAnimateFlag : public platform::Copyable<BuildingAnimateFlag, BuildingAnimate> {
public:
    static constexpr platform::Vector3 FlagOffset{0.0f, 0.0f, 0.03125f};
    static constexpr float kPoleDrop = 0.015625f;
    static constexpr float kSwingDegrees = 5.0f;
    static constexpr float kStrokeMin = 0.23f;
    static constexpr float kStrokeMax = 0.27f;

    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;

private:
    void FirstTick(const platform::GameObject& part);

    bool m_hadFirstTick = false;
    AnimatorTimer m_timer;
    platform::Vector3 m_flagPoleLocalPos;
};
