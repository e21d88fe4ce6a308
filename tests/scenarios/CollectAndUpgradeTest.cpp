#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/UIShop.h"
#include "map/Map.h"
#include "progression/Currency.h"
#include "services/GameTime.h"
#include "support/PlaceHouse.h"
#include "support/Scenario.h"
#include "vehicles/Vehicle.h"

#include <gtest/gtest.h>

namespace {

using scenario::PlaceHouse;
using scenario::Scenario;

// Beside the starting road: the house's front bay faces the top row of the play grid.
constexpr Vector2i kHouseTile{64, 81};
constexpr int kLevel2Coins = 200;
// The cottage's second level takes coins only.
constexpr int kLevel2Cards = 0;

// A citizen of our own in the house's bay, unless the city already sent one.
void Occupy(Building& house) {
    if (!house.IsUnoccupied()) {
        return;
    }
    Vehicle* citizen = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    citizen->SetTilePos(kHouseTile);
    ASSERT_GE(house.m_carParks.AssignVehicle(citizen), 0);
}

TEST(CollectAndUpgradeTest, AnOccupiedHouseFillsItsCoinsATapCollectsThemAndAnUpgradeSpendsItsPrice) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    Building* house = PlaceHouse(scenario, kHouseTile);
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(house->IsConnectedToCity);
    scenario.RunFrameCalling([&] { Occupy(*house); });
    ASSERT_FALSE(house->IsUnoccupied());

    const BuildingLevel& first = *house->m_buildingLevel;
    const int capacity = first.m_coinSupply.m_productionCapacity;
    ASSERT_GT(capacity, 0);
    // A minute of city time fills a one-bay house of 30 coins a minute; the skip lands in one frame.
    scenario.RunFrameCalling([] { GameTime::Instance->Add_1_Min(); });
    ASSERT_TRUE(
        scenario.RunUntil([&] { return house->ActiveCollect() == Building::CollectType::Coins; }, 120));
    EXPECT_FLOAT_EQ(house->m_coinProduction, static_cast<float>(capacity));

    const int coinsBefore = Currency::Instance->Coins();
    scenario.RunFrameCalling(
        [&] { BuildingPlacement::Instance->QuickTouch_CollectOrShowStatus(house, house->GetBubblePos()); });
    EXPECT_LT(house->m_coinProduction, 1.0f) << "emptied by the tap, refilling since";
    EXPECT_EQ(house->ActiveCollect(), Building::CollectType::None);
    EXPECT_EQ(Currency::Instance->Coins(), coinsBefore) << "the coins are still flying";
    ASSERT_TRUE(scenario.RunUntil([&] { return Currency::Instance->Coins() == coinsBefore + capacity; }, 600))
        << "they land in the wallet";

    const platform::GameObject* levelOneModel = house->Model().RootObject();
    scenario.RunFrameCalling([&] {
        UIShop::Instance->AddCards(EntityType::House1, kLevel2Cards);
        Currency::Instance->SetCoins(Currency::Instance->Coins() + kLevel2Coins, true);
    });
    const int coinsForUpgrade = Currency::Instance->Coins();
    const int cardsForUpgrade = UIShop::Instance->GetCardCount(EntityType::House1);
    const BuildingLevel& next = *house->m_buildingLevelNext;
    ASSERT_EQ(next.m_cost.m_priceCoins, kLevel2Coins);
    ASSERT_EQ(next.m_cost.m_priceCards, kLevel2Cards);
    bool upgraded = false;
    scenario.RunFrameCalling([&] {
        ASSERT_TRUE(
            Currency::Instance->TrySpend(CurrencyType::Coins, next.m_cost.m_priceCoins, "building_upgrade"));
        UIShop::Instance->AddCards(EntityType::House1, -next.m_cost.m_priceCards);
        upgraded = house->Upgrade();
    });
    ASSERT_TRUE(upgraded);
    scenario.RunFrames(60);
    EXPECT_EQ(house->m_level, 2);
    EXPECT_NE(house->Model().RootObject(), levelOneModel);
    EXPECT_EQ(house->m_carParks.NumBays(), 2);
    EXPECT_EQ(Currency::Instance->Coins(), coinsForUpgrade - kLevel2Coins);
    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House1), cardsForUpgrade - kLevel2Cards);

    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    house = Map::Instance->GetBuilding(kHouseTile);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->m_level, 2) << "the upgrade was saved";
}

// An attraction fills its store without citizens, from the real time away (not the compressed one), and
// each stretch away is credited by the load that follows it only.
TEST(CollectAndUpgradeTest, TimeAwayIsCreditedOnceByTheLoadThatFollowsIt) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    Vector2i tile;
    scenario.RunFrameCalling([&] {
        UIShop::Instance->AddCards(EntityType::Attraction1, 1);
        Currency::Instance->SetCoins(Currency::Instance->Coins() + 5000, true);
        BuildingPlacement::Instance->SpawnBuildingFromShop(EntityType::Attraction1, false);
        Building* attraction = BuildingPlacement::Instance->SelectedBuildingForEdit();
        ASSERT_NE(attraction, nullptr);
        ASSERT_TRUE(attraction->MoveToVacant());
        tile = attraction->TilePos();
    });
    scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
    scenario.RunFrames(90);
    ASSERT_NE(Map::Instance->GetBuilding(tile), nullptr);
    const float rate = Map::Instance->GetBuilding(tile)->m_buildingLevel->MaxResourceProductionRate();
    ASSERT_GT(rate, 0.0f);

    // The device clock stands still from here on, so only the span we add counts as time away.
    scenario.SetClockFollowsFrames(false);
    const float beforeAway = Map::Instance->GetBuilding(tile)->m_resourceProduction;
    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    constexpr double kAway = 400.0;
    scenario.Clock().AdvanceUtcSeconds(kAway);
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    const float afterFirstLoad = Map::Instance->GetBuilding(tile)->m_resourceProduction;
    EXPECT_GE(afterFirstLoad - beforeAway, static_cast<float>(kAway) * rate);
    // Half a minute of production covers the frames of the switch.
    EXPECT_LT(afterFirstLoad - beforeAway, static_cast<float>(kAway + 30.0) * rate)
        << "the real time away, not its compressed catch-up";

    // Back to a clock that moves with the frames: the next stretch away is only the frames at the title.
    scenario.SetClockFollowsFrames(true);
    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    const float afterSecondLoad = Map::Instance->GetBuilding(tile)->m_resourceProduction;
    EXPECT_GE(afterSecondLoad, afterFirstLoad);
    EXPECT_LT(afterSecondLoad - afterFirstLoad, 30.0f * rate) << "no second credit for the same time away";
}

} // namespace
