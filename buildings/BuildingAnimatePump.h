#pragma once

#include "buildings/BuildingAnimate.h"
#include "platform/math/Vector3.h"

// A part that pumps through a four-stage scale cycle. Without power it finishes the cycle under way and
// rests at the last stage's scale; with power back it starts a cycle from the beginning.
class BuildingAnimatePump : public platform::Copyable<BuildingAnimatePump, BuildingAnimate> {
public:
    float m_stage0DurationMin = 1.5f;
    float m_stage0DurationMax = 2.0f;
    platform::Vector3 m_stage0EndScale = platform::Vector3::One();
    platform::Ease m_stage0Easing = platform::Ease::ExponentialEaseIn;
    float m_stage1Duration = 2.0f;
    platform::Vector3 m_stage1EndScale = platform::Vector3::One();
    platform::Ease m_stage1Easing = platform::Ease::CubicEaseInOut;
    float m_stage2Duration = 0.3f;
    platform::Vector3 m_stage2EndScale = platform::Vector3::One();
    platform::Ease m_stage2Easing = platform::Ease::Linear;
    float m_stage3Duration = 1.0f;
    platform::Vector3 m_stage3EndScale = platform::Vector3::One();
    platform::Ease m_stage3Easing = platform::Ease::ElasticEaseOut;

    void Tick(const ExtraModels& extraModels, bool buildingHasPower) override;

    bool IsPumping() const { return m_timerActive; }

private:
    void FirstTick();
    platform::Vector3 ScaleAt(float t) const;

    float m_stage0EndTime = 0.0f;
    float m_stage1EndTime = 0.0f;
    float m_stage2EndTime = 0.0f;
    float m_stage3EndTime = 0.0f;
    bool m_stopAtNextLoop = false;
    bool m_timerActive = false;
    float m_timer = -1.0f;
};
