/*
 * Keeps the three stocks within 0 and their storage and reports each change to the HUD. A
 * collection enters through Add, waits in the pending amounts while its icons fly, and reaches the
 * level through Arrive and DirectAdd; debits and negative amounts skip the wait. Snapshots fold
 * the pending amounts into the levels, so Reset can drop them when another city is loaded. Restore
 * and a new game both go through Init, which applies the same limits to the figures it is given.
 */
#include "buildings/Resource.h"

#include "buildings/NextCitizenPort.h"
#include "buildings/ResourceAlertPort.h"
#include "buildings/ResourceHudPort.h"
#include "buildings/ResourceTuning.h"
#include "buildings/ResourcesGainedPort.h"
#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "map/AssistantPort.h"
#include "platform/input/Input.h"
#include "platform/scene/Log.h"
#include "progression/GoalManager.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Null for None and for values past the array, which callers take to mean that nothing can be
// pending for the type.
int* PendingSlot(std::array<int, 4>& pending, ResourceType type) {
    const auto index = static_cast<size_t>(type);
    return type != ResourceType::None && index < pending.size() ? &pending[index] : nullptr;
}

// Attraction is left out because it has no level or storage. LevelOf is non-null for each type
// here, which AutoFill relies on.
constexpr ResourceType kStocked[] = {ResourceType::Power, ResourceType::Food, ResourceType::Roads};

} // namespace

// The numeric fields and HaveRequired are references, so writing through the result changes this
// object. Infinite and Hidden are copies from the moment of the call. Types other than food and
// roads yield the power stock, so callers must rule out Attraction and None themselves.
Resource::Stock Resource::StockOf(ResourceType type) {
    switch (type) {
    case ResourceType::Food:
        return {type,          m_levelFood,        m_storageFood, m_requiredFood, m_consumeRateFood,
                m_consumeFood, m_haveRequiredFood, InfiniteFood,  HideFood,       m_foodCriticalDemand};
    case ResourceType::Roads:
        return {type,           m_levelRoads,        m_storageRoads, m_requiredRoads, m_consumeRateRoads,
                m_consumeRoads, m_haveRequiredRoads, InfiniteRoads,  HideRoads,       m_roadCriticalDemand};
    default:
        return {ResourceType::Power, m_levelPower,         m_storagePower,      m_requiredPower,
                m_consumeRatePower,  m_consumePower,       m_haveRequiredPower, InfinitePower,
                HidePower,           m_powerCriticalDemand};
    }
}

ResourceCity& Resource::City() {
    return m_city != nullptr ? *m_city : m_mapCity;
}

void Resource::Start() {}

// Passes on only the type and the kind of change, no figure, so callers write the new level before
// they call it.
void Resource::NotifyStock(ResourceType type, StockChange change) {
    ResourceHudPort::Get().StockChanged(type, change);
}

void Resource::Init(int levelPower, int levelFood, int levelRoads, int storagePower, int storageFood,
                    int storageRoads) {
    // A saved negative storage would make the level's clamp range empty.
    m_storagePower = std::max(storagePower, 0);
    m_storageFood = std::max(storageFood, 0);
    m_storageRoads = std::max(storageRoads, 0);
    // The storages have to be set before the levels, since they are the upper limits here: a level
    // of 150 with a storage of 100 becomes 100.
    m_levelPower = std::clamp(levelPower, 0, m_storagePower);
    m_levelFood = std::clamp(levelFood, 0, m_storageFood);
    m_levelRoads = std::clamp(levelRoads, 0, m_storageRoads);
    for (ResourceType type : kStocked) {
        NotifyStock(type, StockChange::Counted);
    }
    ClearInfiniteSupplies();
    m_supplyAndDemandInitialised = false;
    m_statusText = {};
    ResourceHudPort::Get().StatusChanged();
    ResetAlerts();
    Reset();
}

// A shortage of the city left behind must not hold back the first alert of the next one.
void Resource::ResetAlerts() {
    // The showing alert is looked up at the front of the queue, so this has to happen before the
    // queue is cleared.
    if (!m_alertQueue.empty()) {
        ResourceAlertPort::Get().ClearAlert(m_alertQueue.front());
    }
    ResourceAlertPort::Get().RemoveAlertCallback();
    m_alertQueue.clear();
    m_alertTimer = 0.0f;
    m_alertShowing = AlertType::None;
    m_haveRequiredPower = true;
    m_haveRequiredFood = true;
    m_haveRequiredRoads = true;
    m_consumePower = 0.0f;
    m_consumeFood = 0.0f;
    m_consumeRoads = 0.0f;
}

void Resource::ClearInfiniteSupplies() {
    InfinitePower = false;
    InfiniteFood = false;
    InfiniteRoads = false;
}

