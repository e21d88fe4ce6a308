/*
 * Drives the booted game through coin rewards and checks that coins flying to the counter are
 * credited exactly once. Each test notes a balance, hands in coins through EarnCoins, advances
 * frames and compares later balances with the noted one. Leaving to the title screen and entering
 * the slot again reads back what the save holds, so a reward lost or counted twice by the save
 * shows up there.
 */
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/HUDResourcesGained.h"
#include "hud/UIIconSeek.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "progression/Currency.h"
#include "support/Scenario.h"

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

// Long enough for every icon of a hand-in to land.
constexpr int kFlightFrames = 6 * 60;

int FlyingIcons() {
    int flying = 0;
    for (UIIconSeek* icon :
         HUDResourcesGained::Instance->GetGameObject()->GetComponentsInChildren<UIIconSeek>(true)) {
        flying += icon->IsFlying() ? 1 : 0;
    }
    return flying;
}

void EarnCoins(Scenario& scenario, int amount) {
    scenario.RunFrameCalling(
        [amount] { Currency::Instance->WorldAddCoins(amount, platform::Vector3(2.0f, 0.0f, 3.0f)); });
}

TEST(RewardFlyInScenarioTest, CoinsLandOnTheCounterOnceAndTheSaveHoldsThemOnce) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    const int before = Currency::Instance->Coins();

    EarnCoins(scenario, 100);
    EXPECT_GT(FlyingIcons(), 0);
    EXPECT_EQ(Currency::Instance->Coins(), before) << "nothing is credited before an icon lands";
    ASSERT_TRUE(scenario.RunUntil([&] { return Currency::Instance->Coins() != before; }, kFlightFrames));
    EXPECT_EQ(Currency::Instance->Coins(), before + 100);
    // A further full flight time after the balance first changed: an icon landing late and
    // crediting again would push it above before + 100.
    scenario.RunFrames(kFlightFrames);
    EXPECT_EQ(FlyingIcons(), 0);
    EXPECT_EQ(Currency::Instance->Coins(), before + 100);

    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    EXPECT_EQ(Currency::Instance->Coins(), before + 100);
}

TEST(RewardFlyInScenarioTest, ASaveTakenMidFlightAndReloadedCreditsTheRewardExactlyOnce) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    const int before = Currency::Instance->Coins();

    EarnCoins(scenario, 100);
    scenario.RunFrames(60);
    // The whole 100 must still be outstanding after 60 frames, otherwise the exit below would not
    // happen in mid-flight and the test would prove nothing.
    ASSERT_EQ(HUDResourcesGained::Instance->GetRemainingCurrency(CurrencyType::Coins), 100);
    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    EXPECT_EQ(FlyingIcons(), 0) << "the unload brings every icon home";
    EXPECT_EQ(HUDResourcesGained::Instance->GetRemainingCurrency(CurrencyType::Coins), 0);

    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    EXPECT_EQ(Currency::Instance->Coins(), before + 100) << "the save counted the coins in the air";
    scenario.RunFrames(kFlightFrames);
    EXPECT_EQ(Currency::Instance->Coins(), before + 100) << "and they never land a second time";
}

TEST(RewardFlyInScenarioTest, CoinsInTheAirWhenSwitchingCitiesNeverLandInTheNextOne) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User2));
    // User2 is visited first just to learn its balance; User1 is entered last so that its coins
    // are the ones in the air at the switch.
    const int secondCity = Currency::Instance->Coins();
    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    const int firstCity = Currency::Instance->Coins();

    EarnCoins(scenario, 60);
    scenario.RunFrames(90);
    // Starts the other slot straight from play, without the title screen in between, so the icons
    // meet a direct change of city.
    scenario.RunFrameCalling([] { Scenario::TheGame().StartGame(GameSlot::User2, false, false); });
    ASSERT_TRUE(scenario.RunUntil([&] { return scenario.IsSettled(); }));
    ASSERT_EQ(Game::State.SaveSlot(), GameSlot::User2);
    scenario.RunFrames(kFlightFrames);
    EXPECT_EQ(Currency::Instance->Coins(), secondCity);

    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    EXPECT_EQ(Currency::Instance->Coins(), firstCity + 60);
}

} // namespace
