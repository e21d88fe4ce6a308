/*
 * Decides when the advisor speaks up unasked, and which text it picks. Triggers come in two ways:
 * the periodic checks add up time and look at the city's state, while event methods react at once
 * to a new building, road, citizen, resource or opened task list. Both end in ShowTip or
 * ShowTipSequence. Once-only hints set their shown flag just before showing, and eleven of those
 * flags travel through TakeSnapshot and Restore. The comparison of parking bays with population
 * feeds both the needs hint and the refusal of new citizens, so the two agree on what is short.
 */
#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "core/Session.h"
#include "core/WRPType.h"
#include "hud/HUDAssistant.h"
#include "hud/UIController.h"
#include "map/ExpansionZones.h"
#include "map/Map.h"
#include "platform/scene/Time.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <algorithm>

namespace {

// Without a goal manager this answers false, so hints are not held back.
bool IsTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

int Population() {
    return Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
}

// A commute role is short when its parking bays cannot take every citizen.
bool IsShort(WRPType role) {
    // Equality is enough: 10 bays for 10 citizens is not short, 9 bays is. Without a map nothing
    // counts as short, so no citizen is refused on that account.
    return Map::Instance != nullptr && Map::Instance->GetTotalDriveways(role) < Population();
}

// One and the same cost entry must be met in coins, cards and population together. With 500 coins,
// 2 cards and 30 citizens, entries of 400/3/20 and 600/1/20 both fail, the first on cards and the
// second on coins, so the answer is false.
bool CanAffordNextExpansion() {
    const int coins = Currency::Instance != nullptr ? Currency::Instance->Coins() : 0;
    const int cards = Currency::Instance != nullptr ? Currency::Instance->ExpansionCards() : 0;
    const int population = Population();
    const auto costs = ExpansionZones::GetExpansionCosts();
    return std::any_of(costs.begin(), costs.end(), [&](const ExpansionTiers::ExpansionCost& cost) {
        return cost.coins <= coins && cost.cards <= cards && cost.population <= population;
    });
}

// The looser test: population alone has to suffice. Whenever CanAffordNextExpansion holds this
// holds too, which is why OnAddPersonFinished asks the stricter one first.
bool CanAffordPopNextExpansion() {
    const int population = Population();
    const auto costs = ExpansionZones::GetExpansionCosts();
    return std::any_of(costs.begin(), costs.end(), [&](const ExpansionTiers::ExpansionCost& cost) {
        return cost.population <= population;
    });
}

} // namespace

bool HUDAssistant::CanShowTip() const {
    if (Session::Current().IsTitleScreen() || Session::Current().IsGameIntro() || TipSequenceRunning ||
        IsTutorial()) {
        return false;
    }
    if (UIController::Instance != nullptr && UIController::Instance->IsUIBusy()) {
        return false;
    }
    // A hint must not line up behind another message; by the time it came up, the situation it
    // describes could have passed.
    return m_messageQueue.empty();
}

void HUDAssistant::UpdatePeriodicChecks() {
    // The test switch clears itself so it fires once. It skips CanShowTip and leaves
    // m_lowPowerTipShown alone, so the real hint can still come.
    if (m_testLowPowerTip) {
        m_testLowPowerTip = false;
        ShowTipSequence(m_lowPowerTip);
    }
    if (m_unoccupiedCheckPending) {
        RunUnoccupiedCheck();
    }
    // Unscaled time keeps the waits in real seconds whatever the game speed. Each check asks
    // CanShowTip again, so once one of them has queued a message or started a sequence, the later
    // ones do nothing this frame and their timers stand still.
    const float delta = platform::Time::UnscaledDeltaTime();
    CheckTaskReminder(delta);
    CheckNeeds(delta);
    CheckDeliveryTruck(delta);
    CheckWaitingCitizens(delta);
}

