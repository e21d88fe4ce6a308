/*
 * Turns world events into progress on a goal's running step. The plain events hand one step type
 * to MarkDoneIf. Events that carry an amount, a building or a role first work out which step types
 * they can serve, then mark the step done, add to its count, or add within a time window. The
 * building events take role and rarity from the building's data, or compare its entity type.
 * Handlers that read the current action's x, y or z first test that an action is set or that the
 * step is running.
 */
#include "buildings/Building.h"
#include "core/Entity.h"
#include "map/Map.h"
#include "progression/Goal.h"
#include "progression/GoalManager.h"

namespace {

using Type = GoalActionType;

// A building without data has the role None, which StepForRole sends to its default case, so it
// matches no house, workplace or recreation step.
WRPType RoleOf(const Building& building) {
    return building.m_buildingData != nullptr ? building.m_buildingData->m_WRPType : WRPType::None;
}

// OnCreateBuilding turns this value into an array index, so its range check there has to stay for
// rarities outside 0 to 3.
EntityRarity RarityOf(const Building& building) {
    return building.m_buildingData != nullptr ? building.m_buildingData->m_entityRarity : EntityRarity::None;
}

bool IsHouse(const Building& building) {
    return RoleOf(building) == WRPType::Rest;
}

bool IsRecreation(const Building& building) {
    return RoleOf(building) == WRPType::Play;
}

// Decided by entity type rather than by the building's data, so it also works for a building that
// has none.
bool IsDecoration(const Building& building) {
    return Entity::IsDecorationBuilding(building.m_entityType);
}

// The first building on the border tiles without corners that is of the kind; one is enough.
bool BordersOnSameKind(const Building& building, bool (*kind)(const Building&)) {
    // Without a map there are no neighbours to look up, so the answer is no.
    if (Map::Instance == nullptr) {
        return false;
    }
    for (Vector2i tile : building.OuterBorderNoCorners()) {
        const Building* neighbour = Map::Instance->GetBuilding(tile);
        // The building is excluded as its own neighbour; otherwise a lone house could count as
        // standing next to a house.
        if (neighbour != nullptr && neighbour != &building && kind(*neighbour)) {
            return true;
        }
    }
    return false;
}

// One family of step types: the general step and one for each commuting role. StepForRole does not
// return Any, so callers test it themselves, and those that name it directly leave None here.
struct RoleStep {
    Type Any;
    Type House;
    Type Workplace;
    Type Recreation;
};

// The step of the role's kind among the three, or None for a building outside commuting.
Type StepForRole(WRPType role, const RoleStep& steps) {
    switch (role) {
    case WRPType::Rest:
        return steps.House;
    case WRPType::Work:
        return steps.Workplace;
    case WRPType::Play:
        return steps.Recreation;
    default:
        return Type::None;
    }
}

} // namespace

