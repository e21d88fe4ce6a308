/*
 * Runs a part's scale through four timed stages, each easing from the previous stage's end scale
 * to its own; the first starts from the last one's, so the loop joins up. A negative timer marks
 * an animator not yet set up. Tick then advances the timer and at the end of the cycle either
 * wraps it or, if an unpowered tick has asked for a stop, holds it at 0 until a powered tick.
 */
#include "buildings/BuildingAnimatePump.h"

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace {

// The fraction is clamped, the eased value is not: elastic and back curves overshoot the end scales.
platform::Vector3 Stage(platform::Vector3 from, platform::Vector3 to, platform::Ease ease, float start,
                        float end, float t) {
    // A stage of no length counts as finished, which also avoids dividing by zero.
    const float fraction = end > start ? platform::Mathf::Clamp01((t - start) / (end - start)) : 1.0f;
    return platform::Vector3::LerpUnclamped(from, to, platform::Easing::Evaluate(ease, fraction));
}

} // namespace

void BuildingAnimatePump::FirstTick() {
    // Drawn once per animator, so its cycles all have the same length. With the default durations
    // and a draw of 1.5 the stages end at 1.5, 3.5, 3.8 and 4.8.
    m_stage0EndTime = platform::Random::Range(m_stage0DurationMin, m_stage0DurationMax);
    m_stage1EndTime = m_stage0EndTime + m_stage1Duration;
    m_stage2EndTime = m_stage1EndTime + m_stage2Duration;
    m_stage3EndTime = m_stage2EndTime + m_stage3Duration;
    m_timer = platform::Random::Range(0.0f, m_stage3EndTime);
}

void BuildingAnimatePump::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    platform::GameObject* part = Part(extraModels, m_extraModelIndex);
    if (!IsActivePart(part)) {
        return;
    }
    platform::Transform* transform = part->GetTransform();
    if (m_timer < 0.0f) {
        FirstTick();
    }
    if (Runs(buildingHasPower)) {
        m_timerActive = true;
    } else {
        m_stopAtNextLoop = true;
        if (!m_timerActive) {
            transform->SetLocalScale(m_stage3EndScale);
            return;
        }
    }
    m_timer += platform::Time::DeltaTime();
    if (m_timer >= m_stage3EndTime) {
        if (m_stopAtNextLoop) {
            // The excess time is dropped so that the next cycle starts at 0. The rest scale is
            // also the first stage's starting scale, so nothing jumps.
            m_timer = 0.0f;
            m_stopAtNextLoop = false;
            m_timerActive = false;
        } else {
            m_timer -= m_stage3EndTime;
        }
    }
    transform->SetLocalScale(m_timerActive ? ScaleAt(m_timer) : m_stage3EndScale);
}

platform::Vector3 BuildingAnimatePump::ScaleAt(float t) const {
    if (t < m_stage0EndTime) {
        return Stage(m_stage3EndScale, m_stage0EndScale, m_stage0Easing, 0.0f, m_stage0EndTime, t);
    }
    if (t < m_stage1EndTime) {
        return Stage(m_stage0EndScale, m_stage1EndScale, m_stage1Easing, m_stage0EndTime, m_stage1EndTime, t);
    }
    if (t <= m_stage2EndTime) {
        return Stage(m_stage1EndScale, m_stage2EndScale, m_stage2Easing, m_stage1EndTime, m_stage2EndTime, t);
    }
    return Stage(m_stage2EndScale, m_stage3EndScale, m_stage3Easing, m_stage2EndTime, m_stage3EndTime, t);
}
