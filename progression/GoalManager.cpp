#include "progression/GoalManager.h"

#include "buildings/Resource.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/Format.h"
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
            text += platform::Format("Goal{0}: lvl {1}, bkt {2}, idx {3}, act {4}{5}\n", index,
                                     slot.ActiveGoalId.Level, slot.ActiveGoalId.Bucket,
                                     slot.ActiveGoalId.Index, 0, "");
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
    m_goalSlots[static_cast<size_t>(slot)].IsActive = false;
}

void GoalManager::OnCardDragOut() {}
void GoalManager::OnCollectResources(ResourceType, int) {}
void GoalManager::OnCollectTax(WRPType, int) {}
void GoalManager::OnCreateBuilding(Building*) {}
void GoalManager::OnDropBuilding(Building*) {}
void GoalManager::OnMoveBuilding(Building*) {}
void GoalManager::OnUpgradeBuilding(WRPType) {}
void GoalManager::OnRestorePower(WRPType) {}
void GoalManager::OnIncreasePowerDemand() {}
void GoalManager::OnDecreasePowerDemand() {}
void GoalManager::OnIncreaseRoadsDemand() {}
void GoalManager::OnMoveCamera() {}
void GoalManager::OnSelectVehicle() {}
void GoalManager::OnPlaceRoad() {}
void GoalManager::OnResourcesAdded(ResourceType, float) {}
void GoalManager::OnSuperchargeStarted(Building*) {}
void GoalManager::OnSuperchargeFinished(Building*) {}
void GoalManager::OnSpendCoins(int) {}
void GoalManager::OnSpendGems(int) {}

void GoalManager::OnOrderDelivery() {}

void GoalManager::OnSpeedUpDelivery() {}

void GoalManager::OnTappedExpansionCardBeachHouse() {}
void GoalManager::OnTappedExpansionCardPettingZoo() {}
void GoalManager::OnTappedExpansionCardThemePark() {}
void GoalManager::OnTappedExpansionCardYachtClub() {}
void GoalManager::OnVariantSelect() {}

bool GoalManager::IsSnapshotValid(const Snapshot* data) const {
    if (data == nullptr || !data->Slots || !data->IsTutorial) {
        return true;
    }
    return static_cast<int>(data->Selector.m_usedGoals.size()) == TutorialGoalCount();
}

GoalManager::Snapshot GoalManager::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.IsTutorial = m_isTutorial;
    snapshot.Selector = GoalSelector::Clone(m_goalSelector);
    snapshot.Slots.emplace();
    for (const Slot& slot : m_goalSlots) {
        Snapshot::SlotData data;
        data.StartTimes = slot.StartTimes;
        if (slot.IsActive) {
            data.ActiveGoalId = slot.ActiveGoalId;
            data.ProgressCount = slot.Count;
            data.ProgressCountX = slot.CountX;
            data.ProgressCountY = slot.CountY;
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
    m_goalSelector.Init(data.Selector.m_currentLevel, data.Selector.m_currentBucket, 0,
                        &data.Selector.m_usedGoals);
    m_requestUIReset = !TutorialDrivesTheHud();
    for (int index = 0; index < NumSlots; ++index) {
        const Snapshot::SlotData& saved = (*data.Slots)[static_cast<size_t>(index)];
        Slot& slot = m_goalSlots[static_cast<size_t>(index)];
        if (saved.StartTimes.size() < slot.StartTimes.size()) {
            return false;
        }
        std::copy_n(saved.StartTimes.begin(), slot.StartTimes.size(), slot.StartTimes.begin());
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
        slot.Count = saved.ProgressCount;
        slot.CountX = saved.ProgressCountX;
        slot.CountY = saved.ProgressCountY;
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
    m_goalSelector.Init(m_isTutorial ? 0 : GameLevel(), 0, m_isTutorial ? TutorialGoalCount() : 0);
    m_requestUIReset = !TutorialDrivesTheHud();
}

void GoalManager::ResetForNewGame() {
    Reset();
    m_goalSelector.Init(0, 0, TutorialGoalCount());
    m_isTutorial = true;
    PauseResourceDemand(true);
    m_requestUIReset = !TutorialDrivesTheHud();
    EnableGoalButton(false);
}

void GoalManager::Reset() {
    EnableGoalButton(false);
    Init();
    m_requestUIReset = true;
}
