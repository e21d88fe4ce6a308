/*
 * Poses parts from a looping envelope: a tick advances the timer, eases its value and blends
 * between two end settings. The first tick starts the timer and poses the part even without power;
 * after that an unpowered animator set to follow power neither advances nor swings, and later
 * resumes where it stopped. The ping-pong drives position, angles and scale separately, while the
 * searchlight gives one rotation to both lamp and beam.
 */
#include "buildings/BuildingAnimatePingPong.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

void StartSwingTimer(PasrTimer& timer, float pause, float attack, float sustain, float release,
                     bool randomStartTime) {
    timer.Init(pause, attack, sustain, release, 0.0f, -1.0f);
    timer.PlayLooped();
    if (randomStartTime) {
        timer.Tick(platform::Random::Range(0.0f, timer.TotalTime()));
    }
}

void BuildingAnimatePingPong::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    platform::GameObject* part = Part(extraModels, m_extraModelIndex);
    if (!IsActivePart(part) || (m_hadFirstTick && !Runs(buildingHasPower))) {
        return;
    }
    platform::Transform* transform = part->GetTransform();
    if (!m_hadFirstTick) {
        StartSwingTimer(*m_timer, m_pauseTime, m_attackTime, m_sustainTime, m_releaseTime, m_randomStartTime);
        // Saved before the channels below overwrite them; reading the transform on later ticks
        // would add the relative offset again each time.
        m_defaultLocalPosition = transform->LocalPosition();
        m_defaultLocalEulerAngles = transform->LocalEulerAngles();
        m_defaultLocalScale = transform->LocalScale();
        m_hadFirstTick = true;
    }
    const float v = m_timer->Tick(platform::Time::DeltaTime());
    if (m_positionMode != ChannelMode::Off) {
        platform::Vector3 p = m_position0 + (m_position1 - m_position0) * Ease(m_positionEasing, v);
        // Going from 0 to 4 on a default of 10, a weight of 0.25 gives 1, so a relative part sits
        // at 11.
        if (m_positionMode == ChannelMode::Relative) {
            p = p + m_defaultLocalPosition;
        }
        transform->SetLocalPosition(p);
    }
    if (m_anglesMode != ChannelMode::Off) {
        platform::Vector3 a = SwingAngles(m_angles0, m_angles1, Ease(m_anglesEasing, v));
        if (m_anglesMode == ChannelMode::Relative) {
            a = a + m_defaultLocalEulerAngles;
        }
        transform->SetLocalRotation(platform::Quaternion::Euler(a));
    }
    if (m_scaleMode != ChannelMode::Off) {
        platform::Vector3 s = m_scale0 + (m_scale1 - m_scale0) * Ease(m_scaleEasing, v);
        if (m_scaleMode == ChannelMode::Relative) {
            // Relative scale multiplies per axis, so 1 keeps the default and 1.5 on a default of 2
            // gives 3.
            s = platform::Vector3::Scale(s, m_defaultLocalScale);
        }
        transform->SetLocalScale(s);
    }
}

void BuildingAnimateSearchlight::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    platform::GameObject* lamp = Part(extraModels, m_extraModelIndex);
    platform::GameObject* light = Part(extraModels, m_extraModelIndexLight);
    // Done before the early return below, so the beam goes out with the power even though the
    // swing is frozen. In Always mode the beam's active state is left alone.
    if (m_runMode == RunMode::SyncWithBuildingPower && light != nullptr) {
        light->SetActive(buildingHasPower);
    }
    if (m_hadFirstTick && !Runs(buildingHasPower)) {
        return;
    }
    if (!m_hadFirstTick) {
        StartSwingTimer(*m_timer, m_pauseTime, m_attackTime, m_sustainTime, m_releaseTime, m_randomStartTime);
        m_hadFirstTick = true;
    }
    const float v = m_timer->Tick(platform::Time::DeltaTime());
    const platform::Quaternion rotation =
        platform::Quaternion::Euler(SwingAngles(m_angles0, m_angles1, Ease(m_anglesEasing, v)));
    if (lamp != nullptr) {
        lamp->GetTransform()->SetLocalRotation(rotation);
    }
    if (light != nullptr) {
        light->GetTransform()->SetLocalRotation(rotation);
    }
}
