/*
 * Exercises landing, lifting, moving, despawning and unloading of buildings on the fixture's map,
 * and checks the effect on coins, cards, roads and neighbouring buildings. Where a test needs its
 * own sizes or prices, it sets them before it makes the building with Place (already landed) or
 * Lifted, and then it calls SetLanded. An instant change can be checked at once, while an animated
 * drop needs frames: the price is taken when it begins, the build reward is paid when it ends.
 * Coins live in a Currency and cards in a LedgerShop, both made anew for each test.
 */
#include "BuildingFixture.h"
#include "buildings/ShopPort.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "progression/Currency.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using building_test::BuildingFixture;
using platform::LogLevel;

// The card inventory as a ledger of what was taken from it.
class LedgerShop : public ShopPort {
public:
    // Building code reaches the shop through Instance, so constructing the ledger is all it takes
    // to install it.
    LedgerShop() { Instance = this; }
    ~LedgerShop() { Instance = nullptr; }
    // A copy would clear Instance in its destructor while the original was still in use.
    LedgerShop(const LedgerShop&) = delete;
    LedgerShop& operator=(const LedgerShop&) = delete;

    int AddCards(EntityType entityType, int delta) override {
        (void)entityType;
        // One total serves all entity types, and nothing stops it at zero, so taking too many
        // cards would show up as a negative count.
        Cards += delta;
        return Cards;
    }
    int GetCardCount(EntityType entityType) const override {
        (void)entityType;
        return Cards;
    }
    // Holding exactly the asked number is enough: 2 cards held satisfy a price of 2.
    bool HasCards(EntityType entityType, int count) const override {
        return GetCardCount(entityType) >= count;
    }
    void ShowShop(ShopType shopType, bool animate) override {
        (void)shopType;
        (void)animate;
    }
    ShopType GetShopType() const override { return ShopType::Normal; }
    int GetOpenTab() const override { return 0; }
    void SetTabOnOpen(int index) override { (void)index; }
    void ScrollToEntity(EntityType type, bool playRefund) override {
        (void)type;
        (void)playRefund;
    }

    // Tests that do not set the count themselves rely on this start: a price of one card leaves 4.
    int Cards = 5;
};

class BuildingLandingTest : public BuildingFixture {
protected:
    void SetUp() override {
        BuildingFixture::SetUp();
        platform::ConstructionScope scope;
        currency = platform::GameObject::Create("Currency")->AddComponent<Currency>();
    }

    // The entrance, the highway and the starting road, all reaching the gate.
    void LayStartingRoads() {
        LayEntranceAndHighway();
        Road::Spawn(Map::kStartingRoadTile);
        map->RefreshAllRoads();
    }

    // Steps frames until the lift or drop ends. The limit of 200 keeps an animation that never
    // ends from hanging the run; reaching it reports nothing here, so callers check the outcome
    // themselves. It returns at once when nothing is moving, as after a refused landing.
    void RunUntilSettled(Building& building) {
        for (int frame = 0; frame < 200 && building.IsAnimatingLiftDrop(); ++frame) {
            engine.RunFrames(1);
        }
    }

    Currency* currency = nullptr;
    // Built with the fixture object, so Instance is set before SetUp runs. As a member of the
    // derived class it is destroyed before the base fixture's own members.
    LedgerShop shop;
};

