/*
 * Takes a won reward truck from the hand-in to its departure. A truck is first held in
 * m_flyingTrucks, then assigned to its slot on landing; an order gives the slot its arrival time,
 * and Update puts the vehicle out when that time comes and later sends it off. The HUD states are
 * derived from the slots once per update, and the order queries read those states. Most steps that
 * change a slot save the session, so slot and flight data must already be consistent when Save is
 * called.
 */
#include "vehicles/SpawnerRewardDeliveries.h"

#include "buildings/ResourcesGainedPort.h"
#include "core/AudioManager.h"
#include "core/Entity.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "core/Utils.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "vehicles/CitySession.h"
#include "vehicles/DeliveryViewPort.h"
#include "vehicles/ExpressDeliveryPort.h"
#include "vehicles/Vehicle.h"

namespace {

// A missing GameContext counts as not loading, so playability alone then decides.
bool CityRunning() {
    const bool loading = GameContext::Instance != nullptr && GameContext::Instance->IsLoading();
    return !loading && CitySession::IsPlayable();
}

// Gives the fly-in its position; without a main camera it falls back to the world origin.
platform::Vector3 ViewCentreOnGround() {
    const platform::Camera* camera = GameContext::MainCamera();
    return camera != nullptr ? Utils::CameraGroundIntersection(*camera) : platform::Vector3::Zero();
}

bool InRange(int slot) {
    return slot >= 0 && slot < SpawnerRewardDeliveries::NumDeliverySlots;
}

} // namespace

void SpawnerRewardDeliveries::Awake() {
    SceneSingleton::Awake();
    for (int index = 0; index < NumDeliverySlots; ++index) {
        // A slot's id equals its array position.
        m_deliverySlots[static_cast<size_t>(index)].m_slotId = index;
    }
}

DeliverySlot* SpawnerRewardDeliveries::GetSlot(int slot) {
    return InRange(slot) ? &m_deliverySlots[static_cast<size_t>(slot)] : nullptr;
}

// Scans from the last slot down, so the highest index wins: with slots 0 and 2 en route the result
// is 2.
int SpawnerRewardDeliveries::GetEnRouteSlot() const {
    for (int index = NumDeliverySlots - 1; index >= 0; --index) {
        if (m_deliverySlots[static_cast<size_t>(index)].IsEnRoute()) {
            return index;
        }
    }
    return -1;
}

int SpawnerRewardDeliveries::GetSpawnedSlot() const {
    for (int index = NumDeliverySlots - 1; index >= 0; --index) {
        if (m_deliverySlots[static_cast<size_t>(index)].IsSpawned()) {
            return index;
        }
    }
    return -1;
}

// Tests both states in one pass, so the higher index wins whatever its state: slot 0 en route and
// slot 2 standing gives 2.
int SpawnerRewardDeliveries::GetEnRouteOrSpawnedSlot() const {
    for (int index = NumDeliverySlots - 1; index >= 0; --index) {
        const DeliverySlot& slot = m_deliverySlots[static_cast<size_t>(index)];
        if (slot.IsEnRoute() || slot.IsSpawned()) {
            return index;
        }
    }
    return -1;
}

// Both tests are needed: a slot held by a truck in the air still counts as free until TruckArrived
// assigns it. The index is not checked here; FirstOpenSlot passes valid ones.
bool SpawnerRewardDeliveries::IsOpen(int slot) const {
    return m_deliverySlots[static_cast<size_t>(slot)].IsFree() &&
           m_flyingTrucks[static_cast<size_t>(slot)] == EntityType::None;
}

int SpawnerRewardDeliveries::FirstOpenSlot() const {
    for (int index = 0; index < NumDeliverySlots; ++index) {
        if (IsOpen(index)) {
            return index;
        }
    }
    return -1;
}

bool SpawnerRewardDeliveries::IsNewRewardDeliveryPossible() const {
    return FirstOpenSlot() >= 0;
}

