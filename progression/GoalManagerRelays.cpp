// The goal manager's relays: each hands one world event to the goal of every slot that holds one.
#include "progression/Goal.h"
#include "progression/GoalManager.h"

// An empty tutorial slot gives false, so a supercharge is not allowed by this rule between two
// tutorial goals.
bool GoalManager::IsTutorialSuperchargeAllowed() const {
    const Goal* goal = GetGoal(TutorialSlot);
    return goal != nullptr && goal->IsTutorialSuperchargeAllowed();
}

// Visits the slots in ascending order and looks each goal up only when its turn comes, so a goal
// removed by an earlier action is skipped. Completed goals are visited too; a caller that does not
// want them must test for that, as SettleBeforeSave does. The body sits in this .cpp and each
// lambda has its own type, so new relays belong here: a call from elsewhere would not link.
template <typename F>
void GoalManager::ForEachActiveGoal(F&& action) const {
    for (int slot = 0; slot < NumSlots; ++slot) {
        if (Goal* goal = GetGoal(slot)) {
            action(*goal);
        }
    }
}

// Has to run before TakeSnapshot, which is const and records the goals as they stand. If settling
// completes a goal, IsUnpaid then has it written as a pending reward instead of as progress.
void GoalManager::SettleBeforeSave() {
    ForEachActiveGoal([](Goal& g) {
        if (!g.IsComplete()) {
            g.SettleFinishedStep();
        }
    });
}

void GoalManager::OnCardDragOut() {
    ForEachActiveGoal([](Goal& g) { g.OnCardDragOut(); });
}
// There is no filter on type or amount: each active goal hears the event and judges it alone, so
// one collection can count for several slots at once.
void GoalManager::OnCollectResources(ResourceType type, int amount) {
    ForEachActiveGoal([&](Goal& g) { g.OnCollectResources(type, amount); });
}
void GoalManager::OnCollectTax(WRPType type, int amount) {
    ForEachActiveGoal([&](Goal& g) { g.OnCollectTax(type, amount); });
}
// The same pointer goes to each goal in turn and the manager keeps no copy, so the building has to
// stay alive until the call returns.
void GoalManager::OnCreateBuilding(Building* building) {
    ForEachActiveGoal([&](Goal& g) { g.OnCreateBuilding(building); });
}
void GoalManager::OnDropBuilding(Building* building) {
    ForEachActiveGoal([&](Goal& g) { g.OnDropBuilding(building); });
}
void GoalManager::OnMoveBuilding(Building* building) {
    ForEachActiveGoal([&](Goal& g) { g.OnMoveBuilding(building); });
}
// Goals receive just the type, unlike in the create, drop and move relays, so they cannot tell two
// buildings of one type apart here.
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
// Each expansion card has a relay of its own without arguments, so a further card needs both a
// relay here and a matching handler on Goal.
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
// OnGoalDescriptionHide calls this last, after a final tutorial goal has been paid and stopped.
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
    // The goal is asked before the old result is read. With the operands swapped, || would stop at
    // the first match and later goals would miss the tap. If slot 0 matches and slot 1 does not,
    // the second pass gives false || true, so the match is kept.
    ForEachActiveGoal([&](Goal& g) { matched = g.OnTappedItemInShop(entityType) || matched; });
    return matched;
}
