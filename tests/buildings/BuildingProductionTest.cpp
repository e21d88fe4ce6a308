/*
 * Checks how a building fills its coin and resource stores and how they are collected. Step
 * advances a building by 1/8 s: the store grows up to its capacity, the ready flag is set when it
 * is full, and the icon follows. Collecting empties the store, credits the wallet for coins and
 * shows a floating text, which the panels fake records. The tests set stores and flags directly
 * where the filling itself is not the subject.
 */
#include "ProductionFixture.h"
#include "buildings/BuildingPlacement.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using building_test::ProductionFixture;
using Collect = Building::CollectType;

// 16 coins over 8 s with two bays: one coin a second per citizen, so a full house fills in 64 steps.
class BuildingProductionTest : public ProductionFixture {
protected:
    // A coin supply holds the build reward, the capacity and the seconds to fill, so {0, 16, 8}
    // gives no reward and 2 coins a second with both bays taken. Tests that need other figures
    // overwrite a level after this.
    void SetUp() override {
        ProductionFixture::SetUp();
        Level(EntityType::House1).m_coinSupply = {0, 16, 8};
        Level(EntityType::Attraction1).m_resourceSupply = {0, 0, 16, 8};
        Level(EntityType::WorkplacePower1).m_resourceSupply = {0, 50, 16, 8};
    }

    Building* Attraction() { return Place(EntityType::Attraction1, kTile + Vector2i{10, 0}); }
};

// Pointers to members let one loop check the coin store and the resource store alike. Both
// buildings are placed before the loop, but Step advances just the one it is given.
TEST_F(BuildingProductionTest, AStoreFillsInExactlyItsSecondsToProduce) {
    struct Row {
        const char* Name;
        Building* BuildingUnderTest;
        float Building::*Store;
        bool Building::*Ready;
        Collect Icon;
    };
    const Row rows[] = {
        {"full house, coins", FullHouse(), &Building::m_coinProduction, &Building::m_isReadyToCollectCoins,
         Collect::Coins},
        {"attraction without occupants, resources", Attraction(), &Building::m_resourceProduction,
         &Building::m_isReadyToCollectResources, Collect::Resources},
    };
    for (const Row& row : rows) {
        Building& building = *row.BuildingUnderTest;
        // 63 steps are 7.875 s, which at 2 a second makes 15.75, just short of the 16 that sets
        // the flag.
        Step(building, 63);
        EXPECT_FALSE(building.*row.Ready) << row.Name;
        EXPECT_EQ(building.ActiveCollect(), Collect::None) << row.Name;
        Step(building);
        EXPECT_TRUE(building.*row.Ready) << row.Name << ": 64 steps of 1/8 s are 8 s";
        EXPECT_FLOAT_EQ(building.*row.Store, 16.0f) << row.Name;
        EXPECT_EQ(building.ActiveCollect(), row.Icon) << row.Name;
        Step(building, 8);
        EXPECT_FLOAT_EQ(building.*row.Store, 16.0f) << row.Name << ": a full store stays at its capacity";
    }
}

// 80 steps are 10 s, more than the 8 s a full store takes, so a zero means no production rather
// than too little time.
TEST_F(BuildingProductionTest, EmptyLiftedAndBurningBuildingsProduceNothingButAnAttractionStillDoes) {
    Building* empty = Place(EntityType::House1, kTile + Vector2i{0, 10});
    Building* lifted = FullHouse();
    lifted->SetLanded(Landing::Lifted, Motion::Instant);
    Building* burning = Place(EntityType::House1, kTile + Vector2i{5, 0});
    // The burning house gets an occupant, so that the disaster and not an empty house explains its
    // zero.
    burning->m_carParks.AssignVehicle(SpawnVehicle(kTile));
    burning->SetDisaster(true);
    Building* liftedAttraction = Attraction();
    liftedAttraction->SetLanded(Landing::Lifted, Motion::Instant);
    for (Building* building : {empty, lifted, burning, liftedAttraction}) {
        Step(*building, 80);
    }
    EXPECT_EQ(empty->m_coinProduction, 0.0f);
    EXPECT_EQ(lifted->m_coinProduction, 0.0f);
    EXPECT_EQ(burning->m_coinProduction, 0.0f);
    EXPECT_TRUE(liftedAttraction->m_isReadyToCollectResources) << "its rate does not depend on citizens";
}

// With a capacity of 0 the store must not count as full at 0, so there is no ready flag and no
// icon, even after 12.5 s.
TEST_F(BuildingProductionTest, ALevelWithoutCapacityNeverFillsThatStore) {
    Level(EntityType::House1).m_coinSupply = {0, 0, 8};
    Building* house = FullHouse();
    Step(*house, 100);
    EXPECT_EQ(house->m_coinProduction, 0.0f);
    EXPECT_FALSE(house->ReadyToCollect());
    EXPECT_TRUE(panels.Collects.empty());
}

