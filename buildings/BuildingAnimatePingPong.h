#pragma once

#include "buildings/BuildingAnimate.h"
#include "platform/math/Vector3.h"

// Parts swung back and forth by a looping envelope: the general ping-pong of position, angles and scale,
// and the searchlight, whose beam part follows the lamp and is shown only while the building has power.

// Starts the looping envelope of a swinger on its first tick, at a random point of its loop when asked.
void StartSwingTimer(PasrTimer& timer, float pause, float attack, float sustain, float release,
                     bool randomStartTime);

class BuildingAnimatePingPong : public platform::Copyable<BuildingAnimatePingPong, BuildingAnimate> {
public:
    enum class ChannelMode : int32_t {
        Off = 0,
        Relative = 1,
        Absolute = 2,
    };

    float m_pauseTime = 0.0f;
    float m_attackTime = 1.0f;
    float m_sustainTime = 0.0f;
    float m_releaseTime = 1.0f;
    bool m_randomStartTime = false;
    ChannelMode m_positionMode = ChannelMode::Off;
    platform::Ease m_positionEasing = platform::Ease::Linear;
    platform::Vector3 m_position0;
    platform::Vector3 m_position1;
    ChannelMode m_anglesMode = ChannelMode::Off;
    platform::Ease m_anglesEasing = platform::Ease::Linear;
    platform::Vector3 m_angles0;
    platform::Vector3 m_angles1;
    ChannelMode m_scaleMode = ChannelMode::Off;
    platform::Ease m_scaleEasing = platform::Ease::Linear;
    platform::Vector3 m_scale0 = platform::Vector3::One();
    platform::Vector3 m_scale1 = platform::Vector3::One();

    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;

private:
    bool m_hadFirstTick = false;
    AnimatorTimer m_timer;
    platform::Vector3 m_defaultLocalPosition;
    platform::Vector3 m_defaultLocalEulerAngles;
    platform::Vector3 m_defaultLocalScale = platform::Vector3::One();
};

class BuildingAnimateSearchlight : public platform::Copyable<BuildingAnimateSearchlight, BuildingAnimate> {
public:
    int32_t m_extraModelIndexLight = 0;
    float m_pauseTime = 0.0f;
    float m_attackTime = 3.0f;
    float m_sustainTime = 0.0f;
    float m_releaseTime = 3.0f;
    bool m_randomStartTime = false;
    platform::Ease m_anglesEasing = platform::Ease::SineEaseInOut;
    platform::Vector3 m_angles0;
    platform::Vector3 m_angles1;

    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;

private:
    bool m_hadFirstTick = false;
    AnimatorTimer m_timer;
};

PLATFORM_ENUM_MEMBERS(BuildingAnimatePingPong::ChannelMode, Off, Relative, Absolute);