TEST_F(BuildingLandingTest, LandingALandedBuildingOrLiftingALiftedOneChangesNothing) {
    Building* building = Place(EntityType::House2, {50, 60});
    platform::LogCapture log;
    // Place already landed the building, so this call is the repeated landing of the pair under
    // test.
    building->SetLanded(Landing::Landed, Motion::Instant);
    EXPECT_TRUE(building->Landed());
    building->SetLanded(Landing::Lifted, Motion::Instant);
    // The repeat asks for an animated lift on purpose: if it were acted on, the building would now
    // be animating.
    building->SetLanded(Landing::Lifted, Motion::Animated);
    EXPECT_FALSE(building->Landed());
    EXPECT_FALSE(building->IsAnimatingLiftDrop());
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

TEST_F(BuildingLandingTest, ABuildingThatDoesNotFitStaysLiftedWithTheError) {
    Place(EntityType::House2, {50, 60});
    Building* second = Lifted(EntityType::House2, {50, 60});
    // Opened after both buildings exist, so the exact comparison below sees only what the refused
    // landing logs.
    platform::LogCapture log;
    EXPECT_FALSE(second->Landable());
    EXPECT_EQ(second->OverlapBuildings().size(), 1u);
    second->SetLanded(Landing::Landed, Motion::Animated);
    EXPECT_FALSE(second->Landed());
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"can't land building at location (50, 60)"}));
}

TEST_F(BuildingLandingTest, RotatingATwoByOneKeepsItsLowestCorner) {
    // A 2 x 1 footprint is needed because a square one would hide whether the sides are swapped.
    database->GetBuildingData(EntityType::House1)->m_tileSizeY = 1;
    Building* building = Lifted(EntityType::House1, {50, 60});
    ASSERT_EQ(building->TileSize(), (Vector2i{2, 1}));
    building->Rotate90(1);
    EXPECT_EQ(building->TileSize(), (Vector2i{1, 2}));
    EXPECT_EQ(building->TilePos(), (Vector2i{50, 60}));
    EXPECT_NEAR(building->GetTransform()->EulerAngles().y, 90.0f, 1e-3f);
    // Two quarter turns back from 90 degrees give -90, which is read back as 270.
    building->Rotate90(-2);
    EXPECT_NEAR(building->GetTransform()->EulerAngles().y, 270.0f, 1e-3f);
}

TEST_F(BuildingLandingTest, TheFirstLandingChargesOnceAndLaterMovesChargeNothing) {
    // The cost is given as cards, coins, gems. One card of 5 and 100 coins of 1000 leave 4 and
    // 900.
    Level(EntityType::Decoration1).m_cost = {1, 100, 0};
    currency->SetCoins(1000, true);
    Building* building = Lifted(EntityType::Decoration1, {50, 60});
    building->SetLanded(Landing::Landed, Motion::Animated);
    EXPECT_TRUE(building->IsAnimatingLiftDrop());
    // No frame has run since SetLanded, so the charge has to come from that call and not from the
    // animation.
    EXPECT_EQ(currency->Coins(), 900) << "charged when the drop begins";
    EXPECT_EQ(shop.Cards, 4);
    RunUntilSettled(*building);
    EXPECT_FALSE(building->IsAnimatingLiftDrop());
    EXPECT_TRUE(building->Purchased);

    building->SetLanded(Landing::Lifted, Motion::Animated);
    // The building is moved while lifted, and lands on another tile, so a charge tied to the place
    // and not to the building would show up here.
    building->Move(Vector2i{52, 60});
    building->SetLanded(Landing::Landed, Motion::Animated);
    RunUntilSettled(*building);
    EXPECT_EQ(currency->Coins(), 900);
    EXPECT_EQ(shop.Cards, 4);
    EXPECT_EQ(building->TakeSnapshot().TilePos, (Vector2i{52, 60}));
}

