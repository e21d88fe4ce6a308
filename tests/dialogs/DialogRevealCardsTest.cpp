#include "dialogs/DialogRevealCards.h"

#include "dialogs/UIShop.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/DeliveryConfig.h"
#include "support/MenuScenario.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <gtest/gtest.h>

namespace {

class DialogRevealCardsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scenario.EnterCityAfterTutorial()); }

    static int Stock(EntityType type) {
        return CardManager::Instance->PendingCards(type) + UIShop::Instance->GetCardCount(type);
    }

    menutest::MenuScenario m_scenario;
};

TEST_F(DialogRevealCardsTest, EveryItemReachesTheWalletOrTheShopOnce) {
    Currency::Instance->SetCoins(100, true);
    Currency::Instance->SetGems(5, true);
    const int houses = Stock(EntityType::House1);
    Delivered delivery;
    delivery.Items = {
        {EntityType::CurrencyCoins, 50}, {EntityType::CurrencyGems, 3}, {EntityType::House1, 2}};
    DialogRevealCards::Credit(delivery);
    m_scenario.RunFrames(240);
    EXPECT_EQ(Currency::Instance->Coins(), 150);
    EXPECT_EQ(Currency::Instance->Gems(), 8);
    EXPECT_EQ(Stock(EntityType::House1), houses + 2);
    EXPECT_EQ(CardManager::Instance->PendingCards(EntityType::House1), 0) << "landed, not still in the air";
}

TEST_F(DialogRevealCardsTest, AGemSpeedUpDrawsTheTrucksDelivery) {
    SpawnerRewardDeliveries& spawner = *SpawnerRewardDeliveries::Instance;
    spawner.ClearAll();
    ASSERT_EQ(spawner.AssignToFreeSlot(EntityType::DeliveryTruckReward1), 0);
    const EntityType truck = spawner.InstantArrival(0);
    ASSERT_EQ(truck, EntityType::DeliveryTruckReward1);
    const std::optional<Delivered> delivery = DialogRevealCards::Show(truck, nullptr);
    ASSERT_TRUE(delivery.has_value());
    EXPECT_FALSE(delivery->Items.empty());
}

} // namespace
