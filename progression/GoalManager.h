#pragma once

#include "buildings/ResourceType.h"
#include "core/EntityType.h"
#include "core/GoalId.h"
#include "core/WRPType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "progression/GoalManagerRecord.h"
#include "progression/GoalSelector.h"
#include "progression/GoalSlot.h"
#include "progression/GoalSlotAlert.h"
#include "render/TutorialIntroPort.h"

#include <string>
#include <vector>

class Building;
class Goal;

// Runs the tasks: the scripted tutorial first, then goals of the city level, in three slots. Each frame
// every unlocked slot makes at most one step of its life (Off, Start1, Start2 in the tutorial, InProgress,
// Complete1 to Complete4); the task dialogs open through the scheduler. World events reach the active goals
// through the relay operations. A scene singleton.
class GoalManager : public platform::Component, public TutorialIntroPort {
public:
    static constexpr int NumSlots = 3;
    static constexpr int TutorialSlot = 0;

    using Snapshot = GoalManagerRecord;

    static inline GoalManager* Instance = nullptr;

    int m_goalLimitPerSlot = 2;
    int m_goalLimitMinutes = 720;
    float m_tutorialSecsBetweenGoals = 3.0f;
    float m_alertDisplaySecs = 5.0f;

    bool IsTutorial() const { return m_isTutorial; }
    // The tutorial runs and slot 0 holds its first goal.
    bool IsFirstTutorialGoalActive() const;
    bool IsTutorialIntro() const override { return IsFirstTutorialGoalActive(); }
    bool CanShowHelpingHand() const;
    bool IsGoalAvailable() const;
    const GoalSlot& GetGoalSlot(int slot) const;
    GoalState SlotState(int slot) const { return GetGoalSlot(slot).m_state; }
    float TutorialWaitTimer() const { return m_tutorialWaitTimer; }
    bool IsUIResetRequested() const { return m_requestUIReset; }
    const GoalSelector& Selector() const { return m_goalSelector; }
    std::string GetDebugText() const;
    // Test feature: completes the slot's goal at once; the final tutorial goal ends the tutorial.
    void ForceGoalComplete(int slot);
    // The slot may start its next goal at once (its wait was skipped for gems).
    void AllowNextGoalNow(int slot);

    // Relays of world events to the goal of every slot that holds one, slot 0 first.
    void OnCardDragOut();
    void OnCollectResources(ResourceType type, int amount);
    void OnCollectTax(WRPType type, int amount);
    void OnCreateBuilding(Building* building);
    void OnDropBuilding(Building* building);
    void OnMoveBuilding(Building* building);
    void OnUpgradeBuilding(WRPType type);
    void OnRestorePower(WRPType type);
    void OnIncreasePowerDemand();
    void OnDecreasePowerDemand();
    void OnIncreaseRoadsDemand();
    void OnMoveCamera();
    void OnSelectVehicle();
    void OnPlaceRoad();
    void OnResourcesAdded(ResourceType type, float percentFull);
    void OnSuperchargeStarted(Building* building);
    void OnSuperchargeFinished(Building* building);
    void OnSpendCoins(int amount);
    void OnSpendGems(int amount);
    void OnTappedExpansionCardBeachHouse();
    void OnTappedExpansionCardPettingZoo();
    void OnTappedExpansionCardThemePark();
    void OnTappedExpansionCardYachtClub();
    // A look was chosen for a building on its first landing.
    void OnVariantSelect();
    void OnOrderDelivery();
    void OnSpeedUpDelivery();
    void OnCollectDelivery(EntityType entityType);
    void OnDismissGoalDialog();
    void OnDefeatUFO();
    void OnKickStartCar();
    void OnWakeUpCar();
    void OnExtinguishFire();
    // The city is about to be saved and left: a goal whose running step already saw its event (or reached
    // its count) goes on past it now, so the save holds what the player did, not a step index it lacks.
    void SettleBeforeSave();
    // True when a goal waited for a tap on this shop item; the shop then closes instead of acting on it.
    bool OnTappedItemInShop(EntityType entityType);
    // Slot 0's running step lets a tutorial supercharge happen.
    bool IsTutorialSuperchargeAllowed() const;

    // Puts the goal into the slot with the given counts and starts its script (state Start1); false, with an
    // error line, for an id the goal database does not know, and the slot keeps what it held.
    bool StartGoal(int slot, GoalId goalId, int progressCount, int progressCountX, int progressCountY);
    void StopGoal(int slot);
    // The slot's live goal, or null.
    Goal* GetGoal(int slot) const;
    void GiveReward(int slot);
    // Queues a progress alert for the slot unless one is queued already.
    void TriggerAlert(int slot);
    const std::vector<int>& AlertQueue() const { return m_alertQueue; }
    void RefreshButtonText();

    // Dialog hooks.
    void OnButtonGoal();
    void OnButtonGoalSlot(int slot);
    void OnGoalDescriptionHide();
    void OnGoalStatusHide();
    // A deferred dialog request of the slot fired; ignored unless `goal` is still the slot's goal.
    void OnSlotAlert(int slot, GoalSlotAlert::Kind kind, Goal& goal);

    bool IsSnapshotValid(const Snapshot* data) const;
    Snapshot TakeSnapshot() const;
    void Restore(const Snapshot* data);
    void ResetForNewGame();
    // Stops every slot's goal and clears their start times (a city is left).
    void Reset();
    // Switches the city's systems back on at the next frame.
    void RequestUIReset() { m_requestUIReset = true; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    void UIReset();
    void StepSlot(int slot);
    void StepOff(int slot);
    void RunAlerts();
    void ScheduleDialog(int slot, GoalSlotAlert::Kind kind);
    void CloseTaskDialogs(bool instant);
    void StopFinalTutorialGoal();
    void OnFinishedFinalTutorialGoal();
    // False when the record cannot be applied.
    bool RestoreSlots(const Snapshot& data);
    void RestoreWithoutRecord();
    void OfferTutorialDeliveryAgain();
    // A tutorial record's used flags, rebuilt when missing or of the wrong length.
    std::vector<bool> TutorialUsedFlags(const Snapshot& data) const;
    void PayReward(GoalId goalId);
    GoalSlotAlert& Alert(int slot, GoalSlotAlert::Kind kind) const;
    template <typename F>
    void ForEachActiveGoal(F&& action) const;

    bool m_isTutorial = false;
    float m_tutorialWaitTimer = 0.0f;
    bool m_requestUIReset = false;
    std::vector<GoalSlot> m_goalSlots;
    GoalSelector m_goalSelector;
    std::vector<int> m_alertQueue;
    float m_alertTimer = 0.0f;
    // Per slot: the description request, then the completion request.
    std::vector<platform::Ref<GoalSlotAlert>> m_slotAlerts;
    // Per slot: the game level at which starting its next goal failed, else -1; not retried before the
    // city reaches another level, so the error is logged once.
    std::vector<int> m_startFailedAtLevel;
};