void HUDAssistant::CheckTaskReminder(float delta) {
    if (!CanShowTip() || m_tasksReminderTipShown) {
        return;
    }
    // Only time in which a tip could be shown counts, and a blocked spell pauses the timer without
    // clearing it. With a length of 40, 25 free seconds, a long message and then a little over 15
    // more free seconds bring the reminder.
    m_taskReminderTimer += delta;
    if (m_taskReminderTimer > m_taskReminderLength) {
        m_tasksReminderTipShown = true;
        ShowTipSequence(m_tasksSystemReminderTip);
    }
}

void HUDAssistant::CheckNeeds(float delta) {
    if (!CanShowTip()) {
        return;
    }
    m_needsMetTimer += delta;
    if (m_needsMetTimer <= m_needsMetLength) {
        return;
    }
    // Restarts even if nothing turns out to be short, so the city is looked at once per full
    // interval. This hint has no shown flag and repeats as long as a shortage lasts.
    m_needsMetTimer = 0.0f;
    if (const TipStep* step = NeedsStepFor(CityShortage())) {
        ShowTip(*step);
    }
}

HUDAssistant::RoleShortage HUDAssistant::CityShortage() {
    return RoleShortage{IsShort(WRPType::Work), IsShort(WRPType::Rest), IsShort(WRPType::Play)};
}

// Each later role checks whether an earlier one already chose a step; if so, the general step
// replaces the specific one. Rest and Play short: the house step is chosen first, then Play turns
// it into m_playerNeedsBuildings. Play alone gives m_playerNeedsPlay.
const HUDAssistant::TipStep* HUDAssistant::NeedsStepFor(RoleShortage shortage) const {
    const TipStep* chosen = nullptr;
    if (shortage.Rest) {
        chosen = &m_playerNeedsHouse;
    }
    if (shortage.Work) {
        chosen = chosen != nullptr ? &m_playerNeedsBuildings : &m_playerNeedsWork;
    }
    if (shortage.Play) {
        chosen = chosen != nullptr ? &m_playerNeedsBuildings : &m_playerNeedsPlay;
    }
    return chosen;
}

void HUDAssistant::CheckDeliveryTruck(float delta) {
    if (!CanShowTip() || m_hasShownDeliveryReminder || SpawnerRewardDeliveries::Instance == nullptr ||
        !SpawnerRewardDeliveries::Instance->CanOrder()) {
        return;
    }
    m_deliveryTruckTimer += delta;
    if (m_deliveryTruckTimer >= m_deliveryTruckCheckLength) {
        m_hasShownDeliveryReminder = true;
        m_deliveryTruckTimer = 0.0f;
        ShowTip(m_deliveryTruckReminder);
    }
}

void HUDAssistant::CheckWaitingCitizens(float delta) {
    if (!CanShowTip() || m_hasShownWaitingCitizens || SpawnerCitizenVehicles::Instance == nullptr ||
        SpawnerCitizenVehicles::Instance->NumQueuedCars() <= 0) {
        return;
    }
    // The timer keeps its value when the queue of cars empties, so separate waits add up towards
    // the limit.
    m_citizenWaitingTimer += delta;
    if (m_citizenWaitingTimer > m_checkCitizensWaitingLength) {
        m_hasShownWaitingCitizens = true;
        ShowTip(m_waitingCitizens);
    }
}

void HUDAssistant::CollectedResource(ResourceType resourceType) {
    if (IsTutorial() || m_resourceCollectionShown) {
        return;
    }
    // Marked before the content is looked at, so an empty tip list uses up the hint as well.
    m_resourceCollectionShown = true;
    // A copy, because the first step's hand mode is changed below to suit the resource; the
    // configured list must stay as it is.
    TipList steps = m_collectedResourceTip;
    if (steps.empty()) {
        return;
    }
    switch (resourceType) {
    case ResourceType::Power:
        steps.front().m_handMode = 100;
        break;
    case ResourceType::Food:
        steps.front().m_handMode = 102;
        break;
    case ResourceType::Roads:
        steps.front().m_handMode = 104;
        break;
    default:
        steps.front().m_handMode = 0;
        break;
    }
    // Shows even over a running sequence, which gives back what it changed first.
    ShowTipSequence(steps);
}