// A truck still in the air is not counted, as its slot is not assigned yet.
int SpawnerRewardDeliveries::GetNumAssignedSlots() const {
    int count = 0;
    for (const DeliverySlot& slot : m_deliverySlots) {
        count += slot.IsAssigned() ? 1 : 0;
    }
    return count;
}

bool SpawnerRewardDeliveries::IsAssignedToAnySlot(EntityType entityType) const {
    for (const DeliverySlot& slot : m_deliverySlots) {
        if (slot.IsAssigned() && slot.m_entityType == entityType) {
            return true;
        }
    }
    return false;
}

// Works on the HUD states that UpdateHUD wrote last, so a change to a slot shows here only after
// the next update. The loop can't stop at the first ready slot, because a later one may be en
// route or standing.
bool SpawnerRewardDeliveries::CanOrder() const {
    bool ready = false;
    for (const DeliverySlot& slot : m_deliverySlots) {
        if (slot.m_hudState == HUDState::EnRoute || slot.m_hudState == HUDState::Arrived) {
            return false;
        }
        ready = ready || slot.m_hudState == HUDState::ReadyToOrder;
    }
    return ready;
}

// A Locked truck does not count, nor does one en route. Like CanOrder, this depends on UpdateHUD
// having run.
bool SpawnerRewardDeliveries::CanPerformAction() const {
    for (const DeliverySlot& slot : m_deliverySlots) {
        if (slot.m_hudState == HUDState::Arrived || slot.m_hudState == HUDState::ReadyToOrder) {
            return true;
        }
    }
    return false;
}

void SpawnerRewardDeliveries::GetStatus(int slot, bool& isReadyToOrder, bool& isEnRoute,
                                        float& secondsRemaining) const {
    // The outputs are set first, so a slot out of range reports false, false and 0 instead of
    // leaving the caller's values.
    isReadyToOrder = false;
    isEnRoute = false;
    secondsRemaining = 0.0f;
    if (!InRange(slot)) {
        return;
    }
    const DeliverySlot& state = m_deliverySlots[static_cast<size_t>(slot)];
    isReadyToOrder = state.IsReadyToOrder();
    isEnRoute = state.IsEnRoute();
    if (isReadyToOrder) {
        secondsRemaining = state.m_spawnData.SecsEnRoute();
    } else if (isEnRoute) {
        secondsRemaining = state.m_spawnData.SecsUntilArrival();
    } else if (state.IsSpawned() && state.m_spawnData.IsScheduledToDepart()) {
        secondsRemaining = state.m_spawnData.SecsUntilDeparture();
    }
}

Vehicle* SpawnerRewardDeliveries::GetSpawnedVehicle(int slot) const {
    return InRange(slot) ? m_deliverySlots[static_cast<size_t>(slot)].m_vehicle.Get() : nullptr;
}

EntityType SpawnerRewardDeliveries::GetSlotType(int slot) const {
    return InRange(slot) ? m_deliverySlots[static_cast<size_t>(slot)].m_entityType : EntityType::None;
}

int SpawnerRewardDeliveries::SpawnToFreeSlot(EntityType entityType) {
    const int slot = FirstOpenSlot();
    if (slot < 0) {
        platform::Log::Warning("SpawnerRewardDeliveries: no free delivery slot, the reward truck " +
                               platform::EnumToString(entityType) + " is refused");
        return -1;
    }
    // The hold must be in place before both calls below: the save records the truck from it, and
    // TruckArrived accepts only a truck it finds held here.
    m_flyingTrucks[static_cast<size_t>(slot)] = entityType;
    Session::Current().Save();
    // No fly-in took the truck, so it lands now through the same path a finished flight would use.
    if (!ResourcesGainedPort::Get().DeployTruck(entityType, slot, ViewCentreOnGround(), m_hudTruckSprite)) {
        TruckArrived(entityType, slot);
    }
    return slot;
}

