/*
 * Turns parts about an axis, either at a steady rate or from the city's simulated time. The dish
 * and the spinner keep their own angle, which AdvanceTurn moves on and which stays put while the
 * part is inactive or stopped for lack of power. The clock hand stores no angle and works it out
 * afresh, so after a power cut it goes straight to the current time.
 */
#include "buildings/BuildingAnimateRotators.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "services/GameTime.h"

#include <cmath>

namespace {

// Starts a turning part at a random whole degree on its first tick, then turns it while it runs.
bool AdvanceTurn(bool& hadFirstTick, Angle& angle, bool runs, float degreesPerSec) {
    if (hadFirstTick && !runs) {
        // False tells the caller to leave the part's rotation as it is.
        return false;
    }
    if (!hadFirstTick) {
        angle = Angle(static_cast<float>(platform::Random::Range(0, 360)));
    }
    angle = angle + degreesPerSec * platform::Time::DeltaTime();
    hadFirstTick = true;
    return true;
}

} // namespace

void BuildingAnimateAirportRadar::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    platform::GameObject* part = Part(extraModels, m_extraModelIndex);
    // The active test comes first so that an inactive part does not use up its first tick.
    if (!IsActivePart(part) ||
        !AdvanceTurn(m_hadFirstTick, m_angle, Runs(buildingHasPower), m_degreesPerSec)) {
        return;
    }
    part->GetTransform()->SetLocalRotation(
        platform::Quaternion::Euler(-m_degreesTilt, m_angle.Degrees(), 0.0f));
}

void BuildingAnimateSpin::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    platform::GameObject* part = Part(extraModels, m_extraModelIndex);
    if (!IsActivePart(part) ||
        !AdvanceTurn(m_hadFirstTick, m_angle, Runs(buildingHasPower), m_degreesPerSec)) {
        return;
    }
    const float a = m_angle.Degrees();
    switch (m_spinAxis) {
    case SpinAxis::XAxis:
        part->GetTransform()->SetLocalRotation(platform::Quaternion::Euler(a, 0.0f, 0.0f));
        return;
    case SpinAxis::YAxis:
        part->GetTransform()->SetLocalRotation(platform::Quaternion::Euler(0.0f, a, 0.0f));
        return;
    case SpinAxis::ZAxis:
        part->GetTransform()->SetLocalRotation(platform::Quaternion::Euler(0.0f, 0.0f, a));
        return;
    }
}

void BuildingAnimateClockHand::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    platform::GameObject* part = Part(extraModels, m_extraModelIndex);
    if (!IsActivePart(part) || (m_hadFirstTick && !Runs(buildingHasPower))) {
        return;
    }
    m_hadFirstTick = true;
    const double simTime = GameTime::Instance != nullptr ? GameTime::Instance->CitySimTime() : 0.0;
    // Whole turns are removed in double before narrowing to float, which keeps the hand precise at
    // large times. At 5400 s a period of 3600 gives 1.5 turns and so 180 degrees, and a period of
    // 43200 gives 0.125 turns and so 45 degrees, before the offset.
    const double turns = simTime / m_periodSeconds;
    const float a = m_degreesOffset + static_cast<float>(turns - std::floor(turns)) * 360.0f;
    platform::Transform* transform = part->GetTransform();
    // Opposite faces share an axis with opposite signs, so each hand goes the same way round when
    // seen from its own side.
    switch (m_facingDirection) {
    case ClockFacing::Front:
        transform->SetLocalRotation(platform::Quaternion::Euler(0.0f, 0.0f, a));
        return;
    case ClockFacing::Back:
        transform->SetLocalRotation(platform::Quaternion::Euler(0.0f, 0.0f, -a));
        return;
    case ClockFacing::Left:
        transform->SetLocalRotation(platform::Quaternion::Euler(-a, 0.0f, 0.0f));
        return;
    case ClockFacing::Right:
        transform->SetLocalRotation(platform::Quaternion::Euler(a, 0.0f, 0.0f));
        return;
    }
}
