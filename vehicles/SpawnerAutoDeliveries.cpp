/*
 * Keeps the two bays filled with automatic trucks, one countdown at a time. Each frame, while
 * spawning is on and the city is running, a due truck is spawned into a free bay and the next
 * countdown starts if a bay is still free. A bay counts as taken from the spawn on, while its
 * truck is still driving in. Restore first clears everything, then parks the saved trucks and
 * those that came due in the meantime.
 */
#include "vehicles/SpawnerAutoDeliveries.h"

#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "map/Map.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "vehicles/CitySession.h"
#include "vehicles/DeliveryViewPort.h"

namespace {

bool CityRunning() {
    const bool loading = GameContext::Instance != nullptr && GameContext::Instance->IsLoading();
    return !loading && CitySession::IsPlayable();
}

} // namespace

void SpawnerAutoDeliveries::Awake() {
    SceneSingleton::Awake();
    m_spawnData.SetEntityType(EntityType::DeliveryTruckAuto);
}

// The time of arrival is put back after the lookup, so that fetching the truck's data late cannot
// move a countdown already under way.
void SpawnerAutoDeliveries::EnsureSpawnData() {
    if (m_spawnData.m_vehicleData != nullptr) {
        return;
    }
    const double arrival = m_spawnData.TimeOfArrival;
    m_spawnData.SetEntityType(EntityType::DeliveryTruckAuto);
    m_spawnData.TimeOfArrival = arrival;
}

int SpawnerAutoDeliveries::ArrivedCount() const {
    int count = 0;
    for (const platform::Ref<Vehicle>& truck : m_bays) {
        count += truck ? 1 : 0;
    }
    return count;
}

// The truck in the lowest taken bay, which need not be the one that came first.
Vehicle* SpawnerAutoDeliveries::FirstSpawnedVehicle() const {
    for (const platform::Ref<Vehicle>& truck : m_bays) {
        if (truck) {
            return truck.Get();
        }
    }
    return nullptr;
}

Vehicle* SpawnerAutoDeliveries::BayVehicle(int bay) const {
    return bay >= 0 && bay < NumParkingBays ? m_bays[static_cast<size_t>(bay)].Get() : nullptr;
}

void SpawnerAutoDeliveries::OnAutoDeliveryButton() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    if (Vehicle* truck = FirstSpawnedVehicle(); truck != nullptr) {
        DeliveryViewPort::Get().ShowRevealCards(EntityType::DeliveryTruckAuto, truck);
        return;
    }
    DeliveryViewPort::Get().ShowDeliveryTruckAsk(EntityType::DeliveryTruckAuto, nullptr, -1);
}

// Spawns nothing itself: the truck appears in the next UpdateSpawning, and so only while
// SpawningEnabled is set.
bool SpawnerAutoDeliveries::Request() {
    if (ArrivedCount() >= NumParkingBays) {
        return false;
    }
    m_spawnData.SetSecsUntilArrival(0.0f, false);
    return true;
}

int SpawnerAutoDeliveries::GetFreeBay() const {
    const int first = platform::Random::Range(0, NumParkingBays);
    if (IsBayFree(first)) {
        return first;
    }
    // Gives the other bay only because there are exactly two: 0 becomes 1 and 1 becomes 0. More
    // bays would need a real search.
    const int other = 1 - first;
    return IsBayFree(other) ? other : -1;
}

bool SpawnerAutoDeliveries::IsBayFree(int bay) const {
    return bay >= 0 && bay < NumParkingBays && !m_bays[static_cast<size_t>(bay)];
}

bool SpawnerAutoDeliveries::Spawn(int bay, bool spawnAtParkingBay) {
    // Also catches the -1 that GetFreeBay returns when both bays are taken.
    if (!IsBayFree(bay) || Map::Instance == nullptr) {
        platform::Log::Error("SpawnerAutoDeliveries: cannot spawn a truck for bay " + std::to_string(bay));
        return false;
    }
    Vehicle* truck = Vehicle::Spawn(EntityType::DeliveryTruckAuto, Vehicle::DriveType::AutoDelivery);
    m_bays[static_cast<size_t>(bay)] = truck;
    truck->SendMessage(VehicleMessage::SetParkingBay, bay);
    if (spawnAtParkingBay) {
        truck->SendMessage(VehicleMessage::SnapToParkingBay);
    }
    return true;
}

