#include "progression/GoalManager.h"

#include "buildings/Resource.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/Format.h"
#include "progression/Goal.h"
#include "progression/GoalDatabase.h"
#include "progression/HudPort.h"
#include "services/GameTime.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <algorithm>

namespace {

int GameLevel() {
    return GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0;
}

bool IsPlayableSession() {
    const bool loading = GameContext::Instance != nullptr && GameContext::Instance->IsLoading();
    return !loading && !Session::Current().IsTitleScreen() && !Session::Current().IsGameIntro();
}

void PauseResourceDemand(bool paused) {
    if (Resource::Instance != nullptr) {
        Resource::Instance->ResourceDemandPaused = paused;
    }
}

void EnableGoalButton(bool enabled) {
    HudPort::Get().EnableGoalButton(enabled);
}

const GoalDatabase* Database() {
    return GoalDatabase::Instance;
}

// The highest goal level with buckets that the city has reached, else 0.
int HighestGoalLevel(int gameLevel) {
    if (Database() == nullptr) {
        return 0;
    }
    for (int level = std::min(gameLevel, Database()->NumLevels() - 1); level > 0; --level) {
        if (Database()->GetBucketCount(level) > 0) {
            return level;
        }
    }
    return 0;
}

} // namespace

void GoalManager::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "GoalManager")) {
        return;
    }
    TutorialIntroPort::Instance = this;
    Init();
}

void GoalManager::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
    TutorialIntroPort::Instance = Instance;
}

void GoalManager::Init() {
    m_goalSelector = GoalSelector{};
    m_alertQueue.clear();
    const double window = static_cast<double>(m_goalLimitMinutes) * 60.0;
    for (Slot& slot : m_goalSlots) {
        slot = Slot{};
        slot.StartTimes.assign(static_cast<size_t>(std::max(m_goalLimitPerSlot, 0)), -window);
    }
}

int GoalManager::TutorialGoalCount() const {
    return m_tutorialGoalCount;
}

// The tutorial's tasks switch the HUD on piece by piece; a tutorial without tasks would leave a new city
// without any HUD, so the city then starts as it does after the tutorial.
bool GoalManager::TutorialDrivesTheHud() const {
    return m_isTutorial && TutorialGoalCount() > 0;
}

void GoalManager::Update() {
    if (!IsPlayableSession()) {
        return;
    }
    if (m_requestUIReset) {
        UIReset();
    }
}

void GoalManager::UIReset() {
    platform::Log::Info("----- GoalManager: Reset UI -----");
    HudPort::Get().SetHUDMode(HudPort::kModeAll, false);
    if (GameContext::Instance != nullptr) {
        GameContext::Instance->SetShopType(ShopType::Normal);
    }
    // Every load leaves the simulated clock standing; a city's day only runs once its game starts here.
    if (GameTime::Instance != nullptr) {
        GameTime::Instance->EnableSimulationTimer(true);
    }
    if (CommuteManager::Instance != nullptr) {
        CommuteManager::Instance->EnableCommuteTimer(true);
    }
    if (Resource::Instance != nullptr) {
        Resource::Instance->ClearInfiniteSupplies();
    }
    if (SpawnerAutoDeliveries::Instance != nullptr) {
        SpawnerAutoDeliveries::Instance->SpawningEnabled = true;
    }
    if (SpawnerCitizenVehicles::Instance != nullptr) {
        SpawnerCitizenVehicles::Instance->m_spawnMode = SpawnerCitizenVehicles::SpawnMode::Normal;
    }
    m_requestUIReset = false;
}

bool GoalManager::IsGoalAvailable() const {
    for (const Slot& slot : m_goalSlots) {
        if (slot.IsActive) {
            return true;
        }
    }
    return false;
}

std::string GoalManager::GetDebugText() const {
    std::string text;
    for (int index = 0; index < NumSlots; ++index) {
        const Slot& slot = m_goalSlots[static_cast<size_t>(index)];
        if (index != TutorialSlot && m_isTutorial) {
            text += platform::Format("Goal{0}: locked\n", index);
        } else if (slot.IsActive) {
            const Goal* goal = GetGoal(index);
            const bool complete = goal != nullptr && goal->IsComplete();
            text +=
                platform::Format("Goal{0}: lvl {1}, bkt {2}, idx {3}, act {4}{5}\n", index,
                                 slot.ActiveGoalId.Level, slot.ActiveGoalId.Bucket, slot.ActiveGoalId.Index,
                                 goal != nullptr ? goal->ActionStep() : 0, complete ? " [complete]" : "");
        } else {
            text += platform::Format("Goal{0} [wait {1}]\n", index, "00:00:00");
        }
    }
    return text;
}