// The camera flag is set whatever step is running, so the goal remembers a movement that happened
// before any step waited for it.
void Goal::OnMoveCamera() {
    m_cameraMoved = true;
    MarkDoneIf(Type::WaitForCameraMovement);
}
void Goal::OnPlaceRoad() {
    MarkDoneIf(Type::WaitForRoadPlacement);
}
// Which building moved makes no difference, so the parameter stays unnamed.
void Goal::OnMoveBuilding(Building*) {
    MarkDoneIf(Type::WaitForBuildingMove);
}
void Goal::OnSelectVehicle() {
    MarkDoneIf(Type::WaitForCarSelect);
}
void Goal::OnOrderDelivery() {
    MarkDoneIf(Type::WaitForDeliveryOrder);
}
void Goal::OnSpeedUpDelivery() {
    MarkDoneIf(Type::WaitForDeliverySpeedUp);
}
void Goal::OnKickStartCar() {
    MarkDoneIf(Type::WaitForKickStartCar);
}
void Goal::OnWakeUpCar() {
    MarkDoneIf(Type::WaitForWakeUp);
}
void Goal::OnDismissGoalDialog() {
    MarkDoneIf(Type::WaitForGoalDialogDismiss);
}
void Goal::OnCardDragOut() {
    MarkDoneIf(Type::WaitForCardDragOut);
}
void Goal::OnVariantSelect() {
    MarkDoneIf(Type::WaitForVariantSelect);
}
void Goal::OnIncreasePowerDemand() {
    MarkDoneIf(Type::IncreasePowerDemand);
}
void Goal::OnDecreasePowerDemand() {
    MarkDoneIf(Type::DecreasePowerDemand);
}
void Goal::OnIncreaseRoadsDemand() {
    MarkDoneIf(Type::IncreaseRoadsDemand);
}
void Goal::OnDefeatUFO() {
    MarkDoneIf(Type::DefeatUFO);
}
void Goal::OnTappedExpansionCardThemePark() {
    MarkDoneIf(Type::TapExpansionCardThemePark);
}
void Goal::OnTappedExpansionCardPettingZoo() {
    MarkDoneIf(Type::TapExpansionCardPettingZoo);
}
void Goal::OnTappedExpansionCardYachtClub() {
    MarkDoneIf(Type::TapExpansionCardYachtClub);
}
void Goal::OnTappedExpansionCardBeachHouse() {
    MarkDoneIf(Type::TapExpansionCardBeachHouse);
}
// No step waits for an extinguished fire.
void Goal::OnExtinguishFire() {}

// Passes on the whole amount, so spending 30 and then 20 adds twice, 30 and then 20, rather than
// counting two purchases.
void Goal::OnSpendCoins(int amount) {
    if (IsRunning(Type::WaitForCurrencySpend_Coins)) {
        AddCount(amount);
    }
}

void Goal::OnSpendGems(int amount) {
    if (IsRunning(Type::WaitForCurrencySpend_Gems)) {
        AddCount(amount);
    }
}

bool Goal::OnTappedItemInShop(EntityType entityType) {
    // The step test comes first, so z is only compared while a step that uses it is running. A tap
    // on another item returns false and leaves the step as it was.
    if (!IsRunning(Type::TapItemZInsideShop) || m_currentGoalAction->z != entityType) {
        return false;
    }
    m_actionDone = true;
    return true;
}

// The running step may be the general one or the one for the role, so both are tried: a Work
// upgrade tries Any, then Workplace.
void Goal::OnUpgradeBuilding(WRPType type) {
    MarkDoneIf(Type::WaitForBuildingUpgrade_Any);
    MarkDoneIf(
        StepForRole(type, {Type::None, Type::WaitForBuildingUpgrade_House,
                           Type::WaitForBuildingUpgrade_Workplace, Type::WaitForBuildingUpgrade_Recreation}));
}

// Works like OnUpgradeBuilding: the general step first, then the one for the role whose power came
// back.
void Goal::OnRestorePower(WRPType type) {
    MarkDoneIf(Type::WaitForPowerRestore_Any);
    MarkDoneIf(
        StepForRole(type, {Type::None, Type::WaitForPowerRestore_House, Type::WaitForPowerRestore_Workplace,
                           Type::WaitForPowerRestore_Recreation}));
}

// One new building can serve several kinds of step, by role, exact type or rarity, so each kind is
// tested in turn instead of stopping at the first match.
void Goal::OnCreateBuilding(Building* building) {
    if (!m_currentGoalAction || building == nullptr) {
        return;
    }
    MarkDoneIf(Type::WaitForBuildingCreate_Any);
    MarkDoneIf(StepForRole(RoleOf(*building),
                           {Type::None, Type::WaitForBuildingCreate_House,
                            Type::WaitForBuildingCreate_Workplace, Type::WaitForBuildingCreate_Recreation}));
    // This step asks for one exact entity type, which the role cannot express, so it is tested
    // apart from StepForRole.
    if (building->m_entityType == EntityType::Decoration3) {
        MarkDoneIf(Type::WaitForBuildingCreate_MayorStatue);
    }
    if (IsRunning(Type::BuildXInstancesOfItemZ) && building->m_entityType == m_currentGoalAction->z) {
        AddCount(1);
    }
    // The position in this array is the rarity's numeric value, so the order must follow the
    // values of EntityRarity.
    const Type rarityStep[] = {Type::BuildXRarity0Items, Type::BuildXRarity1Items, Type::BuildXRarity2Items,
                               Type::BuildXRarity3Items};
    const int rarity = static_cast<int>(RarityOf(*building));
    // The range is tested before the array is read: rarity 2 looks up BuildXRarity2Items, while -1
    // or 4 stops at the comparison and counts nothing.
    if (rarity >= 0 && rarity < 4 && IsRunning(rarityStep[rarity])) {
        AddCount(1);
    }
}

