/*
 * Drives a shop house through the placement tool and checks that it ends up landed, connected to
 * the city and charged once. Each test boots its own scenario, enters a slot, picks up the house
 * with PlaceHouse and confirms in a later frame. It then leaves for the title screen and enters
 * the slot again, so the last checks see what was saved and not what was in memory. The tests
 * differ in when the city is left: after landing, in mid-drop, or during an edit.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/UIShop.h"
#include "map/Map.h"
#include "progression/Currency.h"
#include "support/Scenario.h"

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

// Beside the starting road: the house's front bay faces the top row of the play grid.
constexpr Vector2i kHouseTile{64, 81};

struct Purse {
    int Coins;
    int Cards;
};

// Coins and house cards are read together, since a purchase must take from both.
Purse Held() {
    return {Currency::Instance->Coins(), UIShop::Instance->GetCardCount(EntityType::House1)};
}

// Places a house from the shop through the placement tool and lets go of it at the tile.
void PlaceHouse(Scenario& scenario) {
    scenario.RunFrameCalling([] {
        UIShop::Instance->AddCards(EntityType::House1, 1);
        // Adds the price that the tests expect to be charged, so the purchase never depends on
        // what a new city starts with.
        Currency::Instance->SetCoins(Currency::Instance->Coins() + 100, true);
        BuildingPlacement::Instance->SpawnBuildingFromShop(EntityType::House1, false);
        Building* house = BuildingPlacement::Instance->SelectedBuildingForEdit();
        ASSERT_NE(house, nullptr);
        house->Move(kHouseTile);
        ASSERT_TRUE(house->Landable());
    });
}

TEST(PlaceHouseTest, AHousePlacedBesideTheStartingRoadIsConnectedPaidOnceAndKeptAcrossAReload) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    PlaceHouse(scenario);
    // Taken after PlaceHouse has added its coins and card, so the difference later is the charge
    // alone. Starting from 500 coins, this holds 600 and the tests expect 500 after the confirm,
    // also after the reload.
    const Purse before = Held();
    scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
    // Long enough for the drop to finish, so the house is on the map and connected before the
    // checks.
    scenario.RunFrames(90);
    Building* house = Map::Instance->GetBuilding(kHouseTile);
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->IsConnectedToCity);
    EXPECT_EQ(Held().Coins, before.Coins - 100);
    EXPECT_EQ(Held().Cards, before.Cards - 1);

    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // Looked up again because the earlier pointer belongs to the city that was left.
    house = Map::Instance->GetBuilding(kHouseTile);
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->Landed());
    EXPECT_TRUE(house->IsConnectedToCity);
    // One tile up from the house: {64, 81} plus {0, 1} gives {64, 82}.
    EXPECT_NE(Map::Instance->GetRoad(kHouseTile + Vector2i{0, 1}), nullptr) << "its driveway road";
    EXPECT_EQ(Held().Coins, before.Coins - 100);
    EXPECT_EQ(Held().Cards, before.Cards - 1);
}

// Quitting while the house still falls must not save a building that was never paid for.
TEST(PlaceHouseTest, LeavingTheCityMidDropKeepsTheHouseAndChargesItOnce) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    PlaceHouse(scenario);
    const Purse before = Held();
    scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
    scenario.RunFrames(5);
    // Proves that the leave really falls within the drop; without it a shorter animation would
    // turn this into the landed case unnoticed.
    ASSERT_TRUE(Map::Instance->GetBuilding(kHouseTile)->IsAnimatingLiftDrop());

    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    Building* house = Map::Instance->GetBuilding(kHouseTile);
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->Landed());
    EXPECT_EQ(Held().Coins, before.Coins - 100);
    EXPECT_EQ(Held().Cards, before.Cards - 1);
}

// Leaving the city in any frame of a drop, or while a landed house is lifted for an edit, keeps the house's
// driveway road and its connection: the drop's finish step and the put-back both run before the last save.
TEST(PlaceHouseTest, LeavingTheCityInAnyFrameOfADropOrAnEditKeepsTheDriveway) {
    // Frames counts from the confirm for a drop and from the lift for an edit. MoveAway is looked
    // at only for edits.
    struct Case {
        const char* Name;
        bool Edit;
        int Frames;
        bool MoveAway;
    };
    const Case cases[] = {
        {"drop, the frame of the confirm", false, 0, false},
        {"drop, early in the fall", false, 2, false},
        {"drop, mid-fall", false, 10, false},
        {"drop, near the ground", false, 25, false},
        {"edit, the frame of the lift", true, 0, false},
        {"edit, mid-lift", true, 5, false},
        {"edit, lifted", true, 60, false},
        {"edit, lifted and moved away", true, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new scenario for each case, so a house saved by one case cannot occupy the tile in the
        // next.
        Scenario scenario;
        ASSERT_TRUE(scenario.Boot());
        ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
        PlaceHouse(scenario);
        scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
        if (c.Edit) {
            // An edit needs a landed house, so the drop is played out before the lift.
            scenario.RunFrames(90);
            Building* house = Map::Instance->GetBuilding(kHouseTile);
            ASSERT_NE(house, nullptr);
            ASSERT_TRUE(house->IsConnectedToCity);
            scenario.RunFrameCalling([&] { BuildingPlacement::Instance->LongTouch_Edit(house); });
            ASSERT_FALSE(house->Landed());
            if (c.MoveAway) {
                // Takes the lifted house to {61, 78} without confirming. After the reload it is
                // still looked for at kHouseTile, so leaving has to put it back.
                scenario.RunFrameCalling([&] { house->Move(kHouseTile + Vector2i{-3, -3}); });
            }
        }
        // With zero frames the city is left straight after the frame that made the confirm or the
        // lift.
        scenario.RunFrames(c.Frames);

        ASSERT_TRUE(scenario.LeaveToTitleScreen());
        ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
        Building* house = Map::Instance->GetBuilding(kHouseTile);
        ASSERT_NE(house, nullptr);
        EXPECT_TRUE(house->Landed());
        EXPECT_NE(Map::Instance->GetRoad(kHouseTile + Vector2i{0, 1}), nullptr) << "its driveway road";
        EXPECT_TRUE(house->IsConnectedToCity);
    }
}

} // namespace
