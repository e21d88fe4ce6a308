/*
 * Checks when earned coins and resources count as owned, both in the running city and in its save
 * file. With the view alive, coins added at a world position wait as pending and join the balance
 * when they land, while a snapshot or save already includes them. With the view destroyed, the
 * same call credits the balance at once. The tests read the coin balance beforehand and compare
 * against it, so none assumes a starting amount of coins.
 */
#include "buildings/DialogOpenerPort.h"
#include "buildings/Resource.h"
#include "buildings/ResourcesGainedPort.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/HUDResourcesGained.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "progression/Currency.h"
#include "progression/HudPort.h"
#include "support/SaveFiles.h"
#include "support/Scenario.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;
using test_support::ReadBytes;

// FinishWrites comes first, so that the file read below holds the save just requested. Text that
// does not parse gives -1, so a broken file shows up as a plain mismatch in the caller's
// comparison.
int SavedCoins(const Scenario& scenario) {
    Game::State.FinishWrites();
    const auto json = platform::ParseJsonObject(ReadBytes(scenario.SlotFile(GameSlot::User1)));
    return json.has_value() ? (*json)["Currency"]["Coins"].get<int>() : -1;
}

// The coins in the air are the currency's: a save while they fly keeps them, whatever the view does.
TEST(RewardsInFlightTest, ASaveDuringAFlyInKeepsTheCoinsInTheAirEvenWhenTheFlyInIsGone) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    const int coins = Currency::Instance->Coins();

    // Adding and saving share one frame, so the save is taken before the coins have had time to
    // land: the balance stays as it was, 40 are pending, and the file gets the sum.
    scenario.RunFrameCalling([] {
        Currency::Instance->WorldAddCoins(40, platform::Vector3(2.0f, 0.0f, 3.0f));
        Game::State.Save();
    });
    EXPECT_EQ(Currency::Instance->Coins(), coins) << "still in the air";
    EXPECT_EQ(Currency::Instance->Pending(CurrencyType::Coins), 40);
    EXPECT_EQ(SavedCoins(scenario), coins + 40);

    platform::DestroyImmediate(HUDResourcesGained::Instance->GetGameObject());
    EXPECT_EQ(ResourcesGainedPort::Instance, nullptr);
    EXPECT_EQ(Currency::Instance->TakeSnapshot().Coins, coins + 40) << "the snapshot asks no view";
}

TEST(RewardsInFlightTest, CoinsInTheAirLandOnceAndLeaveNothingPending) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    const int coins = Currency::Instance->Coins();
    scenario.RunFrameCalling(
        [] { Currency::Instance->WorldAddCoins(40, platform::Vector3(2.0f, 0.0f, 3.0f)); });
    ASSERT_TRUE(scenario.RunUntil([] { return Currency::Instance->Pending(CurrencyType::Coins) == 0; }));
    EXPECT_EQ(Currency::Instance->Coins(), coins + 40);
    scenario.RunFrames(300);
    EXPECT_EQ(Currency::Instance->Coins(), coins + 40) << "the later icons of the hand-in credit nothing";
    EXPECT_EQ(Currency::Instance->TakeSnapshot().Coins, coins + 40);
}

// With the whole view gone every port is its do-nothing stand-in: the city runs on, and what is earned is
// credited at once instead of waiting for icons nobody flies.
TEST(NoViewTest, ACityRunsOnWithTheViewGoneAndCreditsRewardsAtOnce) {
    Scenario scenario;
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    platform::DestroyImmediate(platform::GameObject::Find("UICanvas"));
    EXPECT_EQ(ResourcesGainedPort::Instance, nullptr);
    EXPECT_EQ(HudPort::Instance, nullptr);
    scenario.ClearLog();
    scenario.RunFrames(600);

    // Read after the 600 frames, so that anything the running city earned meanwhile is not
    // mistaken for the 25 added next.
    const int coins = Currency::Instance->Coins();
    Currency::Instance->WorldAddCoins(25, platform::Vector3::Zero());
    EXPECT_EQ(Currency::Instance->Coins(), coins + 25);
    EXPECT_EQ(Currency::Instance->Pending(CurrencyType::Coins), 0);
    // Power starts from a known 10, so adding 5 must give 15 with nothing pending.
    Resource::Instance->Init(10, 0, 0, 100, 0, 0);
    Resource::Instance->Add(ResourceType::Power, 5, platform::Vector3::Zero());
    EXPECT_EQ(Resource::Instance->LevelPower(), 15);
    EXPECT_EQ(Resource::Instance->Pending(ResourceType::Power), 0);

    scenario.RunFrameCalling([] { Game::State.Save(); });
    EXPECT_EQ(SavedCoins(scenario), coins + 25);
    EXPECT_EQ(scenario.Log().Messages(platform::LogLevel::Error), std::vector<std::string>{});
}

} // namespace