void Goal::OnDropBuilding(Building* building) {
    if (!m_currentGoalAction || building == nullptr) {
        return;
    }
    // Stays null when no neighbour step is running, and the drop then changes nothing.
    bool (*kind)(const Building&) = nullptr;
    if (IsRunning(Type::PlaceXHousesNextToEachOther)) {
        kind = IsHouse;
    } else if (IsRunning(Type::PlaceXRecreationNextToEachOther)) {
        kind = IsRecreation;
    } else if (IsRunning(Type::PlaceXDecorationsNextToEachOther)) {
        kind = IsDecoration;
    }
    // The dropped building must be of the kind itself before its border is searched; a house next
    // to a decoration counts for neither step.
    if (kind != nullptr && kind(*building) && BordersOnSameKind(*building, kind)) {
        // Counts the pair, the dropped building and its neighbour. The search stops at the first
        // match, so a house dropped between two others still adds 2, not 3.
        AddCount(2);
    }
}

void Goal::OnSuperchargeStarted(Building* building) {
    if (!m_currentGoalAction || building == nullptr) {
        return;
    }
    MarkDoneIf(Type::WaitForSupercharge_WorkplaceAny);
    const EntityType type = building->m_entityType;
    // Tested in the order power, food, roads, and the first match decides the specific step.
    if (Entity::IsWorkplacePowerBuilding(type)) {
        MarkDoneIf(Type::WaitForSupercharge_WorkplacePower);
    } else if (Entity::IsWorkplaceFoodBuilding(type)) {
        MarkDoneIf(Type::WaitForSupercharge_WorkplaceFood);
    } else if (Entity::IsWorkplaceRoadsBuilding(type)) {
        MarkDoneIf(Type::WaitForSupercharge_WorkplaceRoads);
    }
}

// The counting steps advance when a supercharge ends, while the waiting steps are marked in
// OnSuperchargeStarted when it begins.
void Goal::OnSuperchargeFinished(Building* building) {
    if (!m_currentGoalAction || building == nullptr) {
        return;
    }
    if (IsRunning(Type::SuperchargeXWorkplaces)) {
        AddCount(1);
    } else if (IsRunning(Type::SuperchargeXPowerAndYFoodWorkplaces)) {
        OnTwoKindSupercharge(*building, Entity::IsWorkplacePowerBuilding, Entity::IsWorkplaceFoodBuilding);
    } else if (IsRunning(Type::SuperchargeXPowerAndYRoadWorkplaces)) {
        OnTwoKindSupercharge(*building, Entity::IsWorkplacePowerBuilding, Entity::IsWorkplaceRoadsBuilding);
    } else if (IsRunning(Type::SuperchargeXFoodAndYRoadWorkplaces)) {
        OnTwoKindSupercharge(*building, Entity::IsWorkplaceFoodBuilding, Entity::IsWorkplaceRoadsBuilding);
    }
}

// Each kind counts only up to its own share, so the x + y target needs both kinds.
void Goal::OnTwoKindSupercharge(const Building& building, bool (*firstKind)(EntityType),
                                bool (*secondKind)(EntityType)) {
    // With x = 2 and y = 1, two power workplaces bring m_countX to 2. A third fails the first test
    // and is not of the second kind, so it adds nothing; one food workplace then supplies the last
    // of the 3.
    if (firstKind(building.m_entityType) && m_countX < m_currentGoalAction->x) {
        ++m_countX;
        AddCount(1);
    } else if (secondKind(building.m_entityType) && m_countY < m_currentGoalAction->y) {
        ++m_countY;
        AddCount(1);
    }
}

