/*
 * Checks that a city's money belongs to that city alone, mainly for coins still flying towards the
 * counter when the player leaves. Each flight test notes the balances first, then launches 40
 * coins and leaves within the same frame, so that they cannot land before the switch. Coming back
 * to the slot must then show the noted balance plus exactly 40. A last test checks what a new city
 * starts with.
 */
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/HUDResourcesGained.h"
#include "platform/math/Vector3.h"
#include "progression/Currency.h"
#include "support/Scenario.h"

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

int CoinsInFlight() {
    return HUDResourcesGained::Instance->GetRemainingCurrency(CurrencyType::Coins);
}

// Coins still flying when a city is left are saved with it and land there once, never in the next session.
TEST(CoinsInFlightTest, CoinsFlyingWhenTheCityLosesFocusAreCreditedOnceAndOnlyToThatCity) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    const int cityCoins = Currency::Instance->Coins();

    int titleCoins = -1;
    scenario.RunFrameCalling([&] {
        Currency::Instance->WorldAddCoins(40, platform::Vector3(2.0f, 0.0f, 3.0f));
        ASSERT_EQ(CoinsInFlight(), 40);
        Scenario::TheGame().StartTitleScreen(true);
        // Read straight after the switch, before further frames run, so that coins landing late on
        // the title screen would show as a difference.
        titleCoins = Currency::Instance->Coins();
    });
    ASSERT_TRUE(Game::State.IsTitleScreen()) << "a lost focus loads the title screen in the same frame";
    EXPECT_EQ(CoinsInFlight(), 0);
    ASSERT_TRUE(scenario.RunUntil([] { return scenario::Scenario::TheGame().IsLoading() == false; }));
    scenario.RunFrames(3);
    EXPECT_EQ(Currency::Instance->Coins(), titleCoins) << "the coins must not land on the title screen";

    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    scenario.RunFrames(3);
    // An exact sum catches both failures: lost coins would leave the old balance, and coins
    // credited twice would give 80 more.
    EXPECT_EQ(Currency::Instance->Coins(), cityCoins + 40);
}

TEST(CoinsInFlightTest, CoinsFlyingWhenSwitchingCitiesStayWithTheCityTheyWereEarnedIn) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    // The second city is visited first only to learn its balance, which must be unchanged after
    // the switch.
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User2));
    const int secondCityCoins = Currency::Instance->Coins();
    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    const int firstCityCoins = Currency::Instance->Coins();

    scenario.RunFrameCalling([] {
        Currency::Instance->WorldAddCoins(40, platform::Vector3(2.0f, 0.0f, 3.0f));
        // Goes straight from one city to the other without the title screen between them, a
        // different path from the test above.
        Scenario::TheGame().StartGame(GameSlot::User2, false, false);
    });
    ASSERT_TRUE(scenario.RunUntil([&] { return scenario.IsSettled(); }));
    ASSERT_EQ(Game::State.SaveSlot(), GameSlot::User2);
    // A few frames give stray coins the chance to land in the wrong city before its balance is
    // compared.
    scenario.RunFrames(3);
    EXPECT_EQ(Currency::Instance->Coins(), secondCityCoins);

    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    scenario.RunFrames(3);
    EXPECT_EQ(Currency::Instance->Coins(), firstCityCoins + 40);
}

TEST(NewCityTest, ANewCityStartsWithItsCoinsGemsAndThreeStarterCards) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User3));
    EXPECT_EQ(Currency::Instance->Coins(), 1000);
    EXPECT_EQ(Currency::Instance->Gems(), 100);
    for (EntityType starter : {EntityType::House1, EntityType::WorkplacePower1, EntityType::Recreation2}) {
        EXPECT_EQ(UIShop::Instance->GetCardCount(starter), 1) << platform::EnumToString(starter);
    }
}

} // namespace
