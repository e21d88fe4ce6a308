#pragma once

#include "buildings/ResourceType.h"
#include "core/EntityType.h"
#include "core/GoalId.h"
#include "core/WRPType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/storage/JsonRecord.h"
#include "progression/GoalManagerRecord.h"
#include "progression/GoalSelector.h"
#include "render/TutorialIntroPort.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class Building;
class Goal;

// Runs the tasks: the scripted tutorial first, then goals of the city level, in three slots. World events
// reach the active goals through the relay operations. A scene singleton.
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
    // Goals of level 0, bucket 0 until the goal database provides them.
    int m_tutorialGoalCount = 0;

    bool IsTutorial() const { return m_isTutorial; }
    bool TutorialDrivesTheHud() const;
    // The first tutorial goal's intro test; the goals have none yet, so the camera is never held for it.
    bool IsTutorialIntro() const override { return false; }
    bool IsGoalAvailable() const;
    std::string GetDebugText() const;
    // Marks the slot's goal complete; logs "force goal complete: slot <n>". Debug button.
    void ForceGoalComplete(int slot);

    // Relays of world events to every active goal.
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
    // True when a goal waited for a tap on this shop item.
    bool OnTappedItemInShop(EntityType entityType);
    // Slot 0's running step lets a tutorial supercharge happen.
    bool IsTutorialSuperchargeAllowed() const;

    // Puts the goal into the slot with the given counts and starts its script; false, with an error line,
    // for an id the goal database does not know, and the slot keeps what it held.
    bool StartGoal(int slot, GoalId goalId, int progressCount, int progressCountX, int progressCountY);
    void StopGoal(int slot);
    // The slot's live goal, or null.
    Goal* GetGoal(int slot) const;
    // Queues a progress alert for the slot unless one is queued already.
    void TriggerAlert(int slot);
    const std::vector<int>& AlertQueue() const { return m_alertQueue; }

    // False for a tutorial record whose used-goal list does not match the tutorial bucket.
    bool IsSnapshotValid(const Snapshot* data) const;
    Snapshot TakeSnapshot() const;
    void Restore(const Snapshot* data);
    void ResetForNewGame();
    // Stops every slot's goal and clears their start times.
    void Reset();
    // Switches the city's systems back on after a load or the tutorial.
    void RequestUIReset() { m_requestUIReset = true; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Slot {
        std::vector<double> StartTimes;
        GoalId ActiveGoalId;
        int Count = 0;
        int CountX = 0;
        int CountY = 0;
        bool IsActive = false;
        bool IsNew = false;
    };

    void Init();
    void UIReset();
    // False when the record cannot be applied.
    bool RestoreSlots(const Snapshot& data);
    int TutorialGoalCount() const;
    template <typename F>
    void ForEachActiveGoal(F&& action) const;

    bool m_isTutorial = false;
    bool m_requestUIReset = false;
    std::array<Slot, NumSlots> m_goalSlots{};
    GoalSelector m_goalSelector;
    std::array<platform::Ref<Goal>, NumSlots> m_goals{};
    std::vector<int> m_alertQueue;
};