void GoalManager::ForceGoalComplete(int slot) {
    if (slot < 0 || slot >= NumSlots || !m_goalSlots[static_cast<size_t>(slot)].IsActive) {
        return;
    }
    platform::Log::Warning(platform::Format("force goal complete: slot {0}", slot));
    StopGoal(slot);
}

bool GoalManager::StartGoal(int slot, GoalId goalId, int progressCount, int progressCountX,
                            int progressCountY) {
    const GoalData* data = Database() != nullptr ? Database()->GetGoalData(goalId) : nullptr;
    if (data == nullptr || slot < 0 || slot >= NumSlots) {
        platform::Log::Error(platform::Format("invalid goal (level {0}, bucket {1}, index {2})", goalId.Level,
                                              goalId.Bucket, goalId.Index));
        return false;
    }
    StopGoal(slot);
    const std::string& name = data->GetGameObject()->GetName();
    platform::Log::Info(platform::Format("StartGoal: slot {0}, level {1}, bucket {2}, index {3} [{4}]", slot,
                                         goalId.Level, goalId.Bucket, goalId.Index, name));
    platform::GameObject* object =
        platform::GameObject::Create(platform::Format("Slot{0}: {1} [level {2}, bucket {3}, index {4}]", slot,
                                                      name, goalId.Level, goalId.Bucket, goalId.Index),
                                     GetTransform());
    Goal* goal = object->AddComponent<Goal>();
    Slot& held = m_goalSlots[static_cast<size_t>(slot)];
    held.ActiveGoalId = goalId;
    held.IsActive = true;
    m_goals[static_cast<size_t>(slot)] = goal;
    goal->Init(slot, goalId, progressCount, progressCountX, progressCountY);
    Session::Current().Save();
    return true;
}

void GoalManager::StopGoal(int slot) {
    if (slot < 0 || slot >= NumSlots) {
        return;
    }
    if (Goal* goal = GetGoal(slot)) {
        platform::Destroy(goal->GetGameObject());
        Session::Current().Save();
    }
    m_goals[static_cast<size_t>(slot)] = nullptr;
    Slot& held = m_goalSlots[static_cast<size_t>(slot)];
    held.ActiveGoalId = GoalId::None();
    held.IsActive = false;
    held.IsNew = false;
}

Goal* GoalManager::GetGoal(int slot) const {
    return slot >= 0 && slot < NumSlots ? m_goals[static_cast<size_t>(slot)].Get() : nullptr;
}

void GoalManager::TriggerAlert(int slot) {
    if (std::find(m_alertQueue.begin(), m_alertQueue.end(), slot) == m_alertQueue.end()) {
        m_alertQueue.push_back(slot);
    }
}

bool GoalManager::IsTutorialSuperchargeAllowed() const {
    const Goal* goal = GetGoal(TutorialSlot);
    return goal != nullptr && goal->IsTutorialSuperchargeAllowed();
}

template <typename F>
void GoalManager::ForEachActiveGoal(F&& action) const {
    for (int slot = 0; slot < NumSlots; ++slot) {
        if (Goal* goal = GetGoal(slot)) {
            action(*goal);
        }
    }
}

