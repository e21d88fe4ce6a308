#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"
#include "vehicles/DeliverySpawnData.h"
#include "vehicles/SpawnerAutoDeliveriesRecord.h"
#include "vehicles/Vehicle.h"

#include <array>
#include <optional>
#include <vector>

// The free automatic delivery trucks: up to two stand in the two bays of the automatic-delivery building;
// while a bay is free the next one arrives one en-route time after the last. On load the trucks that would
// have come while the player was away stand parked. A scene singleton.
class SpawnerAutoDeliveries : public platform::SceneSingleton<SpawnerAutoDeliveries, platform::Component> {
public:
    static constexpr int NumParkingBays = 2;
    static constexpr int kNumBays = NumParkingBays;

    using Snapshot = SpawnerAutoDeliveriesRecord;

    // Whether the per-frame step runs; off after every ClearAll.
    bool SpawningEnabled = false;

    bool IsScheduledToArrive() const { return m_spawnData.IsScheduledToArrive(); }
    float SecsUntilArrival() const { return m_spawnData.SecsUntilArrival(); }
    int SecsUntilArrival_Int() const { return m_spawnData.SecsUntilArrival_Int(); }
    float SecsEnRoute() const { return m_spawnData.SecsEnRoute(); }
    double TimeOfNextArrival() const { return m_spawnData.TimeOfArrival; }
    // Trucks standing in (or driving to) the bays.
    int ArrivedCount() const;
    Vehicle* FirstSpawnedVehicle() const;
    Vehicle* BayVehicle(int bay) const;
    // The automatic-truck button of the deliveries dialog: the standing truck's cards, else the countdown.
    void OnAutoDeliveryButton();
    // False when both bays are taken; otherwise the next truck is due now. Debug button.
    bool Request();
    // A free bay, starting from a random one; -1 when both are taken.
    int GetFreeBay() const;
    bool IsBayFree(int bay) const;
    // The truck drives in to the bay, or stands parked in it at once. False when it could not spawn.
    bool Spawn(int bay, bool spawnAtParkingBay);
    // The truck starts to leave or is despawned: its bay is freed.
    void RemoveVehicleFromArrivals(const Vehicle* vehicle);
    void ClearAll();
    void ResetForNewGame() { ClearAll(); }
    Snapshot TakeSnapshot() const;
    // Null means no record.
    void Restore(const Snapshot* data);

protected:
    void Awake() override;
    void Update() override;

private:
    // The truck type's data, looked up again when the database came after this spawner.
    void EnsureSpawnData();
    void UpdateSpawning();
    void CatchUp(double timeOfNextArrival);

    DeliverySpawnData m_spawnData;
    std::array<platform::Ref<Vehicle>, NumParkingBays> m_bays;
};