// Skips the flight, so the truck is in its slot when the save runs. Unlike SpawnToFreeSlot, a
// refusal is not logged.
int SpawnerRewardDeliveries::AssignToFreeSlot(EntityType entityType) {
    const int slot = FirstOpenSlot();
    if (slot < 0) {
        return -1;
    }
    m_deliverySlots[static_cast<size_t>(slot)].Assign(entityType);
    DeliveryViewPort::Get().PlayNewTruckAnimation();
    Session::Current().Save();
    return slot;
}

EntityType SpawnerRewardDeliveries::GetFlyingTruck(int slot) const {
    return InRange(slot) ? m_flyingTrucks[static_cast<size_t>(slot)] : EntityType::None;
}

bool SpawnerRewardDeliveries::TruckArrived(EntityType entityType, int slot) {
    // None has to be refused on its own: GetFlyingTruck also returns None for an empty or
    // out-of-range slot, and the two would match. Past this test the slot index is known to be
    // valid. A second report for the same landing fails here too.
    if (entityType == EntityType::None || GetFlyingTruck(slot) != entityType) {
        return false;
    }
    // Out of the air first: the assignment saves, and the save must not count the truck twice.
    m_flyingTrucks[static_cast<size_t>(slot)] = EntityType::None;
    m_deliverySlots[static_cast<size_t>(slot)].Assign(entityType);
    DeliveryViewPort::Get().PlayNewTruckAnimation();
    Session::Current().Save();
    return true;
}

// Does not save, since a snapshot taken after the fill would no longer contain the trucks. A
// landing report that comes in later finds no match in TruckArrived and changes nothing.
void SpawnerRewardDeliveries::DropPending() {
    m_flyingTrucks.fill(EntityType::None);
}

void SpawnerRewardDeliveries::OnButtonRewardDelivery(int slot) {
    // The click sounds before the checks, so a press on an empty slot is heard too.
    AudioManager::SoundPlay(AudioType::ClickButton);
    DeliverySlot* state = GetSlot(slot);
    if (state == nullptr || state->IsFree()) {
        return;
    }
    // A standing truck leads to its cards; one that waits or is still en route leads to the truck
    // dialog.
    if (state->IsSpawned()) {
        DeliveryViewPort::Get().ShowRevealCards(state->m_entityType, state->m_vehicle.Get());
        return;
    }
    DeliveryViewPort::Get().ShowDeliveryTruckAsk(state->m_entityType, nullptr, slot);
}

// Only a free or invalid slot is turned away here. Whether another truck is already under way is
// not checked, so the caller asks CanOrder first.
void SpawnerRewardDeliveries::TriggerEnRoute(int slot, bool isDeparting) {
    DeliverySlot* state = GetSlot(slot);
    if (state == nullptr || state->IsFree()) {
        return;
    }
    state->m_spawnData.SetDefaultSecsUntilArrival(isDeparting);
    Session::Current().Save();
}

void SpawnerRewardDeliveries::TriggerArrival(int slot, bool isDeparting) {
    DeliverySlot* state = GetSlot(slot);
    if (state == nullptr || state->IsFree()) {
        return;
    }
    // Makes the arrival due at once; the vehicle itself is put out by UpdateSpawning, not here.
    state->m_spawnData.SetSecsUntilArrival(0.0f, isDeparting);
    Session::Current().Save();
}

EntityType SpawnerRewardDeliveries::InstantArrival(int slot) {
    DeliverySlot* state = GetSlot(slot);
    if (state == nullptr) {
        return EntityType::None;
    }
    // Copied before Unassign gives the slot up, as it is the return value.
    const EntityType type = state->m_entityType;
    state->Unassign();
    Session::Current().Save();
    return type;
}

void SpawnerRewardDeliveries::RemoveVehicleFromArrivals(const Vehicle* vehicle) {
    // Without this test a null would match an assigned slot whose truck has no vehicle yet, and
    // that waiting truck would lose its slot.
    if (vehicle == nullptr) {
        return;
    }
    for (DeliverySlot& slot : m_deliverySlots) {
        if (slot.IsAssigned() && slot.m_vehicle.Get() == vehicle) {
            slot.Unassign();
            return;
        }
    }
}

