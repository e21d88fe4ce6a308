#include "support/CityPlayer.h"

#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingLevel.h"
#include "buildings/BuildingPlacement.h"
#include "buildings/Resource.h"
#include "buildings/ResourceType.h"
#include "core/WRPType.h"
#include "dialogs/DialogCarAsk.h"
#include "dialogs/DialogExpansionZone.h"
#include "dialogs/DialogGameFinished.h"
#include "dialogs/DialogInactiveQuit.h"
#include "dialogs/DialogRevealCards.h"
#include "dialogs/UIShop.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "map/ExpansionTiers.h"
#include "map/ExpansionZones.h"
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "platform/input/Key.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "progression/Currency.h"
#include "render/CameraController.h"
#include "support/PlayerTaps.h"
#include "support/TaskDialogTaps.h"
#include "support/TutorialPlayer.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Ufo.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <limits>

namespace scenario {

namespace {

constexpr int kMaxTilesFromStart = 1 << 20;
constexpr int kPlacementBarFrames = 20;
constexpr int kSettleFrames = 40;
// Coins a tile of land is worth to a player, and the driveways a bought zone makes room for.
constexpr int kLandWorth = 100;
constexpr int kBaysPerZone = 6;
// Coins beyond a few times the next zone's price buy it: land a growing city will need.
constexpr int kLandSurplus = 3;
// Looks at the city before a missed bubble or truck is tried again.
constexpr int kLooksBeforeRetry = 120;
// Works make half as much again as the city uses, and hold twice what it requires and a reserve.
constexpr float kProductionMargin = 1.5f;
constexpr int kStorageMargin = 2;
constexpr int kSupplyReserve = 20;

// The card buildings a player builds for a role or a supply, cheapest families first.
const std::vector<EntityType>& Candidates() {
    static const std::vector<EntityType> types = {
        EntityType::House1,          EntityType::House2,          EntityType::House3,
        EntityType::House4,          EntityType::House5,          EntityType::House6,
        EntityType::WorkplacePower1, EntityType::WorkplacePower2, EntityType::WorkplacePower3,
        EntityType::WorkplacePower4, EntityType::WorkplaceFood1,  EntityType::WorkplaceFood2,
        EntityType::WorkplaceFood3,  EntityType::WorkplaceFood4,  EntityType::WorkplaceRoad1,
        EntityType::WorkplaceRoad2,  EntityType::WorkplaceRoad3,  EntityType::WorkplaceRoad4,
        EntityType::Recreation1,     EntityType::Recreation2,     EntityType::Recreation3,
        EntityType::Recreation4,     EntityType::Recreation5,     EntityType::Recreation6,
    };
    return types;
}

const BuildingData* DataOf(EntityType type) {
    return BuildingDatabase::Instance != nullptr ? BuildingDatabase::Instance->GetBuildingData(type)
                                                 : nullptr;
}

int Bays(const BuildingLevel* level) {
    return level != nullptr ? std::max(1, level->m_carParks.Count()) : 1;
}

bool Affordable(const BuildingLevel::Cost& cost, EntityType cardType) {
    return Currency::Instance->Coins() >= cost.m_priceCoins &&
           UIShop::Instance->GetCardCount(cardType) >= cost.m_priceCards;
}

// What a card is worth in coins: coins pile up faster than cards come, so the richer the city, the more a
// card weighs against a price in coins.
int CardWorth() {
    return std::max(100, Currency::Instance->Coins() / 4);
}

int CostOf(const BuildingLevel::Cost& cost) {
    return cost.m_priceCoins + cost.m_priceCards * CardWorth();
}

bool Serves(const BuildingData& data, WRPType role, ResourceType resource) {
    return resource != ResourceType::None ? data.m_resourceType == resource : data.m_WRPType == role;
}

// The figures the resource bars show for one supply.
struct Supply {
    int level = 0;
    int required = 0;
    int storage = 0;
    float made = 0.0f;
    float used = 0.0f;
};

std::optional<Supply> SupplyOf(ResourceType type) {
    const Resource* r = Resource::Instance;
    if (r == nullptr || type == ResourceType::None) {
        return std::nullopt;
    }
    switch (type) {
    case ResourceType::Power:
        return Supply{r->LevelPower(), r->RequiredPower(), r->StoragePower(), r->MaxProductionRatePower(),
                      r->ConsumptionRatePower()};
    case ResourceType::Food:
        return Supply{r->LevelFood(), r->RequiredFood(), r->StorageFood(), r->MaxProductionRateFood(),
                      r->ConsumptionRateFood()};
    default:
        return Supply{r->LevelRoads(), r->RequiredRoads(), r->StorageRoads(), r->MaxProductionRateRoads(),
                      r->ConsumptionRateRoads()};
    }
}

// A supply runs short when its works make too little for what the city uses, or cannot hold its requirement
// with a reserve.
bool IsShort(ResourceType type) {
    const std::optional<Supply> supply = SupplyOf(type);
    return supply && (supply->made < supply->used * kProductionMargin ||
                      supply->storage < supply->required * kStorageMargin + kSupplyReserve);
}

// A stock under twice what the city requires: the next drain or dip leaves buildings dark.
bool IsLow(ResourceType type) {
    const std::optional<Supply> supply = SupplyOf(type);
    return supply && supply->level < supply->required * kStorageMargin;
}

const char* NameOf(WRPType role) {
    switch (role) {
    case WRPType::Work:
        return "work";
    case WRPType::Rest:
        return "homes";
    default:
        return "leisure";
    }
}

const char* NameOf(ResourceType type) {
    switch (type) {
    case ResourceType::Power:
        return "power";
    case ResourceType::Food:
        return "food";
    default:
        return "road supplies";
    }
}

} // namespace

bool CityPlayer::GameFinished() {
    return DialogGameFinished::Instance != nullptr && DialogGameFinished::Instance->IsOnScreen();
}

std::string CityPlayer::Act() {
    if (++m_looks % kLooksBeforeRetry == 0) {
        m_missed.clear();
    }
    if (std::string answered = AnswerDialogs(); !answered.empty()) {
        return answered;
    }
    if (std::string fought = FightSaucer(); !fought.empty()) {
        return fought;
    }
    if (WelcomeCitizen()) {
        return "welcomed a citizen";
    }
    if (TakeDelivery()) {
        return "opened a delivery";
    }
    if (OrderRewardTruck(m_scenario)) {
        return "ordered a truck";
    }
    if (CollectOne()) {
        return "collected";
    }
    if (std::string moved = Reconnect(); !moved.empty()) {
        return moved;
    }
    if (std::string done = KeepSuppliesUp(); !done.empty()) {
        return done;
    }
    if (std::string made = MakeRoom(); !made.empty()) {
        return made;
    }
    return BuyLand();
}

std::string CityPlayer::AnswerDialogs() {
    // Any touch tells the game the player is still there.
    if (DialogInactiveQuit::Instance != nullptr && DialogInactiveQuit::Instance->IsInUse()) {
        TapScreen(m_scenario, UiCentre(*DialogInactiveQuit::Instance));
        return "still here";
    }
    if (TapAdvisor(m_scenario)) {
        return "read the advisor";
    }
    if (DismissTaskDialog(m_scenario)) {
        return "read a task dialog";
    }
    if (RevealNextCard(m_scenario)) {
        return "took a card";
    }
    if (std::string closed = CloseTopDialog(); !closed.empty()) {
        return closed;
    }
    // A building left in the placement tool hides the city's bubbles: it goes back to the shop.
    if (BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsEditMode()) {
        if (!TapPlacementCancel(m_scenario)) {
            m_scenario.Script().PressKey(platform::Key::Escape);
            m_scenario.RunFrames(kTapFrames);
        }
        CloseShopAfterCancel();
        return "put a building back";
    }
    // A road tool left open (a bought zone opens it) hides the city's bubbles.
    if (RoadPlacement::Instance != nullptr && RoadPlacement::Instance->IsOpen() &&
        BuildingPlacement::Instance->SelectedBuildingForEdit() == nullptr) {
        if (!TapPlacementConfirm(m_scenario)) {
            m_scenario.Script().PressKey(platform::Key::Escape);
            m_scenario.RunFrames(kTapFrames);
        }
        return "closed the road tool";
    }
    return {};
}

// A dialog that opened over the city (a discovery, a landing's status), even over a building in hand.
std::string CityPlayer::CloseTopDialog() {
    const UIMenu* top = UIController::Instance != nullptr ? UIController::Instance->TopDialog() : nullptr;
    if (top == nullptr || !top->IsInUse() || GameFinished()) {
        return {};
    }
    const std::string name = top->GetGameObject()->GetName();
    // The citizen's, the cards' and the trucks' dialogs are answered by the moves that opened them.
    if (name == "DialogCarAsk" || name == "DialogRevealCards" || name == "DialogDeliveries" ||
        name == "DialogDeliveryTruckAsk") {
        return {};
    }
    if (BackOutOf(m_scenario, name) || TapTopDialogButton(m_scenario, "Close")) {
        return "closed " + name;
    }
    return {};
}

// A cancelled card reopens the shop at its tab after a moment; the player waits for it and closes it.
void CityPlayer::CloseShopAfterCancel() {
    m_scenario.RunFrames(kSettleFrames);
    for (int i = 0; i < 2 && BackOutOf(m_scenario, "UIShop"); ++i) {
        m_scenario.RunFrames(kSettleFrames);
    }
}

// The saucer drains a stock building by building and darkens each one it hovers over, so the player taps it
// whenever its shield is down; it waits while the shield is up, a tap then only bumps it.
std::string CityPlayer::FightSaucer() {
    const DisasterManager* disasters = DisasterManager::Instance;
    Ufo* ufo = disasters != nullptr ? disasters->m_ufoDisaster.Get() : nullptr;
    if (ufo == nullptr || !disasters->IsUfoDisasterActive() || !ufo->Attacking()) {
        m_saucerMissed = false;
        return {};
    }
    // A followed car's panel can hide the saucer, and a tap that took nothing was aimed under one: the
    // player lets the car go and drags the saucer to the middle.
    const CameraController& camera = *CameraController::Instance;
    if (m_saucerMissed || (camera.HasTrackingTarget() && !camera.IsTrackingTarget(ufo->GetTransform()))) {
        StopFollowing(m_scenario);
    }
    BringToMiddleFromMiddle(m_scenario, ufo->GetTransform()->Position());
    const int taps = ufo->CurrentTaps();
    TapScreen(m_scenario, ScreenOfWorld(ufo->GetTransform()->Position()));
    // Hits closer together than the saucer's recovery count once.
    m_scenario.RunFrames(kTapFrames);
    m_saucerMissed = ufo->Attacking() && ufo->CurrentTaps() == taps;
    if (!ufo->Attacking() && ufo->CurrentTaps() >= ufo->MaxTaps()) {
        return "defeated the saucer";
    }
    if (m_saucerMissed) {
        return "missed the saucer";
    }
    return "hit the saucer";
}

bool CityPlayer::WelcomeCitizen() {
    const Map& map = *Map::Instance;
    const int next = map.GetCityPopulation() + 1;
    for (WRPType role : WRP::Types) {
        if (map.GetTotalDriveways(role) < next) {
            return false;
        }
    }
    DialogCarAsk* dialog = DialogCarAsk::Instance;
    if (dialog == nullptr || (QueuedCarOffering() == nullptr && !dialog->IsInUse())) {
        return false;
    }
    return WelcomeFrontCitizen(m_scenario);
}

bool CityPlayer::CollectOne() {
    // A stock running low darkens the city's buildings: its works' bubbles come first.
    for (const bool lowFirst : {true, false}) {
        for (const auto& ref : Map::Instance->AllBuildings()) {
            const Building* building = ref.Get();
            if (building == nullptr || !building->Landed() || !OffersCollect(building->InfoPanel()) ||
                std::ranges::find(m_missed, building) != m_missed.end() ||
                (lowFirst &&
                 (building->m_buildingData == nullptr || !IsLow(building->m_buildingData->m_resourceType))) ||
                !TapBuildingBubble(m_scenario, *building)) {
                continue;
            }
            if (OffersCollect(building->InfoPanel())) {
                m_missed.push_back(building);
            }
            return true;
        }
    }
    return false;
}

// A building left without a way to the city (no road reaches its driveways) has no power, and its citizens
// leave: the player moves it to a site where it connects.
std::string CityPlayer::Reconnect() {
    std::vector<int64_t> cutOff;
    Building* move = nullptr;
    for (const auto& ref : Map::Instance->AllBuildings()) {
        Building* building = ref.Get();
        if (building == nullptr || !building->IsCommuteBuilding || !building->Landed() ||
            building->IsConnectedToCity) {
            continue;
        }
        cutOff.push_back(building->m_spawnId);
        // Seen cut off twice: not a landing still making its roads.
        if (move == nullptr && std::ranges::find(m_cutOff, building->m_spawnId) != m_cutOff.end()) {
            move = building;
        }
    }
    m_cutOff = std::move(cutOff);
    if (move == nullptr || TopDialogName() != "none") {
        return {};
    }
    m_badSites.emplace_back(move->m_entityType, move->TilePos());
    const std::optional<Vector2i> site = SiteFor(*move);
    if (!site || !LongPressAndDragBuilding(m_scenario, *move, *site)) {
        return {};
    }
    const std::string what = move->m_buildingData->m_title;
    return PutDown(*site) ? "moved " + what + " to reach the city" : std::string();
}

bool CityPlayer::TakeDelivery() {
    const Vehicle* truck = ParkedTruckOffering();
    if (truck == nullptr) {
        return false;
    }
    if (std::ranges::find(m_missed, truck) != m_missed.end()) {
        return false;
    }
    // A bay by the edge of the screen puts the truck's icon under the HUD's panels.
    BringToMiddle(m_scenario, truck->GetTransform()->Position());
    if (!OpenParkedDelivery(m_scenario)) {
        return false;
    }
    if (DialogRevealCards::Instance == nullptr || !DialogRevealCards::Instance->IsInUse()) {
        m_missed.push_back(truck);
    }
    return true;
}

std::string CityPlayer::KeepSuppliesUp() {
    for (ResourceType type : {ResourceType::Power, ResourceType::Food, ResourceType::Roads}) {
        if (!IsShort(type)) {
            continue;
        }
        std::optional<Step> best = CheapestNew(WRPType::Work, type);
        const std::optional<Step> upgrade = CheapestUpgrade(WRPType::Work, type);
        if (!best || (upgrade && upgrade->coins < best->coins)) {
            best = upgrade;
        }
        if (best) {
            return Take(*best, std::string("for ") + NameOf(type));
        }
    }
    return {};
}

std::string CityPlayer::MakeRoom() {
    const Map& map = *Map::Instance;
    const int wanted = map.GetCityPopulation() + 1 + SpawnerCitizenVehicles::Instance->NumQueuedCars();
    for (WRPType role : {WRPType::Rest, WRPType::Work, WRPType::Play}) {
        if (map.GetTotalDriveways(role) >= wanted) {
            continue;
        }
        // Coins per driveway decide between a new building, an upgrade and, once land runs out, a zone.
        std::optional<Step> best;
        // Land is bought for room once the city has no site left for what it needs.
        const std::optional<Step> zone = m_landShort ? CheapestZone() : std::nullopt;
        for (const std::optional<Step>& step :
             {CheapestNew(role, ResourceType::None), CheapestUpgrade(role, ResourceType::None), zone}) {
            if (step && (!best || step->coins < best->coins)) {
                best = step;
            }
        }
        if (best) {
            return Take(*best, std::string("for ") + NameOf(role));
        }
    }
    return {};
}

std::string CityPlayer::BuyLand() {
    const std::optional<Step> zone = CheapestZone();
    if (!zone || Currency::Instance->Coins() < kLandSurplus * zone->price) {
        return {};
    }
    return Take(*zone, "with spare coins");
}

std::string CityPlayer::Take(const Step& step, const std::string& why) {
    if (step.upgrade != nullptr) {
        const std::string what = step.upgrade->m_buildingData->m_title;
        return Upgrade(*step.upgrade) ? "upgraded " + what + " " + why : std::string();
    }
    if (step.zone != nullptr) {
        return Expand(*step.zone) ? "bought a zone " + why : std::string();
    }
    if (step.place != EntityType::None) {
        return Place(step.place) ? "built " + DataOf(step.place)->m_title + " " + why : std::string();
    }
    return {};
}

std::optional<CityPlayer::Step> CityPlayer::CheapestUpgrade(WRPType role, ResourceType resource) const {
    std::optional<Step> best;
    for (const auto& ref : Map::Instance->AllBuildings()) {
        Building* building = ref.Get();
        if (building == nullptr || !building->Landed() || !building->IsCardBuilding ||
            building->m_buildingData == nullptr || building->m_buildingLevelNext == nullptr ||
            !Serves(*building->m_buildingData, role, resource)) {
            continue;
        }
        const BuildingLevel::Cost& cost = building->m_buildingLevelNext->m_cost;
        const int gained = std::max(1, Bays(building->m_buildingLevelNext) - Bays(building->m_buildingLevel));
        const int perBay = CostOf(cost) / gained;
        if (Affordable(cost, building->m_entityType) && (!best || perBay < best->coins)) {
            best = Step{.upgrade = building, .coins = perBay};
        }
    }
    return best;
}

std::optional<CityPlayer::Step> CityPlayer::CheapestNew(WRPType role, ResourceType resource) const {
    const int population = Map::Instance->GetCityPopulation();
    std::optional<Step> best;
    for (EntityType type : Candidates()) {
        const BuildingData* data = DataOf(type);
        const BuildingLevel* first = data != nullptr ? data->GetBuildingLevel(1) : nullptr;
        if (first == nullptr || !Serves(*data, role, resource) || !Affordable(first->m_cost, type) ||
            (m_noSiteAtPopulation == population && std::ranges::find(m_noSite, type) != m_noSite.end())) {
            continue;
        }
        // A new building also takes land, which an upgrade does not.
        const int perBay = (CostOf(first->m_cost) + kLandWorth) / Bays(first);
        if (!best || perBay < best->coins) {
            best = Step{.place = type, .coins = perBay};
        }
    }
    return best;
}

std::optional<CityPlayer::Step> CityPlayer::CheapestZone() const {
    const int coins = Currency::Instance->Coins();
    const int cards = Currency::Instance->ExpansionCards();
    const int population = Map::Instance->GetCityPopulation();
    std::optional<Step> best;
    for (Building* zone : ExpansionZones::AllZoneBuildings()) {
        if (zone == nullptr || !ExpansionZones::IsNextToBuildArea(*zone)) {
            continue;
        }
        const ExpansionTiers::ExpansionCost cost =
            ExpansionTiers::Instance->GetCost(ExpansionZones::GetExpansionZoneSize(*zone));
        // A zone's land holds a few buildings: its price is weighed per driveway of what it makes room for.
        const int perBay = (cost.coins + cost.cards * CardWorth()) / kBaysPerZone;
        if (cost.coins <= coins && cost.cards <= cards && cost.population <= population &&
            (!best || perBay < best->coins)) {
            best = Step{.zone = zone, .coins = perBay, .price = cost.coins};
        }
    }
    return best;
}

bool CityPlayer::Place(EntityType type) {
    const int population = Map::Instance->GetCityPopulation();
    if (m_noSiteAtPopulation != population) {
        m_noSite.clear();
        m_noSiteAtPopulation = population;
    }
    // A dialog left open (a landing's status) would take the drags.
    if (TopDialogName() != "none") {
        return false;
    }
    if (!DragCardOutOfShop(m_scenario, type)) {
        m_noSite.push_back(type);
        return false;
    }
    const Building* held = BuildingPlacement::Instance->SelectedBuildingForEdit();
    const std::optional<Vector2i> site = held != nullptr ? SiteFor(*held) : std::nullopt;
    if (!site) {
        m_noSite.push_back(type);
        m_landShort = true;
        // The card goes back to the shop.
        TapPlacementCancel(m_scenario);
        CloseShopAfterCancel();
        return false;
    }
    if (!PutDown(*site)) {
        m_noSite.push_back(type);
        TapPlacementCancel(m_scenario);
        CloseShopAfterCancel();
        return false;
    }
    // Its first landing opens the building's status.
    m_scenario.RunFrames(kSettleFrames);
    BackOutOf(m_scenario, "DialogBuildingStatus");
    return true;
}

// The building in the placement tool taken to the site and confirmed there; false when the tool still holds
// it. The tool is asked for its building at each step: the game may have put it back meanwhile.
bool CityPlayer::PutDown(Vector2i site) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Building* held = BuildingPlacement::Instance->SelectedBuildingForEdit();
        if (held == nullptr || held->TilePos() == site) {
            break;
        }
        // The tool may hold the building under the HUD: the ground is dragged to bring it to the middle
        // first.
        const platform::Vector2 middle(static_cast<float>(platform::Screen::Width()) * 0.5f,
                                       static_cast<float>(platform::Screen::Height()) * 0.5f);
        const platform::Vector2 at = ScreenOfWorld(held->GetTransform()->Position());
        PanCamera(m_scenario, middle + (at - middle) * 0.1f, middle + (middle - at) * 0.9f);
        m_scenario.RunFrames(kSettleFrames);
        if ((held = BuildingPlacement::Instance->SelectedBuildingForEdit()) != nullptr) {
            DragHeldBuilding(m_scenario, *held, site);
        }
    }
    if (BuildingPlacement::Instance->SelectedBuildingForEdit() == nullptr) {
        return false;
    }
    // The placement bar slides in before its confirm button takes a tap.
    m_scenario.RunFrames(kPlacementBarFrames);
    TapPlacementConfirm(m_scenario);
    m_scenario.RunFrames(kTapFrames);
    return BuildingPlacement::Instance->SelectedBuildingForEdit() == nullptr;
}