void GoalManager::OnCardDragOut() {
    ForEachActiveGoal([](Goal& g) { g.OnCardDragOut(); });
}
void GoalManager::OnCollectResources(ResourceType type, int amount) {
    ForEachActiveGoal([&](Goal& g) { g.OnCollectResources(type, amount); });
}
void GoalManager::OnCollectTax(WRPType type, int amount) {
    ForEachActiveGoal([&](Goal& g) { g.OnCollectTax(type, amount); });
}
void GoalManager::OnCreateBuilding(Building* building) {
    ForEachActiveGoal([&](Goal& g) { g.OnCreateBuilding(building); });
}
void GoalManager::OnDropBuilding(Building* building) {
    ForEachActiveGoal([&](Goal& g) { g.OnDropBuilding(building); });
}
void GoalManager::OnMoveBuilding(Building* building) {
    ForEachActiveGoal([&](Goal& g) { g.OnMoveBuilding(building); });
}
void GoalManager::OnUpgradeBuilding(WRPType type) {
    ForEachActiveGoal([&](Goal& g) { g.OnUpgradeBuilding(type); });
}
void GoalManager::OnRestorePower(WRPType type) {
    ForEachActiveGoal([&](Goal& g) { g.OnRestorePower(type); });
}
void GoalManager::OnIncreasePowerDemand() {
    ForEachActiveGoal([](Goal& g) { g.OnIncreasePowerDemand(); });
}
void GoalManager::OnDecreasePowerDemand() {
    ForEachActiveGoal([](Goal& g) { g.OnDecreasePowerDemand(); });
}
void GoalManager::OnIncreaseRoadsDemand() {
    ForEachActiveGoal([](Goal& g) { g.OnIncreaseRoadsDemand(); });
}
void GoalManager::OnMoveCamera() {
    ForEachActiveGoal([](Goal& g) { g.OnMoveCamera(); });
}
void GoalManager::OnSelectVehicle() {
    ForEachActiveGoal([](Goal& g) { g.OnSelectVehicle(); });
}
void GoalManager::OnPlaceRoad() {
    ForEachActiveGoal([](Goal& g) { g.OnPlaceRoad(); });
}
void GoalManager::OnResourcesAdded(ResourceType type, float percentFull) {
    ForEachActiveGoal([&](Goal& g) { g.OnResourcesAdded(type, percentFull); });
}
void GoalManager::OnSuperchargeStarted(Building* building) {
    ForEachActiveGoal([&](Goal& g) { g.OnSuperchargeStarted(building); });
}
void GoalManager::OnSuperchargeFinished(Building* building) {
    ForEachActiveGoal([&](Goal& g) { g.OnSuperchargeFinished(building); });
}
void GoalManager::OnSpendCoins(int amount) {
    ForEachActiveGoal([&](Goal& g) { g.OnSpendCoins(amount); });
}
void GoalManager::OnSpendGems(int amount) {
    ForEachActiveGoal([&](Goal& g) { g.OnSpendGems(amount); });
}
void GoalManager::OnTappedExpansionCardBeachHouse() {
    ForEachActiveGoal([](Goal& g) { g.OnTappedExpansionCardBeachHouse(); });
}
void GoalManager::OnTappedExpansionCardPettingZoo() {
    ForEachActiveGoal([](Goal& g) { g.OnTappedExpansionCardPettingZoo(); });
}
void GoalManager::OnTappedExpansionCardThemePark() {
    ForEachActiveGoal([](Goal& g) { g.OnTappedExpansionCardThemePark(); });
}
void GoalManager::OnTappedExpansionCardYachtClub() {
    ForEachActiveGoal([](Goal& g) { g.OnTappedExpansionCardYachtClub(); });
}
void GoalManager::OnVariantSelect() {
    ForEachActiveGoal([](Goal& g) { g.OnVariantSelect(); });
}
void GoalManager::OnOrderDelivery() {
    ForEachActiveGoal([](Goal& g) { g.OnOrderDelivery(); });
}
void GoalManager::OnSpeedUpDelivery() {
    ForEachActiveGoal([](Goal& g) { g.OnSpeedUpDelivery(); });
}
void GoalManager::OnCollectDelivery(EntityType entityType) {
    ForEachActiveGoal([&](Goal& g) { g.OnCollectDelivery(entityType); });
}
void GoalManager::OnDismissGoalDialog() {
    ForEachActiveGoal([](Goal& g) { g.OnDismissGoalDialog(); });
}
void GoalManager::OnDefeatUFO() {
    ForEachActiveGoal([](Goal& g) { g.OnDefeatUFO(); });
}
void GoalManager::OnKickStartCar() {
    ForEachActiveGoal([](Goal& g) { g.OnKickStartCar(); });
}
void GoalManager::OnWakeUpCar() {
    ForEachActiveGoal([](Goal& g) { g.OnWakeUpCar(); });
}
void GoalManager::OnExtinguishFire() {
    ForEachActiveGoal([](Goal& g) { g.OnExtinguishFire(); });
}

bool GoalManager::OnTappedItemInShop(EntityType entityType) {
    bool matched = false;
    ForEachActiveGoal([&](Goal& g) { matched = g.OnTappedItemInShop(entityType) || matched; });
    return matched;
}