void Resource::Reset() {
    // What was in the air was saved with the city left behind.
    m_pending.fill(0);
    m_roadsRequringResource.clear();
    m_listedRoads.clear();
    // Without a stamp the next sound walk cannot take the gathered road keys for current and has
    // to read the roads again.
    m_soundWalkStamp.reset();
    m_roadListPending = false;
    m_buildingsProducingPower.clear();
    m_buildingsRequiringPower.clear();
    m_vehiclesRequiringFood.clear();
    m_lastSupplyLine.clear();
    StopAllRoutines();
}

void Resource::ResetForNewGame() {
    Init(0, 0, 0, 0, 0, 0);
}

Resource::Snapshot Resource::TakeSnapshot() const {
    const auto saved = [this](ResourceType type) {
        // Added in 64 bits because the pending amount can be as large as an int holds. Level 90
        // with 30 pending and a storage of 100 is saved as 100.
        const int64_t level = int64_t{GetLevel(type)} + Pending(type);
        return static_cast<int>(std::clamp<int64_t>(level, 0, StorageOf(type)));
    };
    return Snapshot{saved(ResourceType::Power),
                    saved(ResourceType::Food),
                    saved(ResourceType::Roads),
                    m_storagePower,
                    m_storageFood,
                    m_storageRoads};
}

void Resource::Restore(const Snapshot* data) {
    if (data == nullptr) {
        Init(0, 0, 0, 0, 0, 0);
        return;
    }
    Init(data->LevelPower, data->LevelFood, data->LevelRoads, data->StoragePower, data->StorageFood,
         data->StorageRoads);
}

// Null means that the type has no stock; DirectAdd and Remove then leave without changing or
// reporting anything.
int* Resource::LevelOf(ResourceType type) {
    switch (type) {
    case ResourceType::Power:
        return &m_levelPower;
    case ResourceType::Food:
        return &m_levelFood;
    case ResourceType::Roads:
        return &m_levelRoads;
    default:
        return nullptr;
    }
}

int Resource::StorageOf(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_storagePower;
    case ResourceType::Food:
        return m_storageFood;
    case ResourceType::Roads:
        return m_storageRoads;
    default:
        return 0;
    }
}

// Negative amounts are debited at once with no icons. An amount of 0 is still reported to the
// assistant, but nothing is deployed.
void Resource::Add(ResourceType type, int amount, platform::Vector3 worldPos) {
    if (amount < 0) {
        DirectAdd(type, amount, false);
        return;
    }
    AssistantPort::Get().CollectedResource(type);
    // The pending amount has to rise before Deploy, because Arrive takes it off again. With 10
    // pending and 5 collected it becomes 15; if Deploy returns false, Arrive brings it back to 10
    // and credits the 5. The sum stops at the largest int instead of overflowing.
    int* pending = PendingSlot(m_pending, type);
    if (pending == nullptr || amount == 0) {
        return;
    }
    *pending =
        static_cast<int>(std::min<int64_t>(int64_t{*pending} + amount, std::numeric_limits<int>::max()));
    // Attraction icons fly to the fly-in's own default target.
    platform::Transform* target =
        type != ResourceType::Attraction ? ResourceHudPort::Get().IconTransform(type) : nullptr;
    if (!ResourcesGainedPort::Get().Deploy(type, amount, worldPos, target, false)) {
        // Nobody flies the icons: credit at once rather than lose the collection.
        Arrive(type, amount);
    }
}

int Resource::Pending(ResourceType type) const {
    const auto index = static_cast<size_t>(type);
    return type != ResourceType::None && index < m_pending.size() ? m_pending[index] : 0;
}

// A negative amount leaves the pending figure alone but is still passed on as a debit. Pending
// never drops below 0, even if more arrives than was recorded.
void Resource::Arrive(ResourceType type, int amount) {
    if (int* pending = PendingSlot(m_pending, type)) {
        *pending = std::max(*pending - std::max(amount, 0), 0);
    }
    DirectAdd(type, amount, false);
}

void Resource::DirectAdd(ResourceType type, int amount, bool instant) {
    // Attraction is not stored: it shortens the wait for arrivals and plays the counter's
    // animation, then leaves before the stock code.
    if (type == ResourceType::Attraction) {
        if (SpawnerCitizenVehicles::Instance != nullptr) {
            SpawnerCitizenVehicles::Instance->ReduceArrivalTime(amount);
        }
        NextCitizenPort::Get().CollectAnimate();
        return;
    }
    int* level = LevelOf(type);
    if (level == nullptr) {
        return;
    }
    const int storage = StorageOf(type);
    *level = static_cast<int>(std::clamp<int64_t>(int64_t{*level} + amount, 0, storage));
    // Debits and zero amounts stop here, so the goals hear of real credits only.
    if (amount <= 0) {
        NotifyStock(type, instant ? StockChange::Jumped : StockChange::Counted);
        return;
    }
    NotifyStock(type, instant ? StockChange::CreditedAtOnce : StockChange::Credited);
    if (GoalManager::Instance != nullptr) {
        // Uses the level after clamping: 95 plus 10 with a storage of 100 reports 100 percent. The
        // check avoids dividing by an empty storage.
        const float percent =
            storage > 0 ? static_cast<float>(*level) * 100.0f / static_cast<float>(storage) : 0.0f;
        GoalManager::Instance->OnResourcesAdded(type, percent);
    }
}