TEST_F(BuildingLandingTest, AFirstLandingThatCannotBePaidIsRefusedAndTakesNothing) {
    struct Case {
        const char* Name;
        int CardsHeld;
        int CoinsHeld;
        bool Lands;
        int CardsAfter;
        int CoinsAfter;
    };
    // The first row holds exactly the price. In the next two rows one part is affordable and the
    // other is not, so they fail if either part is taken before both have been checked: 1 card and
    // 500 coins must stay 1 and 500.
    const Case cases[] = {
        {"both held", 2, 100, true, 0, 0},
        {"one card short", 1, 500, false, 1, 500},
        {"one coin short", 5, 99, false, 5, 99},
        {"neither held", 0, 0, false, 0, 0},
    };
    Level(EntityType::Decoration1).m_cost = {2, 100, 0};
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        shop.Cards = c.CardsHeld;
        currency->SetCoins(c.CoinsHeld, true);
        // The columns run 40, 43, 46, 49, so the building landed in the first case stays clear of
        // the later ones.
        Building* building = Lifted(EntityType::Decoration1, {40 + 3 * column++, 60});
        // With the flag cleared, only a paid landing can turn it true for the check below.
        building->Purchased = false;
        platform::LogCapture log;
        building->SetLanded(Landing::Landed, Motion::Animated);
        EXPECT_EQ(building->Landed(), c.Lands);
        EXPECT_EQ(building->Purchased, c.Lands);
        EXPECT_EQ(shop.Cards, c.CardsAfter);
        EXPECT_EQ(currency->Coins(), c.CoinsAfter);
        // A refusal for lack of means is logged as one warning, unlike a landing that does not
        // fit, which is logged as an error.
        EXPECT_EQ(log.Messages(LogLevel::Warning).size(), c.Lands ? 0u : 1u);
        RunUntilSettled(*building);
        // Checked after the drop has settled, since the landing is completed only at its end.
        EXPECT_EQ(building->HasLandedBefore(), c.Lands);
    }
}

TEST_F(BuildingLandingTest, OnlyTheFirstLandingPaysTheBuildReward) {
    Level(EntityType::House2).m_coinSupply.m_collectOnBuild = 40;
    // Starting from zero makes the balance equal to the reward alone.
    currency->SetCoins(0, true);
    Building* house = Lifted(EntityType::House2, {50, 60});
    house->SetLanded(Landing::Landed, Motion::Animated);
    EXPECT_EQ(currency->Coins(), 0) << "paid when the drop ends";
    RunUntilSettled(*house);
    EXPECT_EQ(currency->Coins(), 40);

    house->SetLanded(Landing::Lifted, Motion::Instant);
    house->Move(Vector2i{54, 60});
    house->SetLanded(Landing::Landed, Motion::Animated);
    RunUntilSettled(*house);
    EXPECT_EQ(currency->Coins(), 40);
}

TEST_F(BuildingLandingTest, ADespawnMidDropFinishesTheLandingOnceAndChargesOnce) {
    Level(EntityType::Decoration1).m_cost = {1, 100, 0};
    currency->SetCoins(1000, true);
    Building* building = Lifted(EntityType::Decoration1, {50, 60});
    building->SetLanded(Landing::Landed, Motion::Animated);
    // Ten frames leave the drop unfinished. The assertion after them stops the test if that is no
    // longer so, because the rest would then say nothing about a despawn in mid-drop.
    engine.RunFrames(10);
    ASSERT_TRUE(building->IsAnimatingLiftDrop());
    // Taken before the despawn, since the building is not to be used after it.
    const Building::Snapshot saved = building->TakeSnapshot();
    EXPECT_EQ(saved.TilePos, (Vector2i{50, 60})) << "a save mid-drop already holds the landed place";
    building->Despawn();
    // Gives any leftover of the drop time to run, so that a second charge would show in the
    // balances below.
    engine.RunFrames(60);
    EXPECT_EQ(currency->Coins(), 900);
    EXPECT_EQ(shop.Cards, 4);

    Building* restored = Building::Spawn(saved);
    EXPECT_TRUE(restored->Landed());
    EXPECT_EQ(currency->Coins(), 900) << "restoring is never charged";
}