void Goal::OnCollectDelivery(EntityType entityType) {
    if (!m_currentGoalAction) {
        return;
    }
    // The automatic truck can serve a counting step or a waiting step; other deliveries pass over
    // both.
    if (entityType == EntityType::DeliveryTruckAuto) {
        if (IsRunning(Type::OpenXFreebieDeliveryTrucks)) {
            AddCount(1);
        }
        MarkDoneIf(Type::WaitForDeliveryCollect_Auto);
    }
    // During the tutorial a delivery of any entity type satisfies this step. Without a manager
    // there is no tutorial to ask about, so the step is skipped.
    if (GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial()) {
        MarkDoneIf(Type::WaitForTutorialDelivery);
    }
}

// Sorts the amount by step family. House tax of 50 goes to AddCount under CollectXHouseTax or
// CollectXTax, but to AddInTimeWindow under CollectXHouseTaxWithinYSecs.
void Goal::OnCollectTax(WRPType type, int amount) {
    if (!m_currentGoalAction) {
        return;
    }
    const RoleStep counted{Type::WaitForTaxCollect_Any, Type::WaitForTaxCollect_House,
                           Type::WaitForTaxCollect_Workplace, Type::WaitForTaxCollect_Recreation};
    const RoleStep collect{Type::CollectXTax, Type::CollectXHouseTax, Type::CollectXWorkplaceTax,
                           Type::CollectXRecreationTax};
    const RoleStep timed{Type::CollectXTaxWithinYSecs, Type::CollectXHouseTaxWithinYSecs,
                         Type::CollectXWorkplaceTaxWithinYSecs, Type::CollectXRecreationTaxWithinYSecs};
    if (IsRunning(counted.Any) || IsRunning(collect.Any) || IsRunning(StepForRole(type, counted)) ||
        IsRunning(StepForRole(type, collect))) {
        AddCount(amount);
    } else if (IsRunning(timed.Any) || IsRunning(StepForRole(type, timed))) {
        AddInTimeWindow(amount);
    }
}

void Goal::OnCollectResources(ResourceType type, int amount) {
    if (!m_currentGoalAction) {
        return;
    }
    struct ResourceSteps {
        ResourceType Resource;
        Type Wait;
        Type Collect;
        Type Timed;
    };
    // One row for each resource that has steps. A type without a row matches nothing in the loop
    // and changes no goal.
    const ResourceSteps steps[] = {
        {ResourceType::Power, Type::WaitForResourceCollect_Power, Type::CollectXPowerResources,
         Type::CollectXPowerResourcesWithinYSecs},
        {ResourceType::Food, Type::WaitForResourceCollect_Food, Type::CollectXFoodResources,
         Type::CollectXFoodResourcesWithinYSecs},
        {ResourceType::Roads, Type::WaitForResourceCollect_Roads, Type::CollectXRoadResources,
         Type::CollectXRoadResourcesWithinYSecs},
    };
    for (const ResourceSteps& step : steps) {
        if (step.Resource != type) {
            continue;
        }
        if (IsRunning(step.Wait) || IsRunning(step.Collect)) {
            AddCount(amount);
        } else if (IsRunning(step.Timed)) {
            AddInTimeWindow(amount);
        }
    }
}

void Goal::OnResourcesAdded(ResourceType type, float percentFull) {
    if (!m_currentGoalAction) {
        return;
    }
    const Type step = type == ResourceType::Power   ? Type::FillPowerResourcesToXPercent
                      : type == ResourceType::Food  ? Type::FillFoodResourcesToXPercent
                      : type == ResourceType::Roads ? Type::FillRoadResourcesToXPercent
                                                    : Type::None;
    // Compares a fill level instead of adding to a count. The fraction is cut off, so with x = 80
    // a level of 79.9 becomes 79 and is not enough, while 80.0 completes the step.
    if (step != Type::None && IsRunning(step) && static_cast<int>(percentFull) >= m_currentGoalAction->x) {
        m_actionDone = true;
    }
}