void HUDAssistant::OnResourceDipped(Resource::AlertType alertType) {
    if (!CanShowTip()) {
        return;
    }
    // The flag comes in by reference, so each alert type marks its own member. CanShowTip was
    // asked beforehand, so a dip at a busy moment leaves the flag clear and a later dip can still
    // explain it.
    const auto runOnce = [this](bool& shown, const TipList& steps) {
        if (!shown) {
            shown = true;
            ShowTipSequence(steps);
        }
    };
    switch (alertType) {
    case Resource::AlertType::LowRoads:
        runOnce(m_lowRoadsTipShown, m_lowRoadsTip);
        break;
    case Resource::AlertType::LowFood:
        runOnce(m_lowFoodTipShown, m_lowFoodTip);
        break;
    case Resource::AlertType::LowPower:
        runOnce(m_lowPowerTipShown, m_lowPowerTip);
        break;
    default:
        break;
    }
}

void HUDAssistant::OnAddRoad() {
    if (IsTutorial() || TipSequenceRunning || m_roadsTipShown) {
        return;
    }
    m_roadsTipShown = true;
    ShowTipSequence(m_explanationRoadsTip);
}

void HUDAssistant::OnAddBuilding(Building* building) {
    // The null tests must stay ahead of IsPowerConsumingBuilding, which is called through the data
    // pointer.
    if (IsTutorial() || building == nullptr || building->m_buildingData == nullptr ||
        !building->m_buildingData->IsPowerConsumingBuilding() || TipSequenceRunning || m_powerTipShown) {
        return;
    }
    m_powerTipShown = true;
    ShowTipSequence(m_explanationPowerTip);
}

// Gives at most one hint per arrival, in fixed order: food, affordable expansion, population
// reached. A hint passed over keeps its flag clear and gets its chance with a later citizen.
void HUDAssistant::OnAddPersonFinished() {
    if (IsTutorial() || TipSequenceRunning) {
        return;
    }
    if (!m_foodTipShown) {
        m_foodTipShown = true;
        ShowTipSequence(m_explanationFoodTip);
        return;
    }
    // Once shown, like every other once-only hint.
    if (!m_canAffordExpansionTipShown && CanAffordNextExpansion()) {
        m_canAffordExpansionTipShown = true;
        ShowTip(m_canAffordExpansion);
        return;
    }
    if (!m_expansionPopTipShown && CanAffordPopNextExpansion()) {
        m_expansionPopTipShown = true;
        ShowTip(m_expansionPopReached);
    }
}

void HUDAssistant::OnTasksOpened() {
    if (IsTutorial() || TipSequenceRunning || m_tasksTipShown) {
        return;
    }
    m_tasksTipShown = true;
    // A player who has opened the tasks needs no reminder to do so; this stops CheckTaskReminder
    // for good.
    m_tasksReminderTipShown = true;
    ShowTipSequence(m_tasksSystemTip);
}

void HUDAssistant::CheckForUnoccupiedBuilding() {
    // Looked at next frame: a first landing reassigns the citizens before it opens its look choice and
    // tells of the building, and a just-placed building is not yet worth a complaint over either.
    m_unoccupiedCheckPending = true;
}

void HUDAssistant::RunUnoccupiedCheck() {
    // Cleared before the test below, so a request that meets a busy advisor is dropped and not
    // retried until the next CheckForUnoccupiedBuilding.
    m_unoccupiedCheckPending = false;
    if (!CanShowTip() || Map::Instance == nullptr) {
        return;
    }
    if (const Building* building = Map::Instance->GetFirstUnoccupiedCommuteBuilding()) {
        ShowUnoccupiedBuildingTip(*building);
    }
}

void HUDAssistant::ShowUnoccupiedBuildingTip(const Building& building) {
    const BuildingData* data = building.m_buildingData;
    if (data == nullptr) {
        return;
    }
    const TipStep* step = nullptr;
    switch (data->m_WRPType) {
    case WRPType::Play:
        step = &m_noCitizensAtRecreation;
        break;
    case WRPType::Rest:
        step = &m_noCitizensAtHouse;
        break;
    case WRPType::Work:
        // A workplace for any other resource has no matching text and leaves step null, so nothing
        // is shown.
        step = data->m_resourceType == ResourceType::Power   ? &m_noCitizensAtPower
               : data->m_resourceType == ResourceType::Food  ? &m_noCitizensAtFood
               : data->m_resourceType == ResourceType::Roads ? &m_noCitizensAtRoads
                                                             : nullptr;
        break;
    default:
        break;
    }
    if (step != nullptr) {
        ShowTip(*step);
    }
}