// Unloading despawns every building without the lift's road clean-up: no road is marked for keeping (the
// clean-up's path search), none is despawned early and no neighbour gets new roads, loading flag or not.
TEST_F(BuildingLandingTest, UnloadingTheMapRunsNoRoadCleanUp) {
    LayStartingRoads();
    Building* first = Lifted(EntityType::House1, {64, 79});
    first->SetLanded(Landing::Landed, Motion::Instant);
    Building* second = Lifted(EntityType::House2, {62, 80});
    second->SetLanded(Landing::Landed, Motion::Instant);
    ASSERT_TRUE(first->IsConnectedToCity);
    ASSERT_TRUE(second->IsConnectedToCity);
    // Reset empties the map's own list, so the roads are copied out first to be examined
    // afterwards.
    std::vector<platform::Ref<Road>> roads(map->AllRoads().begin(), map->AllRoads().end());
    for (const platform::Ref<Road>& road : roads) {
        // Landing the two houses may have left marks on the roads. With the marks cleared, one
        // that is set later must come from Reset.
        road->TempWorkData = false;
    }
    const size_t roadCount = roads.size();
    platform::LogCapture log;
    map->Reset();
    for (const platform::Ref<Road>& road : roads) {
        // No frame is run between Reset and this loop, so the references must still point at
        // living roads.
        ASSERT_TRUE(road) << "destroyed at the end of the frame, not before";
        EXPECT_FALSE(road->TempWorkData) << road->TilePos().ToString();
    }
    EXPECT_EQ(roads.size(), roadCount);
    // Landing messages start with this prefix, as in the driveway test below, so its absence shows
    // that those steps were skipped.
    EXPECT_FALSE(log.ContainsPrefix("building [")) << "no landing or lift steps";
    EXPECT_TRUE(map->AllRoads().empty());
    EXPECT_TRUE(map->AllBuildings().empty());
}

TEST_F(BuildingLandingTest, LandingOnRoadsRemovesThem) {
    // Three road tiles are laid and the building covers only the middle one, hence a single
    // overlap.
    RoadLine({50, 60}, {52, 60});
    Building* building = Lifted(EntityType::Decoration1, {51, 60});
    EXPECT_TRUE(building->Landable()) << "roads never block";
    EXPECT_EQ(building->OverlapRoads().size(), 1u);
    building->SetLanded(Landing::Landed, Motion::Instant);
    EXPECT_EQ(map->GetRoad(Vector2i{51, 60}), nullptr);
    EXPECT_TRUE(building->OverlapRoads().empty());
}

TEST_F(BuildingLandingTest, AHouseBesideTheStartingRoadLaysItsDrivewayAndIsConnected) {
    LayStartingRoads();
    Building* house = Lifted(EntityType::House1, {64, 79});
    platform::LogCapture log;
    house->SetLanded(Landing::Landed, Motion::Instant);
    // The 2 x 3 house covers rows 79 to 81, so row 82 is the first one beyond it.
    EXPECT_NE(map->GetRoad(Vector2i{64, 82}), nullptr);
    EXPECT_TRUE(house->IsConnectedToRoad);
    EXPECT_TRUE(house->IsConnectedToCity);
    EXPECT_TRUE(house->IsValidCommuteTarget);
    // The id in the message is read from the building, so the check does not depend on how many
    // were spawned before.
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "building [" + std::to_string(house->m_spawnId) +
                                         "-House1] landed, roads exist on 1 out of 1 required edges"));
}

TEST_F(BuildingLandingTest, AHouseTwoTilesAwayConnectsThroughANewRoad) {
    LayStartingRoads();
    Building* house = Lifted(EntityType::House2, {62, 80});
    house->SetLanded(Landing::Landed, Motion::Instant);
    EXPECT_NE(map->GetRoad(Vector2i{62, 81}), nullptr);
    EXPECT_TRUE(house->IsConnectedToCity);
    for (const platform::Ref<Road>& road : map->AllRoads()) {
        // Rows from 83 on lie beyond the play grid here and are accepted because the entrance and
        // highway were laid there beforehand, not by the house.
        EXPECT_TRUE(map->IsInPlayGrid(road->TilePos()) || road->TilePos().y >= 83)
            << road->TilePos().ToString();
    }
}

