#include "vehicles/SpawnerAutoDeliveries.h"

#include "core/Session.h"
#include "vehicles/CitySession.h"

#include <algorithm>

int SpawnerAutoDeliveries::ArrivedCount() const {
    return static_cast<int>(std::count(m_bayOccupied.begin(), m_bayOccupied.end(), true));
}

bool SpawnerAutoDeliveries::Request() {
    if (ArrivedCount() > 1) {
        return false;
    }
    m_timeOfNextArrival = CitySession::LifeTimeNow();
    return true;
}

void SpawnerAutoDeliveries::ClearAll() {
    std::fill(m_bayOccupied.begin(), m_bayOccupied.end(), false);
    m_timeOfNextArrival = 0.0;
    SpawningEnabled = false;
    Session::Current().Save();
}

void SpawnerAutoDeliveries::ResetForNewGame() {
    ClearAll();
}

SpawnerAutoDeliveries::Snapshot SpawnerAutoDeliveries::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.OccupiedBays.emplace();
    for (int bay = 0; bay < kNumBays; ++bay) {
        if (m_bayOccupied[static_cast<size_t>(bay)]) {
            snapshot.OccupiedBays->push_back(bay);
        }
    }
    snapshot.TimeOfNextArrival = m_timeOfNextArrival;
    return snapshot;
}

void SpawnerAutoDeliveries::Restore(const Snapshot* data) {
    ClearAll();
    if (!CitySession::IsPlayable() || data == nullptr || !data->OccupiedBays) {
        return;
    }
    for (int bay : *data->OccupiedBays) {
        if (bay >= 0 && bay < kNumBays) {
            m_bayOccupied[static_cast<size_t>(bay)] = true;
        }
    }
    m_timeOfNextArrival = data->TimeOfNextArrival;
}
