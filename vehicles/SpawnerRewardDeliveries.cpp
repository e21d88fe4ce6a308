#include "vehicles/SpawnerRewardDeliveries.h"

#include "core/Entity.h"
#include "core/Session.h"
#include "vehicles/CitySession.h"

bool SpawnerRewardDeliveries::Request(EntityType type) {
    for (SlotState& slot : m_slots) {
        if (slot.Assigned()) {
            continue;
        }
        slot = SlotState{type, 0.0, 0.0, false};
        Session::Current().Save();
        return true;
    }
    return false;
}

bool SpawnerRewardDeliveries::RequestInSlot(EntityType type, int slot) {
    if (slot < 0 || slot >= kNumSlots || m_slots[static_cast<size_t>(slot)].Assigned()) {
        return Request(type);
    }
    m_slots[static_cast<size_t>(slot)] = SlotState{type, 0.0, 0.0, false};
    Session::Current().Save();
    return true;
}

int SpawnerRewardDeliveries::GetSpawnedSlot() const {
    for (int index = kNumSlots - 1; index >= 0; --index) {
        if (m_slots[static_cast<size_t>(index)].Spawned) {
            return index;
        }
    }
    return -1;
}

int SpawnerRewardDeliveries::GetEnRouteSlot() const {
    for (int index = kNumSlots - 1; index >= 0; --index) {
        const SlotState& slot = m_slots[static_cast<size_t>(index)];
        if (slot.Assigned() && !slot.Spawned && slot.TimeOfArrival > 0.0) {
            return index;
        }
    }
    return -1;
}

bool SpawnerRewardDeliveries::CanOrder() const {
    for (const SlotState& slot : m_slots) {
        if (slot.Assigned() && !slot.Spawned && slot.TimeOfArrival <= 0.0) {
            return true;
        }
    }
    return false;
}

EntityType SpawnerRewardDeliveries::GetSlotType(int slot) const {
    if (slot < 0 || slot >= kNumSlots) {
        return EntityType::None;
    }
    return m_slots[static_cast<size_t>(slot)].Type;
}

void SpawnerRewardDeliveries::ClearAll() {
    m_slots = {};
    SpawningEnabled = false;
    Session::Current().Save();
}

void SpawnerRewardDeliveries::HoldFlyingTruck(EntityType type, int slot) {
    if (slot >= 0 && slot < kNumSlots) {
        m_flyingTrucks[static_cast<size_t>(slot)] = type;
    }
}

EntityType SpawnerRewardDeliveries::GetFlyingTruck(int slot) const {
    return slot >= 0 && slot < kNumSlots ? m_flyingTrucks[static_cast<size_t>(slot)] : EntityType::None;
}

// Taken out of the air first: the slot's request saves, and the save must not count the truck twice.
bool SpawnerRewardDeliveries::TruckArrived(EntityType type, int slot) {
    if (GetFlyingTruck(slot) == type) {
        m_flyingTrucks[static_cast<size_t>(slot)] = EntityType::None;
    }
    return RequestInSlot(type, slot);
}

void SpawnerRewardDeliveries::DropPending() {
    m_flyingTrucks.fill(EntityType::None);
}

void SpawnerRewardDeliveries::ResetForNewGame() {
    ClearAll();
}

SpawnerRewardDeliveries::Snapshot SpawnerRewardDeliveries::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.ActiveDeliveries.emplace();
    for (int index = 0; index < kNumSlots; ++index) {
        const SlotState& slot = m_slots[static_cast<size_t>(index)];
        if (slot.Assigned()) {
            snapshot.ActiveDeliveries->push_back(
                {index, platform::EnumToString(slot.Type), slot.TimeOfArrival, slot.TimeOfDeparture});
            continue;
        }
        const EntityType flying = GetFlyingTruck(index);
        if (flying != EntityType::None) {
            snapshot.ActiveDeliveries->push_back({index, platform::EnumToString(flying), 0.0, 0.0});
        }
    }
    return snapshot;
}

void SpawnerRewardDeliveries::Restore(const Snapshot* data) {
    ClearAll();
    if (!CitySession::IsPlayable() || data == nullptr || !data->ActiveDeliveries) {
        return;
    }
    const double now = CitySession::LifeTimeNow();
    for (const ActiveDelivery& delivery : *data->ActiveDeliveries) {
        const EntityType type = Entity::GetEntityType(delivery.EntityType);
        if (delivery.Slot < 0 || delivery.Slot >= kNumSlots || !Entity::IsRewardDeliveryTruck(type)) {
            continue;
        }
        SlotState& slot = m_slots[static_cast<size_t>(delivery.Slot)];
        slot = SlotState{type, delivery.TimeOfArrival, delivery.TimeOfDeparture, false};
        slot.Spawned = slot.TimeOfArrival > 0.0 && slot.TimeOfArrival <= now && now < slot.TimeOfDeparture;
    }
}