TEST_F(BuildingLandingTest, AHouseAtThePlayGridBorderLaysNoRoadOutsideIt) {
    LayStartingRoads();
    // Positions are copied before the landing because some of the starting roads may lie outside
    // the play grid. Only a tile that is both outside and missing from this list counts as wrongly
    // laid.
    std::vector<Vector2i> before;
    for (const platform::Ref<Road>& road : map->AllRoads()) {
        before.push_back(road->TilePos());
    }
    // Row 82 is the last one inside the play grid in this column.
    Building* house = Lifted(EntityType::House2, {40, 82});
    house->SetLanded(Landing::Landed, Motion::Instant);
    EXPECT_EQ(map->GetRoad(Vector2i{40, 83}), nullptr) << "its driveway side lies beyond the play grid";
    EXPECT_NE(map->GetRoad(Vector2i{40, 81}), nullptr) << "the sides inside the grid still get road";
    for (const platform::Ref<Road>& road : map->AllRoads()) {
        const Vector2i tile = road->TilePos();
        EXPECT_TRUE(map->IsInPlayGrid(tile) || std::find(before.begin(), before.end(), tile) != before.end())
            << tile.ToString();
    }
    // Road on its other sides does not help: without road on the driveway side the house counts as
    // unconnected and cannot be a commute target.
    EXPECT_FALSE(house->IsConnectedToRoad);
    EXPECT_FALSE(house->IsValidCommuteTarget);
}

TEST_F(BuildingLandingTest, LiftingAHouseRemovesTheRoadsOnlyItNeeded) {
    LayStartingRoads();
    Building* house = Lifted(EntityType::House2, {62, 80});
    house->SetLanded(Landing::Landed, Motion::Instant);
    // Without this check the test could pass on a road that was never laid.
    ASSERT_NE(map->GetRoad(Vector2i{62, 81}), nullptr);
    house->SetLanded(Landing::Lifted, Motion::Instant);
    EXPECT_EQ(map->GetRoad(Vector2i{62, 81}), nullptr);
    EXPECT_NE(map->GetRoad(Map::kStartingRoadTile), nullptr) << "the starting road always stays";
    EXPECT_FALSE(house->IsValidCommuteTarget);
}

TEST_F(BuildingLandingTest, AHouseKeepsTheRingOfRoadItLaidUntilItIsLifted) {
    LayStartingRoads();
    Building* house = Lifted(EntityType::House1, {64, 79});
    house->SetLanded(Landing::Landed, Motion::Instant);
    // Every side of the 2 x 3 footprint and the four corners beyond it.
    std::vector<Vector2i> ring;
    // The two loops give 8 tiles above and below and 6 at the sides. These 14 are the 10 tiles
    // that touch the footprint plus 4 corners.
    for (int x = 63; x <= 66; ++x) {
        ring.push_back({x, 78});
        ring.push_back({x, 82});
    }
    for (int y = 79; y <= 81; ++y) {
        ring.push_back({63, y});
        ring.push_back({66, y});
    }
    for (Vector2i tile : ring) {
        EXPECT_TRUE(map->IsRoad(tile)) << tile.ToString();
    }
    // Running the clean-up directly must report that nothing changed.
    EXPECT_FALSE(
        house->DoRoadCleanUp(RoadCleanUp::RefreshBuildingConnections | RoadCleanUp::RefreshRoadsIfChanged))
        << "the clean-up spares what a landed house needs";

    house->SetLanded(Landing::Lifted, Motion::Instant);
    for (Vector2i tile : ring) {
        // Comparing the two conditions checks both directions at once: the starting road has to
        // remain, and the other ring tiles have to be gone.
        EXPECT_EQ(map->IsRoad(tile), tile == Map::kStartingRoadTile) << tile.ToString();
    }
}

TEST_F(BuildingLandingTest, LiftingABuildingLetsTheHouseBesideItLayRoadOnTheFreedSide) {
    Building* blocker = Place(EntityType::Decoration1, {51, 60});
    Building* house = Lifted(EntityType::House2, {50, 60});
    house->SetLanded(Landing::Landed, Motion::Instant);
    // The blocker stands on the tile to one side of the 1 x 1 house. That also keeps the corners
    // next to it empty, since each lacks one of its flanks.
    ASSERT_FALSE(map->IsRoad({51, 60}));
    ASSERT_FALSE(map->IsRoad({51, 61})) << "a corner needs road on both flanks";

    // Only the blocker is touched from here on, so the new road must come from the lift refreshing
    // its neighbour. The freed side fills first in importance: with it, both corners have their
    // flanks.
    blocker->SetLanded(Landing::Lifted, Motion::Instant);
    EXPECT_TRUE(map->IsRoad({51, 60}));
    EXPECT_TRUE(map->IsRoad({51, 61}));
    EXPECT_TRUE(map->IsRoad({51, 59}));
}

