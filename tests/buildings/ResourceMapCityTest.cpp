/*
 * Runs the economy against a real map and building database instead of the fake city, to check
 * that placed buildings turn into the right storage, demand and alerts. SetUp writes known supply
 * and demand figures into the level 1 data, tests place buildings or hand cards to a small shop
 * double, and the component is then recomputed or queried. Placing a building does not count as
 * connecting it, which the tests do by hand.
 */
#include "ResourceFixture.h"
#include "buildings/BuildingLevel.h"
#include "buildings/ShopPort.h"
#include "map/MapFixture.h"

#include <map>

namespace {

// A card inventory that only answers how many cards of a type it holds.
class CardCountShop : public ShopPort {
public:
    // Registers itself as the current shop for as long as it lives, so creating one is enough for
    // the economy to find it. Copies are ruled out because Instance holds the address of this one
    // object.
    CardCountShop() { Instance = this; }
    ~CardCountShop() { Instance = nullptr; }
    CardCountShop(const CardCountShop&) = delete;
    CardCountShop& operator=(const CardCountShop&) = delete;

    int AddCards(EntityType, int delta) override { return delta; }
    int GetCardCount(EntityType entityType) const override {
        const auto found = Cards.find(entityType);
        return found != Cards.end() ? found->second : 0;
    }
    bool HasCards(EntityType entityType, int count) const override {
        return GetCardCount(entityType) >= count;
    }
    void ShowShop(ShopType, bool) override {}
    ShopType GetShopType() const override { return ShopType::Normal; }
    int GetOpenTab() const override { return 0; }
    void SetTabOnOpen(int) override {}
    void ScrollToEntity(EntityType, bool) override {}

    std::map<EntityType, int> Cards;
};

// The economy on a real map: a house that needs power, and a power plant placed beside it later.
class ResourceMapCityTest : public map_test::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        Session::SetCurrent(&m_session);
        ResourceAlertPort::Instance = &alerts;
        // Fixed figures replace the database values before any building is placed, so the
        // expectations do not depend on the balance data. The plant makes 20 per 60 seconds, a
        // rate of one third per second.
        BuildingLevel* house = database->GetBuildingData(EntityType::House1)->GetBuildingLevel(1);
        house->m_resourceDemand.m_powerRequirement = 1;
        house->m_resourceDemand.m_powerUsagePerSec = 0.02f;
        BuildingLevel* plant = database->GetBuildingData(EntityType::WorkplacePower1)->GetBuildingLevel(1);
        plant->m_resourceSupply.m_storageCapacity = 50;
        plant->m_resourceSupply.m_productionCapacity = 20;
        plant->m_resourceSupply.m_secondsToProduce = 60;
        resource = platform::GameObject::Create("Resource")->AddComponent<Resource>();
        resource->ResetForNewGame();
    }

    void TearDown() override {
        ResourceAlertPort::Instance = nullptr;
        Session::SetCurrent(m_previousSession);
        MapFixture::TearDown();
    }

    Session m_session{false, false, GameSlot::User1, GameSlot::User1, false};
    // The session current before this test (the game's own state), put back after it.
    Session* m_previousSession = &Session::Current();
    resource_test::FakeAlerts alerts;
    Resource* resource = nullptr;
};