// Takes what is there and drops the shortfall without telling the caller: removing 5 from a level
// of 3 leaves 0. Callers that need the full amount have to check the level first.
void Resource::Remove(ResourceType type, int amount, platform::Vector3 worldPos) {
    (void)worldPos;
    int* level = LevelOf(type);
    if (level == nullptr) {
        return;
    }
    *level = static_cast<int>(std::clamp<int64_t>(int64_t{*level} - amount, 0, StorageOf(type)));
    NotifyStock(type, StockChange::Debited);
}

void Resource::AutoFill(float fraction) {
    // Clamping lets NaN through, and converting NaN to int is undefined, so it counts as 0 here.
    const float f = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    for (ResourceType type : kStocked) {
        int* level = LevelOf(type);
        // Rounds up, so a quarter of a storage of 10 fills to 3. Large storages can round upward
        // as floats, which is why the assignment limits the target to the storage again. Levels
        // already at or above the target are kept.
        const int target = static_cast<int>(std::ceil(f * static_cast<float>(StorageOf(type))));
        if (*level < target) {
            *level = std::min(target, StorageOf(type));
            NotifyStock(type, StockChange::Counted);
        }
    }
}

void Resource::DebugAdd(ResourceType type) {
    if (!GameContext::EnableTestFeatures()) {
        return;
    }
    AudioManager::SoundPlay(AudioType::ClickButton);
    // One press moves a fifteenth of the storage, down while left shift is held: 20 for a storage
    // of 300. Integer division makes it 0 for storages below 15.
    const int divisor = platform::Input::GetKey(platform::Key::LeftShift) ? -15 : 15;
    DirectAdd(type, StorageOf(type) / divisor, true);
}

void Resource::DebugAddPower() {
    DebugAdd(ResourceType::Power);
}

void Resource::DebugAddFood() {
    DebugAdd(ResourceType::Food);
}

void Resource::DebugAddRoads() {
    DebugAdd(ResourceType::Roads);
}

// Counts only what has landed; amounts still in flight are read through Pending.
int Resource::GetLevel(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_levelPower;
    case ResourceType::Food:
        return m_levelFood;
    case ResourceType::Roads:
        return m_levelRoads;
    default:
        return 0;
    }
}

int Resource::GetCapacity(ResourceType type) const {
    return StorageOf(type);
}

bool Resource::IsAboveThreshold(ResourceType type, float reqPercent) const {
    const int storage = StorageOf(type);
    if (storage <= 0) {
        return false;
    }
    return static_cast<float>(GetLevel(type)) / static_cast<float>(storage) >= reqPercent;
}

float Resource::GetAdjustedConsumeRate(ResourceType type) const {
    const platform::AnimationCurve* curve = nullptr;
    int required = 0;
    switch (type) {
    case ResourceType::Power:
        curve = &m_powerCriticalDemand;
        required = m_requiredPower;
        break;
    case ResourceType::Food:
        curve = &m_foodCriticalDemand;
        required = m_requiredFood;
        break;
    case ResourceType::Roads:
        curve = &m_roadCriticalDemand;
        required = m_requiredRoads;
        break;
    default:
        return 1.0f;
    }
    if (required == 0) {
        return 1.0f;
    }
    // The curve's input is the share of the requirement that is missing: level 20 of 80 required
    // gives 0.75. It is 0 when the level just meets the requirement and negative when the level
    // exceeds it.
    return curve->Evaluate(1.0f - static_cast<float>(GetLevel(type)) / static_cast<float>(required));
}

// Types without a stock answer true, so they never count as short.
bool Resource::HaveRequired(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_haveRequiredPower;
    case ResourceType::Food:
        return m_haveRequiredFood;
    case ResourceType::Roads:
        return m_haveRequiredRoads;
    default:
        return true;
    }
}

// Attraction has an icon and a colour although it has no stock; None gets a null sprite here, so
// callers must allow for it.
platform::SpritePtr Resource::GetIcon(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_spritePower;
    case ResourceType::Food:
        return m_spriteFood;
    case ResourceType::Roads:
        return m_spriteRoads;
    case ResourceType::Attraction:
        return m_spriteAttraction;
    default:
        return nullptr;
    }
}

platform::Color Resource::GetColor(ResourceType type) const {
    switch (type) {
    case ResourceType::Power:
        return m_colorPower;
    case ResourceType::Food:
        return m_colorFood;
    case ResourceType::Roads:
        return m_colorRoads;
    case ResourceType::Attraction:
        return m_colorAttraction;
    default:
        return platform::Color::White();
    }
}