bool CityPlayer::Upgrade(Building& building) {
    BringToMiddle(m_scenario, building.GetTransform()->Position());
    TapScreen(m_scenario, ScreenOfWorld(building.GetTransform()->Position()));
    m_scenario.RunFrames(kTapFrames * 4);
    const int level = building.m_level;
    if (!TapTopDialogButton(m_scenario, "Upgrade")) {
        return false;
    }
    m_scenario.RunFrames(kTapFrames * 2);
    BackOutOf(m_scenario, "DialogBuildingStatus");
    if (building.m_level == level) {
        return false;
    }
    return true;
}

bool CityPlayer::Expand(Building& zone) {
    BringToMiddle(m_scenario, zone.GetTransform()->Position());
    TapScreen(m_scenario, ScreenOfWorld(zone.GetTransform()->Position()));
    m_scenario.RunFrames(kTapFrames * 4);
    if (DialogExpansionZone::Instance == nullptr || !DialogExpansionZone::Instance->IsInUse() ||
        !TapTopDialogButton(m_scenario, "Buy")) {
        BackOutOf(m_scenario, "DialogExpansionZone");
        return false;
    }
    m_landShort = false;
    m_noSite.clear();
    return true;
}

// The vacant site nearest the starting road that borders a road and lies on none, with no building on the
// ring around it: the building has its driveway, cuts no street, and keeps room for the driveways its
// upgrades add.
std::optional<Vector2i> CityPlayer::SiteFor(const Building& building) const {
    Map& map = *Map::Instance;
    std::vector<Vector2i> vacant;
    map.FindAllVacantTilePositionsInPlayGrid(&building, vacant, building.TileSize());
    const Vector2i size = building.TileSize();
    std::optional<Vector2i> best;
    int bestDistance = kMaxTilesFromStart;
    for (Vector2i at : vacant) {
        bool onRoad = false;
        bool byRoad = false;
        bool crowded = false;
        for (int y = -1; y <= size.y; ++y) {
            for (int x = -1; x <= size.x; ++x) {
                const Vector2i tile = at + Vector2i{x, y};
                const bool inside = x >= 0 && y >= 0 && x < size.x && y < size.y;
                const bool corner = (x < 0 || x >= size.x) && (y < 0 || y >= size.y);
                const bool road = map.IsRoad(tile);
                const Building* other = map.GetBuilding(tile);
                onRoad = onRoad || (inside && road);
                byRoad = byRoad || (!inside && !corner && road);
                crowded = crowded || (!inside && other != nullptr && other != &building);
            }
        }
        const int distance = (at - Map::kStartingRoadTile).SqrMagnitude();
        const bool bad =
            std::ranges::find(m_badSites, std::pair{building.m_entityType, at}) != m_badSites.end();
        if (!onRoad && byRoad && !crowded && !bad && distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace scenario