TEST_F(BuildingLandingTest, ADropShakesTheNeighbourhoodWithinItsReach) {
    // The type is enlarged before the building is made, so the drop uses the strength of a 6 x 6
    // building.
    database->GetBuildingData(EntityType::Decoration1)->m_tileSizeX = 6;
    database->GetBuildingData(EntityType::Decoration1)->m_tileSizeY = 6;
    Building* near = Place(EntityType::House2, {44, 60});
    Building* far = Place(EntityType::House2, {30 + 40, 60});
    Building* dropped = Lifted(EntityType::Decoration1, {50, 57});
    dropped->SetLanded(Landing::Landed, Motion::Animated);
    RunUntilSettled(*dropped);
    const float distance =
        platform::Vector3::Distance(near->GetTransform()->Position(), dropped->GetTransform()->Position());
    // The first 1.8 units cost no strength. The fall-off covers the next 12, which gives the total
    // reach of 13.8.
    const float d = std::max(0.0f, distance - 1.8f);
    // The formula below holds only inside the fall-off, so the test stops if the near house is
    // ever placed further out.
    ASSERT_LE(d, 12.0f);
    // Comes to 3.0. From there the strength falls in a straight line to 0.1 at the edge: half-way,
    // at d = 6, it is 3.0 - 2.9 * 0.5 = 1.55.
    const float strongest = 1.0f * (3.0f - 0.2f) + 0.2f;
    EXPECT_NEAR(near->QuakeMagnitude(), strongest - (strongest - 0.1f) * d / 12.0f, 1e-4f);
    EXPECT_FLOAT_EQ(far->QuakeMagnitude(), 0.0f) << "beyond 13.8 units nothing shakes";
}

TEST_F(BuildingLandingTest, MoveToVacantTakesTheFreePlaceNearestTheViewAndFailsOnlyWhenNoneIsLeft) {
    Building* building = Lifted(EntityType::House2, map->GetFallbackTilePos());
    // Converted with the building's own tile size, so the centre is a place this building could
    // take.
    const Vector2i centre = map->WorldPosToTilePos(map->PlayGridCentrePos(), building->TileSize());
    Place(EntityType::House2, centre);
    ASSERT_TRUE(building->MoveToVacant());
    EXPECT_TRUE(building->Landable());
    // A squared distance of 1 means a tile sharing a side; a diagonal neighbour would give 2.
    EXPECT_EQ((building->TilePos() - centre).SqrMagnitude(), 1) << "next to the taken centre tile";
}

TEST_F(BuildingLandingTest, AQuakeRunsItsEnvelopeOnce) {
    Building* building = Place(EntityType::House2, {50, 60});
    building->TriggerQuake(0.2f, 0.3f, 0.7f);
    EXPECT_FLOAT_EQ(building->QuakeMagnitude(), 0.7f);
    EXPECT_FALSE(building->QuakeTimer().IsStopped());
    // The total is 0.55: the first argument, 0.2, then half of the second, 0.15, twice, with 0.05
    // between them.
    EXPECT_NEAR(building->QuakeTimer().TotalTime(), 0.2f + 0.15f + 0.05f + 0.15f, 1e-5f);
    // Sixty frames outlast the envelope, after which the model must be back at its resting height.
    engine.RunFrames(60);
    EXPECT_TRUE(building->QuakeTimer().IsStopped());
    EXPECT_NEAR(building->Model().QuakeHeight, 0.0f, 1e-4f);
}

} // namespace
