/*
 * Keeps the city's commute clock and sends the commuting vehicles out when it runs down. While the
 * clock runs, each update works out the seconds left from a due time in session life time; once
 * that is reached, the target list moves on one entry, wrapping at its end, and each commuting
 * vehicle gets a path to the new target. Asking for an earlier commute only moves the due time, so
 * the change takes effect at the next update. Separately, a coroutine follows one leaving vehicle
 * with the camera, and its stored handle tells whether such a sequence is still under way.
 */
#include "vehicles/CommuteManager.h"

#include "core/Entity.h"
#include "map/Map.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "render/CameraController.h"
#include "services/Analytics.h"
#include "vehicles/CitySession.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>

void CommuteManager::Start() {
    if (m_commuteCycle.empty()) {
        // A cycle without entries has no next target (and would divide by zero).
        platform::Log::Error("commute cycle is empty; using Work, Play, Rest");
        m_commuteCycle = kDefaultCycle;
    }
    Reset();
}

void CommuteManager::Update() {
    if (m_commuteTimerEnabled) {
        m_secsUntilCommute = m_timeOfNextCommute - CitySession::LifeTimeNow();
        if (m_secsUntilCommute <= 0.0) {
            m_startCommuteNow = true;
            // The new interval counts from now, not from the due time just passed, so a long frame
            // starts one commute instead of several in a row.
            SetNextCommuteTime(static_cast<float>(m_secondsBetweenCommutes));
        }
        // Comes after the rescheduling, so with the default interval the text goes from 1 straight
        // back to 15. Rounding up shows 0.2 seconds left as 1.
        ShowCountdown();
    }
    if (!m_startCommuteNow) {
        return;
    }
    StartNextCommute();
    m_startCommuteNow = false;
}

void CommuteManager::ShowCountdown() {
    platform::Text* text = m_timerText.Get();
    if (text == nullptr || !text->GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    text->SetText(platform::Format("{0} sec", static_cast<int64_t>(std::ceil(m_secsUntilCommute))));
}

void CommuteManager::EnableCommuteTimer(bool enabled) {
    platform::Log::Info(std::string("commute timer enabled = ") + (enabled ? "True" : "False"));
    m_commuteTimerEnabled = enabled;
    if (enabled) {
        SetNextCommuteTime(static_cast<float>(m_secondsBetweenCommutes));
    }
}

void CommuteManager::SetNextCommuteTime(float secondsUntilCommute) {
    // Both values are set together, so SecsUntilCommute gives the right answer even before the
    // next update recomputes it.
    m_secsUntilCommute = secondsUntilCommute;
    m_timeOfNextCommute = CitySession::LifeTimeNow() + secondsUntilCommute;
}

void CommuteManager::StartCommute() {
    if (!m_commuteTimerEnabled) {
        return;
    }
    // Makes the commute due at once but leaves the start to Update, which ignores the due time
    // while the clock is off.
    SetNextCommuteTime(0.0f);
}

void CommuteManager::BringForwardCommuteTime(int seconds) {
    // The floor is a point in life time, not a delay: a due time of 40 brought forward by 60
    // becomes 1.0, which is already past in a session older than that.
    m_timeOfNextCommute = std::max(m_timeOfNextCommute - seconds, 1.0);
}

void CommuteManager::SetCommuteTarget(WRPType type) {
    // Sends no vehicle and leaves the cycle index alone, so the next commute still goes to the
    // entry after the last one used.
    m_currentCommuteTarget = type;
}

const char* CommuteManager::TargetPhrase(WRPType type) {
    switch (type) {
    case WRPType::Play:
        return "Time to relax and have fun!";
    case WRPType::Rest:
        return "Time to go home!";
    case WRPType::Work:
        return "Let's go to work!";
    default:
        return "";
    }
}

void CommuteManager::StartNextCommute() {
    if (m_commuteCycle.empty()) {
        return;
    }
    const int count = static_cast<int>(m_commuteCycle.size());
    m_commuteCycleIndex = (m_commuteCycleIndex + 1) % count;
    m_currentCommuteTarget = m_commuteCycle[static_cast<size_t>(m_commuteCycleIndex)];
    if (platform::Text* line = m_hudTimeOfDay_Alt.Get()) {
        line->SetText(TargetPhrase(m_currentCommuteTarget));
    }
    if (Map::Instance == nullptr) {
        return;
    }
    for (const auto& vehicle : VehicleList(Map::Instance->AllVehicles())) {
        if (vehicle && vehicle->m_driveType == Vehicle::DriveType::Commute) {
            vehicle->StartPath(m_currentCommuteTarget);
        }
    }
}

void CommuteManager::VehicleEnteredCity() {
    if (Map::Instance == nullptr) {
        return;
    }
    for (Vehicle* vehicle : Map::Instance->GetAllCommuteVehicles()) {
        vehicle->VehicleEnteredCity();
    }
}

void CommuteManager::CommuterLeaving(Vehicle* commuter) {
    if (commuter == nullptr) {
        return;
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->CitizenLeave();
    }
    if (IsCitizenLeavingSequenceRunning()) {
        // The stopped sequence no longer reaches its end, so it cannot clear the camera target
        // that the new one sets.
        StopRoutine(m_citizenLeavingRoutine);
    }
    m_citizenLeavingRoutine = StartRoutine(CitizenLeaving(platform::Ref<Vehicle>(commuter)));
}

bool CommuteManager::IsCitizenLeavingSequenceRunning() const {
    return m_citizenLeavingRoutine.IsValid() && IsRoutineRunning(m_citizenLeavingRoutine);
}

platform::Routine CommuteManager::CitizenLeaving(platform::Ref<Vehicle> commuter) {
    if (CameraController::Instance != nullptr && commuter != nullptr) {
        CameraController::Instance->SetTrackingTarget(commuter->GetTransform(), false);
    }
    // The car may vanish while the coroutine is suspended, so the reference is tested again after
    // each frame, before the car is asked anything.
    while (commuter != nullptr && !commuter->IsDespawned() && commuter->IsInPlayGrid()) {
        co_await platform::NextFrame{};
    }
    if (CameraController::Instance != nullptr) {
        CameraController::Instance->ClearTrackingTarget();
    }
    // Cleared before the event, so a listener that calls CommuterLeaving does not stop the routine
    // it is called from, nor lose its new handle.
    m_citizenLeavingRoutine = {};
    OnCitizenLeft.Raise();
}

void CommuteManager::Reset() {
    // StartNextCommute advances before it reads, so the index waits on the last entry: with three
    // entries it is 2, and (2 + 1) % 3 gives 0.
    m_commuteCycleIndex = m_commuteCycle.empty() ? 0 : static_cast<int>(m_commuteCycle.size()) - 1;
}

void CommuteManager::SpawnCar() {
    if (Map::Instance == nullptr) {
        return;
    }
    const auto& types = Entity::CarTypes;
    const EntityType type =
        types[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(types.size())))];
    Vehicle* car = Vehicle::Spawn(type, Vehicle::DriveType::Commute);
    car->StartPath(m_currentCommuteTarget);
}

void CommuteManager::Spawn10Cars() {
    for (int i = 0; i < 10; ++i) {
        SpawnCar();
    }
}

void CommuteManager::DestroyAllCars() {
    if (Map::Instance == nullptr) {
        return;
    }
    // Selects by entity type, not by drive type, so the cars need not be commuting.
    for (EntityType type : Entity::CarTypes) {
        Map::Instance->DespawnAllVehiclesOfType(type);
    }
}
