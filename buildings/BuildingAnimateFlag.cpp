/*
 * Turns a flag part to the wind each frame and places it beside its pole, without looking at
 * power. The first tick on an active part starts the flutter timer and works out the pole point,
 * which later ticks reuse. Rotation and position are both set afresh from the wind, so nothing
 * accumulates.
 */
#include "buildings/BuildingAnimateFlag.h"

#include "core/Angle.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "services/GameTime.h"

void BuildingAnimateFlag::FirstTick(const platform::GameObject& part) {
    m_timer->Init(0.0f, platform::Random::Range(kStrokeMin, kStrokeMax), 0.0f,
                  platform::Random::Range(kStrokeMin, kStrokeMax), 0.0f, -1.0f);
    m_timer->PlayLooped();
    m_timer->Tick(platform::Random::Range(0.0f, m_timer->TotalTime()));
    // Taken once, before Tick first moves the part, since afterwards the local position already
    // includes the wind's offset.
    m_flagPoleLocalPos = part.GetTransform()->LocalPosition() - FlagOffset;
    m_flagPoleLocalPos.y -= kPoleDrop;
    m_hadFirstTick = true;
}

void BuildingAnimateFlag::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    (void)buildingHasPower;
    platform::GameObject* part = Part(extraModels, m_extraModelIndex);
    if (!IsActivePart(part)) {
        return;
    }
    if (!m_hadFirstTick) {
        FirstTick(*part);
    }
    const float v = m_timer->Tick(platform::Time::DeltaTime());
    const float wind = GameTime::Instance != nullptr ? GameTime::Instance->m_windHeading.Degrees() : 0.0f;
    platform::Transform* transform = part->GetTransform();
    // With the wind at 90 the heading runs from 85 at envelope 0 to 95 at envelope 1.
    const float heading = Angle::Normalize(wind + platform::Mathf::Lerp(-kSwingDegrees, kSwingDegrees, v));
    transform->SetRotation(platform::Quaternion::Euler(0.0f, heading, 0.0f));
    const platform::Transform* parent = transform->Parent();
    const platform::Vector3 pole =
        parent != nullptr ? parent->TransformPoint(m_flagPoleLocalPos) : m_flagPoleLocalPos;
    // The offset follows the wind, not the fluttering heading, so flutter turns the flag without
    // shifting it.
    transform->SetPosition(pole + platform::Quaternion::Euler(0.0f, wind, 0.0f) * FlagOffset);
}