void SpawnerRewardDeliveries::Update() {
    if (!CityRunning()) {
        if (ExpressDeliveryPort::Get().IsExpressDeliveryShowing()) {
            ExpressDeliveryPort::Get().CloseExpressDelivery(true);
        }
        return;
    }
    // Spawning runs first so that the HUD states reflect a truck that came out in this same
    // update.
    UpdateSpawning();
    UpdateHUD();
}

// Handles each slot by its stage: a free one is skipped, one with a vehicle is checked for
// departure, and any other for arrival.
void SpawnerRewardDeliveries::UpdateSpawning() {
    for (int index = 0; index < NumDeliverySlots; ++index) {
        DeliverySlot& slot = m_deliverySlots[static_cast<size_t>(index)];
        const DeliverySpawnData& timing = slot.m_spawnData;
        if (slot.IsFree()) {
            continue;
        }
        if (slot.IsSpawned()) {
            bool& sent = m_departureSent[static_cast<size_t>(index)];
            // The truck keeps its slot after the message, so the flag stops the message and the
            // save from repeating every frame. A truck not yet placed in the world is held back
            // until it is, even when its time has run out.
            if (!sent && slot.m_vehicle->IsPlacedInWorld() && timing.IsScheduledToDepart() &&
                timing.SecsUntilDeparture() <= 0.0f) {
                sent = true;
                slot.m_vehicle->SendMessage(VehicleMessage::LeaveCity);
                Session::Current().Save();
            }
            continue;
        }
        // Spawn stands last so that it is tried only when the arrival is due. If it returns false
        // nothing changes, and the next update tries again.
        if (timing.IsScheduledToArrive() && timing.SecsUntilArrival() <= 0.0f && slot.Spawn(false)) {
            // The slot may have served an earlier truck; its old mark would keep this one from
            // being sent off.
            m_departureSent[static_cast<size_t>(index)] = false;
            Session::Current().Save();
        }
    }
}

void SpawnerRewardDeliveries::UpdateHUD() {
    ExpressDeliveryPort& view = ExpressDeliveryPort::Get();
    const int enRoute = GetEnRouteSlot();
    // The express view follows the slots: it closes when no truck is en route and opens when one
    // is. A view already showing is left as it is.
    if (enRoute < 0) {
        if (view.IsExpressDeliveryShowing()) {
            view.CloseExpressDelivery(false);
        }
    } else if (!view.IsExpressDeliveryShowing()) {
        view.ShowExpressDelivery(enRoute);
    }
    // Taken once before the loop, so one truck en route or standing locks the waiting trucks in
    // all other slots. With slot 0 en route, slot 1 waiting and slot 2 free the states become
    // EnRoute, Locked and Empty.
    const bool busy = GetEnRouteOrSpawnedSlot() >= 0;
    for (DeliverySlot& slot : m_deliverySlots) {
        if (slot.IsFree()) {
            slot.m_hudState = HUDState::Empty;
        } else if (slot.IsSpawned()) {
            slot.m_hudState = HUDState::Arrived;
        } else if (slot.m_spawnData.IsScheduledToArrive()) {
            slot.m_hudState = HUDState::EnRoute;
        } else {
            slot.m_hudState = busy ? HUDState::Locked : HUDState::ReadyToOrder;
        }
    }
}

void SpawnerRewardDeliveries::ClearAll() {
    platform::Log::Info("SpawnerRewardDeliveries: ClearAll");
    for (DeliverySlot& slot : m_deliverySlots) {
        if (Vehicle* truck = slot.m_vehicle.Get(); truck != nullptr && slot.IsAssigned()) {
            // The reference is cleared before the despawn, so a call to RemoveVehicleFromArrivals
            // for this truck finds no slot and can't change the slots during the loop.
            slot.m_vehicle = nullptr;
            truck->Despawn();
        }
        slot.Unassign();
    }
    m_flyingTrucks.fill(EntityType::None);
    m_departureSent.fill(false);
    Session::Current().Save();
}