TEST_F(ResourceMapCityTest, HouseWithoutPowerPlantAlertsUntilAPlantSuppliesIt) {
    Building* house = Place(EntityType::House1, map->PlayGridBottomLeftTile() + Vector2i{10, 10});
    ASSERT_NE(house, nullptr);
    // Without this flag the house would be listed as a consumer but add nothing to the required
    // power, and no alert would be due.
    house->IsConnectedToCity = true;
    resource->UpdateSupplyAndDemand(true);
    EXPECT_EQ(resource->RequiredPower(), 1);
    EXPECT_EQ(resource->StoragePower(), 0);
    ASSERT_EQ(resource->PowerConsumers().size(), 1u);
    // The recompute alone does not show the alert; a frame has to pass before AlertShowing is
    // read.
    engine.RunFrame();
    EXPECT_EQ(resource->AlertShowing(), Resource::AlertType::LowPower);

    Building* plant = Place(EntityType::WorkplacePower1, map->PlayGridBottomLeftTile() + Vector2i{13, 10});
    ASSERT_NE(plant, nullptr);
    resource->UpdateSupplyAndDemand(false);
    EXPECT_EQ(resource->StoragePower(), 50);
    EXPECT_NEAR(resource->MaxProductionRatePower(), 20.0f / 60.0f, 1e-6f);
    // With no producer the distance is infinite, so a value below 100, meaning closer than 10
    // units, shows that the list was rebuilt around the new plant.
    EXPECT_LT(resource->PowerConsumers().front().m_distSq, 100.0f) << "measured from the plant";
    // 10 units fit into the plant's storage of 50 and cover the requirement of 1, which lets the
    // next frame end the alert.
    resource->DirectAdd(ResourceType::Power, 10, true);
    engine.RunFrame();
    EXPECT_EQ(resource->AlertShowing(), Resource::AlertType::None);
    EXPECT_TRUE(resource->HaveRequired(ResourceType::Power));
}

TEST_F(ResourceMapCityTest, UnconnectedHouseIsListedButRequiresNothing) {
    ASSERT_NE(Place(EntityType::House1, map->PlayGridBottomLeftTile() + Vector2i{10, 10}), nullptr);
    resource->UpdateSupplyAndDemand(true);
    EXPECT_EQ(resource->PowerConsumers().size(), 1u);
    EXPECT_EQ(resource->RequiredPower(), 0);
    EXPECT_FLOAT_EQ(resource->ConsumptionRatePower(), 0.0f);
}

TEST_F(ResourceMapCityTest, TheShopsCardsCountTheLevelOneProductionOfTheirResourceOnly) {
    // A card adds capacity / seconds of its building: 30 / 10 = 3 for this plant and 12 / 6 = 2
    // for the farm below. Three plants and two farms thus give the 9 and 4 in the table.
    BuildingLevel* power2 = database->GetBuildingData(EntityType::WorkplacePower2)->GetBuildingLevel(1);
    power2->m_resourceSupply.m_productionCapacity = 30;
    power2->m_resourceSupply.m_secondsToProduce = 10;
    BuildingLevel* food = database->GetBuildingData(EntityType::WorkplaceFood1)->GetBuildingLevel(1);
    food->m_resourceSupply.m_productionCapacity = 12;
    food->m_resourceSupply.m_secondsToProduce = 6;
    struct Case {
        const char* Name;
        std::map<EntityType, int> Cards;
        float Power;
        float Food;
    };
    const Case cases[] = {
        {"no cards", {}, 0.0f, 0.0f},
        {"two plants of one kind", {{EntityType::WorkplacePower1, 2}}, 40.0f / 60.0f, 0.0f},
        {"both plants and a farm",
         {{EntityType::WorkplacePower1, 1},
          {EntityType::WorkplacePower2, 3},
          {EntityType::WorkplaceFood1, 2}},
         20.0f / 60.0f + 9.0f,
         4.0f},
        {"houses add nothing", {{EntityType::House1, 5}}, 0.0f, 0.0f},
    };
    // Created after the figures are set and kept for the whole loop. Each case replaces the entire
    // card map, so no cards carry over to the next one.
    CardCountShop shop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        shop.Cards = c.Cards;
        EXPECT_NEAR(resource->MaxProductionRateInShop(ResourceType::Power), c.Power, 1e-5f);
        EXPECT_NEAR(resource->MaxProductionRateInShop(ResourceType::Food), c.Food, 1e-5f);
        EXPECT_EQ(resource->MaxProductionRateInShop(ResourceType::Roads), 0.0f);
        EXPECT_EQ(resource->MaxProductionRateInShop(ResourceType::Attraction), 0.0f);
    }
    // No building was placed in this test, so any other value would mean that cards had leaked
    // into the city's own totals.
    EXPECT_EQ(resource->MaxProductionRatePower(), 0.0f) << "the city's own production is left alone";
}

} // namespace
