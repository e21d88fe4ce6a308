#pragma once

#include "buildings/BuildingAnimate.h"

// Frame-stepped parts: a flip-book of consecutive extra parts shown one at a time, a blinking light and
// the two light chasers. The light members switch illumination only through the render control and only
// when their state changes.

class BuildingAnimateFlipBook : public platform::Copyable<BuildingAnimateFlipBook, BuildingAnimate> {
public:
    int32_t m_numFrames = 0;
    float m_framePeriod = 0.0f;

    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;

private:
    float m_timer = 0.0f;
};

class BuildingAnimateLightBlink : public platform::Copyable<BuildingAnimateLightBlink, BuildingAnimate> {
public:
    float m_timeOff = 0.5f;
    float m_timeOn = 0.5f;

    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;

private:
    float m_timer = 0.0f;
    bool m_lastIllum = true;
};

// The running frame of a light chaser: -1 while it does not run.
class BuildingAnimateLightFrames : public BuildingAnimate {
public:
    int32_t m_numFrames = 0;
    float m_framePeriod = 0.0f;

protected:
    int NextFrame(bool runs);

    int m_lastFrame = 0;

private:
    float m_timer = 0.0f;
};

class BuildingAnimateLightFlipBook
    : public platform::Copyable<BuildingAnimateLightFlipBook, BuildingAnimateLightFrames> {
public:
    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;
};

class BuildingAnimateLightSequence
    : public platform::Copyable<BuildingAnimateLightSequence, BuildingAnimateLightFrames> {
public:
    bool m_inverse = false;

    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;
};