bool GoalManager::IsSnapshotValid(const Snapshot* data) const {
    if (data == nullptr || !data->Slots || !data->IsTutorial) {
        return true;
    }
    const int tutorialGoals = Database() != nullptr ? Database()->GetGoalCount(0, 0) : 0;
    return static_cast<int>(data->Selector.m_usedGoals.size()) == tutorialGoals;
}

GoalManager::Snapshot GoalManager::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.IsTutorial = m_isTutorial;
    snapshot.Selector = GoalSelector::Clone(m_goalSelector);
    snapshot.Slots.emplace();
    for (const Slot& slot : m_goalSlots) {
        Snapshot::SlotData data;
        data.StartTimes = slot.StartTimes;
        const Goal* goal = GetGoal(static_cast<int>(&slot - m_goalSlots.data()));
        if (slot.IsActive && (goal == nullptr || !goal->IsComplete())) {
            data.ActiveGoalId = slot.ActiveGoalId;
            data.ProgressCount = goal != nullptr ? goal->ProgressCount() : slot.Count;
            data.ProgressCountX = goal != nullptr ? goal->ProgressCountX() : slot.CountX;
            data.ProgressCountY = goal != nullptr ? goal->ProgressCountY() : slot.CountY;
            data.IsNew = slot.IsNew;
        }
        snapshot.Slots->push_back(data);
    }
    return snapshot;
}

bool GoalManager::RestoreSlots(const Snapshot& data) {
    if (!data.Slots || data.Slots->size() < NumSlots) {
        return false;
    }
    m_isTutorial = data.IsTutorial;
    PauseResourceDemand(m_isTutorial);
    m_goalSelector.Init(data.Selector.m_currentLevel, data.Selector.m_currentBucket,
                        &data.Selector.m_usedGoals);
    m_requestUIReset = !TutorialDrivesTheHud();
    for (int index = 0; index < NumSlots; ++index) {
        const Snapshot::SlotData& saved = (*data.Slots)[static_cast<size_t>(index)];
        Slot& slot = m_goalSlots[static_cast<size_t>(index)];
        if (saved.StartTimes.size() < slot.StartTimes.size()) {
            return false;
        }
        const double now = GameTime::Instance != nullptr ? GameTime::Instance->CityLifeTime() : 0.0;
        // A start later than now (a broken save) would hold the slot beyond its window.
        std::transform(saved.StartTimes.begin(),
                       saved.StartTimes.begin() + static_cast<long>(slot.StartTimes.size()),
                       slot.StartTimes.begin(), [now](double start) { return std::min(start, now); });
        const bool locked = index != TutorialSlot && m_isTutorial;
        platform::Log::Info(
            platform::Format("GoalManager.Restore(): goalSlot[{0}] {1}locked", index, locked ? "" : "un"));
        if (!saved.ActiveGoalId.IsValid()) {
            continue;
        }
        if (locked) {
            platform::Log::Warning(platform::Format(
                "GoalManager.Restore(): not starting goalId ({0}, {1}, {2}) - goalSlot[{3}] is locked",
                saved.ActiveGoalId.Level, saved.ActiveGoalId.Bucket, saved.ActiveGoalId.Index, index));
            continue;
        }
        slot.ActiveGoalId = saved.ActiveGoalId;
        slot.Count = std::max(saved.ProgressCount, 0);
        slot.CountX = std::max(saved.ProgressCountX, 0);
        slot.CountY = std::max(saved.ProgressCountY, 0);
        slot.IsNew = saved.IsNew;
        slot.IsActive = true;
    }
    return true;
}

void GoalManager::Restore(const Snapshot* data) {
    Reset();
    if (data != nullptr && RestoreSlots(*data)) {
        return;
    }
    Reset();
    m_isTutorial = GameLevel() == 0;
    PauseResourceDemand(m_isTutorial);
    m_goalSelector.Init(m_isTutorial ? 0 : HighestGoalLevel(GameLevel()), 0);
    m_requestUIReset = !TutorialDrivesTheHud();
}

void GoalManager::ResetForNewGame() {
    Reset();
    m_goalSelector.Init(0, 0);
    m_isTutorial = true;
    PauseResourceDemand(true);
    m_requestUIReset = !TutorialDrivesTheHud();
    EnableGoalButton(false);
}

void GoalManager::Reset() {
    for (int slot = 0; slot < NumSlots; ++slot) {
        StopGoal(slot);
    }
    EnableGoalButton(false);
    Init();
    m_requestUIReset = true;
}
