#include "vehicles/CommuteManager.h"

#include "map/Map.h"
#include "platform/scene/Log.h"
#include "services/Analytics.h"
#include "vehicles/CitySession.h"
#include "vehicles/Vehicle.h"

#include <algorithm>

void CommuteManager::Start() {
    Reset();
}

void CommuteManager::Update() {
    if (m_commuteTimerEnabled) {
        m_secsUntilCommute = m_timeOfNextCommute - CitySession::LifeTimeNow();
        if (m_secsUntilCommute <= 0.0) {
            m_startCommuteNow = true;
            SetNextCommuteTime(static_cast<float>(m_secondsBetweenCommutes));
        }
    }
    if (!m_startCommuteNow) {
        return;
    }
    StartNextCommute();
    m_startCommuteNow = false;
}

void CommuteManager::EnableCommuteTimer(bool enabled) {
    platform::Log::Info(std::string("commute timer enabled = ") + (enabled ? "True" : "False"));
    m_commuteTimerEnabled = enabled;
    if (enabled) {
        SetNextCommuteTime(static_cast<float>(m_secondsBetweenCommutes));
    }
}

void CommuteManager::SetNextCommuteTime(float secondsUntilCommute) {
    m_secsUntilCommute = secondsUntilCommute;
    m_timeOfNextCommute = CitySession::LifeTimeNow() + secondsUntilCommute;
}

void CommuteManager::StartCommute() {
    if (!m_commuteTimerEnabled) {
        return;
    }
    SetNextCommuteTime(0.0f);
}

void CommuteManager::BringForwardCommuteTime(int seconds) {
    m_timeOfNextCommute = std::max(m_timeOfNextCommute - seconds, 1.0);
}

void CommuteManager::SetCommuteTarget(WRPType type) {
    m_currentCommuteTarget = type;
}

void CommuteManager::StartNextCommute() {
    if (m_commuteCycle.empty()) {
        return;
    }
    const int count = static_cast<int>(m_commuteCycle.size());
    m_commuteCycleIndex = (m_commuteCycleIndex + 1) % count;
    m_currentCommuteTarget = m_commuteCycle[static_cast<size_t>(m_commuteCycleIndex)];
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
    OnCitizenLeft.Raise();
}

void CommuteManager::Reset() {
    m_commuteCycleIndex = m_commuteCycle.empty() ? 0 : static_cast<int>(m_commuteCycle.size()) - 1;
}