// The same 13.5 becomes 14 as coins but 13 as resources, and 12.5 coins become 12 because halves
// go to the even number. The attraction's 1800 seconds are shown as half an hour taken off.
TEST_F(BuildingProductionTest, CoinsRoundHalvesToEvenAndResourcesTruncate) {
    struct Row {
        EntityType Type;
        float Stored;
        int Credited;
        const char* Shown;
    };
    const Row rows[] = {
        {EntityType::House1, 12.5f, 12, "12"},          {EntityType::House1, 13.5f, 14, "14"},
        {EntityType::House1, 12.9f, 13, "13"},          {EntityType::WorkplacePower1, 12.9f, 12, "12"},
        {EntityType::WorkplacePower1, 13.5f, 13, "13"}, {EntityType::Attraction1, 1800.0f, 1800, "-0.5hrs"},
    };
    int tile = 0;
    for (const Row& row : rows) {
        Building* building = Place(row.Type, kTile + Vector2i{tile, 12});
        // Three tiles between the buildings keep them from overlapping, since all six stay on the
        // map.
        tile += 3;
        ASSERT_NE(building, nullptr);
        // Cleared for each row, so that the single text expected below belongs to this building.
        panels.CollectTexts.clear();
        const int coinsBefore = wallet->Coins();
        if (row.Type == EntityType::House1) {
            building->m_coinProduction = row.Stored;
            building->m_isReadyToCollectCoins = true;
            building->OnCollectCoins();
            EXPECT_EQ(wallet->Coins(), coinsBefore + row.Credited) << row.Stored;
            EXPECT_EQ(building->m_coinProduction, 0.0f);
            EXPECT_FALSE(building->m_isReadyToCollectCoins);
        } else {
            building->m_resourceProduction = row.Stored;
            building->m_isReadyToCollectResources = true;
            building->OnCollectResources();
            EXPECT_EQ(building->m_resourceProduction, 0.0f);
            EXPECT_FALSE(building->m_isReadyToCollectResources);
        }
        ASSERT_EQ(panels.CollectTexts.size(), 1u) << row.Stored;
        const BuildingInfoPort::CollectText& text = panels.CollectTexts.front();
        // The closing bracket before the number and the tag after it pin the whole text, so 12
        // cannot match inside 112.
        EXPECT_NE(text.RichText.find(std::string(">") + row.Shown + "</color>"), std::string::npos)
            << text.RichText;
        EXPECT_EQ(text.StartOffset, platform::Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(text.Speed, platform::Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_FLOAT_EQ(text.Life, 1.0f);
    }
}

// A store of 10 out of 16 has no ready flag, so both direct calls and the icon's own collect must
// leave it untouched.
TEST_F(BuildingProductionTest, AStoreThatIsNotReadyCollectsNothing) {
    Building* house = FullHouse();
    house->m_coinProduction = 10.0f;
    house->OnCollectCoins();
    house->OnCollectResources();
    EXPECT_FALSE(house->OnCollect()) << "no icon is shown";
    EXPECT_EQ(house->m_coinProduction, 10.0f);
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_TRUE(panels.CollectTexts.empty());
}

// One step with 4 s of credit adds (4 + 0.125) * 2 = 8.25 coins, and the next adds just 0.25,
// since the credit is reset to 0 once used.
TEST_F(BuildingProductionTest, TheTimeAwayCreditIsAddedOnceAndOnlyToTheNextStep) {
    Building* house = FullHouse();
    house->m_coinProductionExtraTime = 4.0f;
    Step(*house);
    EXPECT_FLOAT_EQ(house->m_coinProduction, (4.0f + kStep) * 2.0f);
    EXPECT_EQ(house->m_coinProductionExtraTime, 0.0f);
    Step(*house);
    EXPECT_FLOAT_EQ(house->m_coinProduction, (4.0f + 2.0f * kStep) * 2.0f);

    // A store that is already full could not have produced while away: the credit is not kept for later.
    house->m_coinProductionExtraTime = 6.0f;
    house->m_coinProduction = 16.0f;
    house->m_isReadyToCollectCoins = true;
    // This step uses up the 6 s although the store has no room. After the collect, one more step
    // gives 0.25 coins; a kept credit would have given 12.25.
    Step(*house);
    EXPECT_EQ(house->m_coinProductionExtraTime, 0.0f);
    ASSERT_TRUE(house->OnCollect());
    Step(*house);
    EXPECT_FLOAT_EQ(house->m_coinProduction, kStep * 2.0f);

    // A reload right after a save measures no time away, so the saved store comes back as it was.
    const Building::Snapshot saved = house->TakeSnapshot();
    house->Despawn();
    // Lets the despawned house go before its snapshot is spawned again in the same place.
    engine.RunFrames(1);
    Building* reloaded = Building::Spawn(saved);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->m_coinProductionExtraTime, 0.0f);
    EXPECT_FLOAT_EQ(reloaded->m_coinProduction, kStep * 2.0f);
}

// Both bays are taken and both stores are full after 10 s, so the choice of icon is purely one of
// priority.
TEST_F(BuildingProductionTest, TheIconOffersResourcesFirstThenCoinsAndOnlyChangesAreApplied) {
    Level(EntityType::WorkplacePower1).m_coinSupply = {0, 16, 8};
    Building* plant = Place(EntityType::WorkplacePower1, kTile);
    plant->m_carParks.AssignVehicle(SpawnVehicle(kTile));
    plant->m_carParks.AssignVehicle(SpawnVehicle(kTile));
    Step(*plant, 80);
    ASSERT_TRUE(plant->m_isReadyToCollectCoins);
    ASSERT_TRUE(plant->m_isReadyToCollectResources);
    EXPECT_EQ(plant->ActiveCollect(), Collect::Resources);

    EXPECT_TRUE(plant->OnCollect());
    EXPECT_FALSE(plant->m_isReadyToCollectResources);
    EXPECT_TRUE(plant->m_isReadyToCollectCoins);
    // The next step brings up the coin icon, as the coin store is still waiting.
    Step(*plant);
    EXPECT_EQ(plant->ActiveCollect(), Collect::Coins);
    EXPECT_TRUE(plant->OnCollect());
    EXPECT_EQ(wallet->Coins(), 16);
    Step(*plant);
    // More than 80 steps leave just four entries, so an unchanged icon is not reported again, and
    // it passes through None between resources and coins.
    EXPECT_EQ(panels.Collects,
              (std::vector<Collect>{Collect::Resources, Collect::None, Collect::Coins, Collect::None}));
}

// The edited building is a different one, so edit mode hides the icons of buildings that are not
// being edited too. OnCollect goes by the icon, so it refuses although the coins are ready.
TEST_F(BuildingProductionTest, InEditModeNoIconIsShownButTheStoresKeepFilling) {
    auto* placement = platform::GameObject::Create("BuildingPlacement")->AddComponent<BuildingPlacement>();
    Building* house = FullHouse();
    Building* edited = Place(EntityType::House2, kTile + Vector2i{10, 10});
    placement->SelectBuilding(edited);
    ASSERT_TRUE(placement->IsEditMode());
    Step(*house, 80);
    EXPECT_TRUE(house->m_isReadyToCollectCoins);
    EXPECT_EQ(house->ActiveCollect(), Collect::None);
    EXPECT_FALSE(house->OnCollect());
}

TEST_F(BuildingProductionTest, BuildRewardsReplaceTheStoresAndAreCollectedAtOnce) {
    Level(EntityType::WorkplacePower1).m_coinSupply = {30, 16, 8};
    // Changes just the build reward; the capacity and seconds from SetUp stay.
    Level(EntityType::WorkplacePower1).m_resourceSupply.m_collectOnBuild = 20;
    Building* plant = Place(EntityType::WorkplacePower1, kTile);
    plant->m_coinProduction = 7.0f;
    plant->m_resourceProduction = 5.0f;
    plant->CollectOnBuild();
    EXPECT_EQ(wallet->Coins(), 30) << "the stored 7 coins are replaced, not added";
    EXPECT_EQ(plant->m_coinProduction, 0.0f);
    EXPECT_EQ(plant->m_resourceProduction, 0.0f);
    // Asserted before indexing; the order of the two entries is part of the test.
    ASSERT_EQ(panels.CollectTexts.size(), 2u);
    EXPECT_NE(panels.CollectTexts[0].RichText.find(">20<"), std::string::npos) << "resources first";
    EXPECT_NE(panels.CollectTexts[1].RichText.find(">30<"), std::string::npos);
}

// The squash changes y and leaves x at 1. The second arrival comes 33 frames after the first,
// sooner than the 61 frames allowed for a full bounce, and the model must still settle at exactly
// its original scale.
TEST_F(BuildingProductionTest, AnArrivingCitizenSquashesTheModelAndItSpringsBack) {
    Building* house = FullHouse();
    house->OnCitizenArrived();
    engine.RunFrames(3);
    const platform::Vector3 squashed = house->Model().LocalScale;
    EXPECT_NE(squashed.y, 1.0f);
    EXPECT_EQ(squashed.x, 1.0f);
    engine.RunFrames(30);
    house->OnCitizenArrived();
    engine.RunFrames(61);
    EXPECT_EQ(house->Model().LocalScale, platform::Vector3::One()) << "one second at the default bounce time";
}

} // namespace