void SpawnerAutoDeliveries::RemoveVehicleFromArrivals(const Vehicle* vehicle) {
    for (platform::Ref<Vehicle>& truck : m_bays) {
        if (vehicle != nullptr && truck.Get() == vehicle) {
            truck = nullptr;
            return;
        }
    }
}

void SpawnerAutoDeliveries::Update() {
    if (!SpawningEnabled || !CityRunning()) {
        return;
    }
    UpdateSpawning();
}

void SpawnerAutoDeliveries::UpdateSpawning() {
    if (ArrivedCount() >= NumParkingBays) {
        return;
    }
    EnsureSpawnData();
    // The countdown is reset whether or not the spawn worked, so a failed spawn is followed by a
    // full new countdown and not by a try on every frame.
    if (IsScheduledToArrive() && SecsUntilArrival() <= 0.0f) {
        Spawn(GetFreeBay(), false);
        m_spawnData.Reset(0.0, 0.0);
        Session::Current().Save();
    }
    // Counted again, since the spawn above may have taken the last bay. With both bays full no
    // countdown runs until a truck gives its bay up.
    if (ArrivedCount() >= NumParkingBays || IsScheduledToArrive()) {
        return;
    }
    m_spawnData.SetDefaultSecsUntilArrival(false);
    Session::Current().Save();
}

void SpawnerAutoDeliveries::ClearAll() {
    platform::Log::Info("SpawnerAutoDeliveries: ClearAll");
    for (platform::Ref<Vehicle>& bay : m_bays) {
        Vehicle* truck = bay.Get();
        // Emptied before the despawn, so that a RemoveVehicleFromArrivals call for this truck
        // finds nothing left to change.
        bay = nullptr;
        if (truck != nullptr) {
            truck->Despawn();
        }
    }
    m_spawnData.Reset(0.0, 0.0);
    SpawningEnabled = false;
    Session::Current().Save();
}

SpawnerAutoDeliveries::Snapshot SpawnerAutoDeliveries::TakeSnapshot() const {
    Snapshot snapshot;
    // The list is created even when both bays are empty, because Restore takes a missing list as
    // nothing saved and would then drop the arrival time too.
    snapshot.OccupiedBays.emplace();
    for (int bay = 0; bay < NumParkingBays; ++bay) {
        if (m_bays[static_cast<size_t>(bay)]) {
            snapshot.OccupiedBays->push_back(bay);
        }
    }
    snapshot.TimeOfNextArrival = m_spawnData.TimeOfArrival;
    return snapshot;
}

void SpawnerAutoDeliveries::Restore(const Snapshot* data) {
    // This also switches SpawningEnabled off, and nothing below turns it on again: the countdown
    // stands still until the flag is set from outside.
    ClearAll();
    if (!CitySession::IsPlayable() || data == nullptr || !data->OccupiedBays) {
        return;
    }
    EnsureSpawnData();
    for (int bay : *data->OccupiedBays) {
        if (IsBayFree(bay)) {
            Spawn(bay, true);
            continue;
        }
        const bool exists = bay >= 0 && bay < NumParkingBays;
        platform::Log::Warning(
            platform::Format("SpawnerAutoDeliveries: not restoring the truck of saved bay {0}: {1}", bay,
                             exists ? "the bay already holds one" : "there is no such bay"));
    }
    if (ArrivedCount() < NumParkingBays && data->TimeOfNextArrival > 0.0) {
        CatchUp(data->TimeOfNextArrival);
    }
}

// The trucks that came while the player was away stand parked; the first arrival still ahead stays due.
void SpawnerAutoDeliveries::CatchUp(double timeOfNextArrival) {
    const double now = CitySession::LifeTimeNow();
    double t = timeOfNextArrival;
    // With the next arrival at 100, an en-route time of 60 and now at 130, one truck is parked for
    // 100 and, if a bay is left, 160 stays due. If the bays fill up first, no arrival is set and
    // Update plans one once a bay is free.
    while (t <= now) {
        if (!Spawn(GetFreeBay(), true)) {
            return;
        }
        if (ArrivedCount() >= NumParkingBays) {
            return;
        }
        t += SecsEnRoute();
    }
    m_spawnData.TimeOfArrival = t;
}
