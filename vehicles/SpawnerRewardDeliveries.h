#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"
#include "platform/ui/Sprite.h"
#include "vehicles/DeliverySlot.h"
#include "vehicles/SpawnerRewardDeliveriesRecord.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class Vehicle;

// The three slots of reward delivery trucks won from tasks and level-ups. Only one truck at a time is en
// route or stands at the bay. A won truck flies to the HUD first; it holds its slot from the hand-in, so a
// save taken meanwhile keeps it and two trucks in the air never share a slot. A scene singleton.
class SpawnerRewardDeliveries
    : public platform::SceneSingleton<SpawnerRewardDeliveries, platform::Component> {
public:
    static constexpr int NumDeliverySlots = 3;
    static constexpr int kNumSlots = NumDeliverySlots;

    using ActiveDelivery = ActiveDeliveryRecord;
    using HUDState = DeliverySlot::HUDState;

    using Snapshot = SpawnerRewardDeliveriesRecord;

    // The icon of the truck that flies to the HUD.
    platform::SpritePtr m_hudTruckSprite;

    const std::array<DeliverySlot, NumDeliverySlots>& Slots() const { return m_deliverySlots; }
    DeliverySlot* GetSlot(int slot);

    int GetEnRouteSlot() const;
    bool IsDeliveryEnRoute() const { return GetEnRouteSlot() >= 0; }
    int GetSpawnedSlot() const;
    bool IsDeliverySpawned() const { return GetSpawnedSlot() >= 0; }
    int GetEnRouteOrSpawnedSlot() const;
    // A slot is free and no truck in the air holds it.
    bool IsNewRewardDeliveryPossible() const;
    int GetNumAssignedSlots() const;
    bool IsAssignedToAnySlot(EntityType entityType) const;
    // Nothing en route or standing, and a truck waits to be ordered.
    bool CanOrder() const;
    // A truck stands or waits to be ordered.
    bool CanPerformAction() const;
    // Seconds: the en-route time when ready to order, the countdown when en route, the departure countdown
    // when standing and departing, else 0.
    void GetStatus(int slot, bool& isReadyToOrder, bool& isEnRoute, float& secondsRemaining) const;
    Vehicle* GetSpawnedVehicle(int slot) const;
    EntityType GetSlotType(int slot) const;

    // A task's reward truck: holds the first slot that is free and not held by another truck in the air,
    // and hands the truck to the fly-in; without a fly-in it lands at once. With no slot left it is refused
    // (logged) and -1 comes back: the reward must be shown as unavailable, never paid and lost.
    int SpawnToFreeSlot(EntityType entityType);
    // The first slot free and not held by a truck in the air gets the truck; -1 when none.
    int AssignToFreeSlot(EntityType entityType);
    // Debug buttons.
    bool Request(EntityType entityType) { return AssignToFreeSlot(entityType) >= 0; }
    EntityType GetFlyingTruck(int slot) const;
    // The fly-in's report that the truck held for the slot landed: it takes that slot. False when no truck
    // of the type was in the air for it.
    bool TruckArrived(EntityType entityType, int slot);
    // The session is left: a truck in the air was saved with it and must not land in the next one.
    void DropPending();

    // A slot button of the HUD or the deliveries dialog.
    void OnButtonRewardDelivery(int slot);
    // Orders the slot's truck: it arrives after its en-route time; a departing one leaves after its
    // available time.
    void TriggerEnRoute(int slot, bool isDeparting);
    void TriggerArrival(int slot, bool isDeparting);
    // The gem speed-up: the slot is freed and its type returned for the card reveal.
    EntityType InstantArrival(int slot);
    // The truck starts to leave or is despawned: its slot is freed.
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
    int FirstOpenSlot() const;
    bool IsOpen(int slot) const;
    void UpdateSpawning();
    void UpdateHUD();
    // Empty when the saved truck can take its slot, else why not.
    std::string WhyNotRestored(const ActiveDelivery& delivery, EntityType type) const;
    void RestoreEntry(const ActiveDelivery& delivery, double now);

    std::array<DeliverySlot, NumDeliverySlots> m_deliverySlots{};
    // Trucks handed to the fly-in, by the slot each holds until it lands.
    std::array<EntityType, NumDeliverySlots> m_flyingTrucks{EntityType::None, EntityType::None,
                                                            EntityType::None};
    // Slots whose departing truck was already sent off, so the order goes out once.
    std::array<bool, NumDeliverySlots> m_departureSent{};
};