SpawnerRewardDeliveries::Snapshot SpawnerRewardDeliveries::TakeSnapshot() const {
    Snapshot snapshot;
    // Creates the list even when there is nothing to save, as Restore treats a missing list as no
    // record.
    snapshot.ActiveDeliveries.emplace();
    for (int index = 0; index < NumDeliverySlots; ++index) {
        const DeliverySlot& slot = m_deliverySlots[static_cast<size_t>(index)];
        if (slot.IsAssigned()) {
            snapshot.ActiveDeliveries->push_back({index, platform::EnumToString(slot.m_entityType),
                                                  slot.m_spawnData.TimeOfArrival,
                                                  slot.m_spawnData.TimeOfDeparture});
            continue;
        }
        const EntityType flying = m_flyingTrucks[static_cast<size_t>(index)];
        if (flying != EntityType::None) {
            // A truck in the air is saved as if it had landed, with both times 0. RestoreEntry
            // then assigns it to the same slot without a second flight, and it waits there to be
            // ordered.
            snapshot.ActiveDeliveries->push_back({index, platform::EnumToString(flying), 0.0, 0.0});
        }
    }
    return snapshot;
}

void SpawnerRewardDeliveries::Restore(const Snapshot* data) {
    // Runs before the checks, so a load without a record still starts with empty slots.
    ClearAll();
    if (!CitySession::IsPlayable() || data == nullptr || !data->ActiveDeliveries) {
        return;
    }
    const double now = CitySession::LifeTimeNow();
    for (const ActiveDelivery& delivery : *data->ActiveDeliveries) {
        RestoreEntry(delivery, now);
    }
}

// The tests run in this order because the slot number must be known to be valid before it indexes
// the array. When two entries name the same slot, the first one restored keeps it and the second
// is refused.
std::string SpawnerRewardDeliveries::WhyNotRestored(const ActiveDelivery& delivery, EntityType type) const {
    if (!Entity::IsRewardDeliveryTruck(type)) {
        return "it is no reward truck";
    }
    if (!InRange(delivery.Slot)) {
        return "there is no such slot";
    }
    const DeliverySlot& held = m_deliverySlots[static_cast<size_t>(delivery.Slot)];
    if (held.IsAssigned()) {
        return "the slot already holds a " + platform::EnumToString(held.m_entityType);
    }
    return {};
}

void SpawnerRewardDeliveries::RestoreEntry(const ActiveDelivery& delivery, double now) {
    const EntityType type = Entity::GetEntityType(delivery.EntityType);
    if (const std::string why = WhyNotRestored(delivery, type); !why.empty()) {
        platform::Log::Warning("SpawnerRewardDeliveries: not restoring the saved " + delivery.EntityType +
                               " in slot " + std::to_string(delivery.Slot) + ": " + why);
        return;
    }
    DeliverySlot& slot = m_deliverySlots[static_cast<size_t>(delivery.Slot)];
    slot.Assign(type);
    // Saved times are points on the city clock, and an arrival of 0 means the truck was not
    // ordered. At now = 1000, an arrival at 900 counts as arrived, while one at 1100 is left for
    // UpdateSpawning.
    const bool arrived = delivery.TimeOfArrival > 0.0 && delivery.TimeOfArrival <= now;
    double departure = delivery.TimeOfDeparture;
    if (arrived && departure > 0.0 && departure <= now) {
        // It came and would have gone while the player was away: its cards were never seen, so it waits.
        platform::Log::Info("SpawnerRewardDeliveries: the " + delivery.EntityType +
                            " that left while away stays at the bay in slot " +
                            std::to_string(delivery.Slot));
        // With 0 no departure is scheduled. For example, at now = 1000 an arrival at 900 and a
        // departure at 950 restore as 900 and 0, whereas a departure at 1200 is kept.
        departure = 0.0;
    }
    slot.m_spawnData.Reset(delivery.TimeOfArrival, departure);
    if (arrived) {
        // The result is not needed: if no vehicle comes out, the arrival time is still past and
        // UpdateSpawning tries again.
        slot.Spawn(true);
    }
}