void HUDAssistant::CheckAvailableTasks() {
    if (CanShowTip() && GoalManager::Instance != nullptr && !GoalManager::Instance->IsGoalAvailable()) {
        ShowTip(m_noGoalsAvailable);
    }
}

bool HUDAssistant::IsNewCitizenDenied() {
    // The text itself carries the verdict: empty means admitted. The refusal texts therefore need
    // content, or a shortage would go unnoticed here.
    m_citizenDeniedMessage = DeniedMessageFor(CityShortage());
    return !m_citizenDeniedMessage.empty();
}

std::string HUDAssistant::DeniedMessageFor(RoleShortage shortage) const {
    // Counts the short roles, so any pair gives the general text: Work and Play short makes 2.
    // Past that test at most one role is short, and the order of the checks below no longer
    // matters.
    const int shortRoles = int{shortage.Work} + int{shortage.Rest} + int{shortage.Play};
    if (shortRoles >= 2) {
        return m_newCitizenLackingFacilitiesDeny;
    }
    if (shortage.Rest) {
        return m_newCitizenLackingRestDeny;
    }
    if (shortage.Play) {
        return m_newCitizenLackingPlayDeny;
    }
    if (shortage.Work) {
        return m_newCitizenLackingWorkDeny;
    }
    return {};
}

void HUDAssistant::Reset() {
    // Whatever the advisor started belongs to the session going away.
    StopAllRoutines();
    CancelInvoke();
    m_messageQueue.clear();
    m_tipQueue.clear();
    m_tipIndex = 0;
    m_runningTutorialTip = -1;
    // Static, so it outlives this object; left set, it would block hints in the next city.
    TipSequenceRunning = false;
    HideAtOnce();
    m_unoccupiedCheckPending = false;
    // These two flags are not part of the snapshot, so they are cleared by hand, and each reminder
    // can show again after a reset.
    m_hasShownWaitingCitizens = false;
    m_hasShownDeliveryReminder = false;
    m_citizenWaitingTimer = 0.0f;
    // All eleven saved flags: a city loaded without a record must not inherit the last city's.
    const Snapshot fresh;
    Restore(&fresh);
}

HUDAssistant::Snapshot HUDAssistant::TakeSnapshot() const {
    // Filled by position, so the order must match the fields of AssistantRecord. Two swapped flags
    // would still compile and silently save under each other's names.
    return Snapshot{m_lowPowerTipShown,
                    m_lowFoodTipShown,
                    m_lowRoadsTipShown,
                    m_resourceCollectionShown,
                    m_powerTipShown,
                    m_foodTipShown,
                    m_roadsTipShown,
                    m_tasksTipShown,
                    m_tasksReminderTipShown,
                    m_expansionPopTipShown,
                    m_canAffordExpansionTipShown};
}

void HUDAssistant::Restore(const Snapshot* data) {
    if (data == nullptr) {
        return;
    }
    m_lowPowerTipShown = data->LowPowerTipShown;
    m_lowFoodTipShown = data->LowFoodTipShown;
    m_lowRoadsTipShown = data->LowRoadsTipShown;
    m_resourceCollectionShown = data->ResourceCollectionShown;
    m_powerTipShown = data->PowerTipShown;
    m_foodTipShown = data->FoodTipShown;
    m_roadsTipShown = data->RoadsTipShown;
    m_tasksTipShown = data->TasksTipShown;
    m_tasksReminderTipShown = data->TasksReminderTipShown;
    m_expansionPopTipShown = data->ExpansionPopTipShown;
    m_canAffordExpansionTipShown = data->CanAffordExpansionTipShown;
}
