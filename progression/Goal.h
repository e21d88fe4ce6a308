#pragma once

#include "buildings/ResourceType.h"
#include "core/EntityType.h"
#include "core/GoalId.h"
#include "core/WRPType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "progression/GoalAction.h"
#include "progression/GoalData.h"
#include "progression/GoalScript.h"

#include <array>
#include <optional>
#include <vector>

class Building;

// One running goal in a slot: plays its main script and, once paid, its post-complete script, and turns the
// game events relayed to it into progress: an event either marks the running step done or adds to the
// goal's count. Times of the goals that must be reached within y seconds are scaled engine time.
class Goal : public platform::Component {
public:
    static constexpr int kMainScript = 0;
    static constexpr int kPostCompleteScript = 1;

    // Takes over the restored counts (kept within 0 and the script's largest target) and starts the main
    // script, which runs at once up to its first wait. An id the database does not know leaves the goal with
    // empty scripts.
    void Init(int slot, GoalId goalId, int progressCount, int progressCountX, int progressCountY);
    // Plays script `index` (0 main, 1 post-complete) from the goal's step index for it.
    void RunActions(int index);
    // Stops the main script and plays the post-complete one.
    void RunPostCompleteActions();
    // Raises the count by a positive amount up to the target; queues a progress alert while it stays
    // below the target.
    void AddCount(int amount);
    // Opens a fresh window with a count of 0 when the running step is timed and its window is not running.
    void CheckValues();
    // The running step's event came or its count is reached: the script goes on now rather than next frame.
    void SettleFinishedStep() { m_script.Settle(*this); }

    GoalId GetGoalId() const { return m_goalId; }
    const GoalData* GetGoalData() const { return m_goalData.Get(); }
    int Slot() const { return m_slot; }
    int TargetCount() const { return m_target; }
    int ProgressCount() const { return m_count; }
    int ProgressCountX() const { return m_countX; }
    int ProgressCountY() const { return m_countY; }
    int ProgressCountBefore() const { return m_prevCount; }
    int ActionStep() const { return m_actionStep[kMainScript]; }
    int NumActions() const { return static_cast<int>(m_goalActions[kMainScript].size()); }
    bool IsComplete() const { return IsScriptDone(kMainScript); }
    bool PostCompleteActionsDone() const { return IsScriptDone(kPostCompleteScript); }
    const std::optional<GoalAction>& CurrentAction() const { return m_currentGoalAction; }
    bool IsImplemented() const;
    bool IsTutorialSuperchargeAllowed() const;
    bool IsTimedTask() const;
    float GetTimeRemaining() const;
    int GetTotalTime() const;
    float StartTime() const { return m_startTime; }
    bool ActionDone() const { return m_actionDone; }

    // Events relayed by the goal manager.
    void OnMoveCamera();
    void OnPlaceRoad();
    void OnMoveBuilding(Building* building);
    void OnDropBuilding(Building* building);
    void OnSelectVehicle();
    void OnSpendCoins(int amount);
    void OnSpendGems(int amount);
    void OnOrderDelivery();
    void OnSpeedUpDelivery();
    void OnKickStartCar();
    void OnWakeUpCar();
    void OnDismissGoalDialog();
    void OnCardDragOut();
    void OnVariantSelect();
    void OnUpgradeBuilding(WRPType type);
    void OnCreateBuilding(Building* building);
    void OnRestorePower(WRPType type);
    void OnSuperchargeStarted(Building* building);
    void OnSuperchargeFinished(Building* building);
    void OnCollectDelivery(EntityType entityType);
    void OnCollectTax(WRPType type, int amount);
    void OnCollectResources(ResourceType type, int amount);
    void OnResourcesAdded(ResourceType type, float percentFull);
    void OnIncreasePowerDemand();
    void OnDecreasePowerDemand();
    void OnIncreaseRoadsDemand();
    void OnExtinguishFire();
    void OnDefeatUFO();
    // True when the running step waited for a tap on this shop item.
    bool OnTappedItemInShop(EntityType entityType);
    void OnTappedExpansionCardThemePark();
    void OnTappedExpansionCardPettingZoo();
    void OnTappedExpansionCardYachtClub();
    void OnTappedExpansionCardBeachHouse();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    friend class GoalScript;

    bool IsScriptDone(int index) const;
    bool IsRunning(GoalActionType type) const;
    void MarkDoneIf(GoalActionType type);
    // Adds within the running step's window, or opens a new window that counts this amount first.
    void AddInTimeWindow(int amount);
    bool IsWindowRunning(float now) const;
    void RestartWindow(float now);
    void OnTwoKindSupercharge(const Building& building, bool (*firstKind)(EntityType),
                              bool (*secondKind)(EntityType));

    GoalId m_goalId;
    platform::Ref<const GoalData> m_goalData;
    int m_slot = 0;
    std::array<std::vector<GoalAction>, 2> m_goalActions;
    std::array<int, 2> m_actionStep{0, 0};
    std::optional<GoalAction> m_currentGoalAction;
    int m_target = 0;
    int m_count = 0;
    int m_prevCount = 0;
    // 0: no window is running.
    float m_startTime = 0.0f;
    int m_countX = 0;
    int m_countY = 0;
    bool m_actionDone = false;
    // The player dragged the camera since this goal began; a later wait for a drag takes it, so a drag
    // made while the goal's earlier steps still play counts.
    bool m_cameraMoved = false;
    GoalScript m_script;
};
