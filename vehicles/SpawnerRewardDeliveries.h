#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"
#include "vehicles/SpawnerRewardDeliveriesRecord.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The three slots of reward delivery trucks won from tasks and level-ups. A scene singleton.
class SpawnerRewardDeliveries
    : public platform::SceneSingleton<SpawnerRewardDeliveries, platform::Component> {
public:
    static constexpr int kNumSlots = 3;

    using ActiveDelivery = ActiveDeliveryRecord;

    using Snapshot = SpawnerRewardDeliveriesRecord;

    bool SpawningEnabled = false;

    // Assigns a truck of the type to a free slot; false when none is free. Debug button.
    bool Request(EntityType type);
    // Takes that slot when it is free, else the first free one.
    bool RequestInSlot(EntityType type, int slot);
    // Highest slot index whose truck stands in the city, -1 when none.
    int GetSpawnedSlot() const;
    // Highest slot index that is en route, -1 when none.
    int GetEnRouteSlot() const;
    bool IsDeliveryEnRoute() const { return GetEnRouteSlot() >= 0; }
    // A slot holds a truck that waits to be ordered.
    bool CanOrder() const;
    EntityType GetSlotType(int slot) const;
    // A reward truck flying to the HUD holds its slot until it lands, and is saved in it meanwhile.
    void HoldFlyingTruck(EntityType type, int slot);
    EntityType GetFlyingTruck(int slot) const;
    // The fly-in's report that the truck landed: it leaves the air and takes its slot (false when none is
    // left).
    bool TruckArrived(EntityType type, int slot);
    // The session is left: a truck in the air was saved with it and must not land in the next one.
    void DropPending();
    void ClearAll();
    void ResetForNewGame();
    Snapshot TakeSnapshot() const;
    // Null means no record.
    void Restore(const Snapshot* data);

private:
    struct SlotState {
        EntityType Type = EntityType::None;
        double TimeOfArrival = 0.0;
        double TimeOfDeparture = 0.0;
        bool Spawned = false;
        bool Assigned() const { return Type != EntityType::None; }
    };

    std::array<SlotState, kNumSlots> m_slots{};
    std::array<EntityType, kNumSlots> m_flyingTrucks{EntityType::None, EntityType::None, EntityType::None};
};
