/*
 * Checks the goal progress alert against a fake goal whose values the tests set directly. Show
 * hands the alert a shared goal, and the alert goes on reading it each frame, so changing a field
 * afterwards is enough to start a new animation or close the panel. The count tests rely on exact
 * frame numbers at 60 frames a second. The others cover timed titles and the choice between coin
 * and truck rewards.
 */
#include "hud/HUDGoalProgressAlert.h"

#include "core/EntityType.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/MenuScenario.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// Each getter returns a plain field, so a test can change the goal while the alert is showing it.
// The defaults describe an untouched goal of 0 out of 10 that pays 250 coins.
struct FakeGoal : GoalProgress {
    std::string TitleText = "Collect taxes";
    int Now = 0;
    int Before = 0;
    int Of = 10;
    int Coins = 250;
    bool Truck = false;
    int Action = 1000;
    int Y = 0;
    float Remaining = 0.0f;

    std::string Title() const override { return TitleText; }
    int Count() const override { return Now; }
    int PrevCount() const override { return Before; }
    int Target() const override { return Of; }
    int RewardCoins() const override { return Coins; }
    bool RewardIsTruck() const override { return Truck; }
    int ActionType() const override { return Action; }
    int ActionY() const override { return Y; }
    float TimeRemaining() const override { return Remaining; }
};

class HUDGoalProgressAlertTest : public testing::Test {
protected:
    void SetUp() override {
        // Booting is enough here, since the alert takes its data from the fake goal and needs no
        // city.
        ASSERT_TRUE(m_scenario.Boot());
        ASSERT_NE(HUDGoalProgressAlert::Instance, nullptr);
        m_goal = std::make_shared<FakeGoal>();
    }

    HUDGoalProgressAlert& Alert() { return *HUDGoalProgressAlert::Instance; }
    float Fill() { return Alert().m_graphFill->FillAmount(); }
    std::string Count() { return Alert().m_graphText->GetText(); }

    MenuScenario m_scenario;
    std::shared_ptr<FakeGoal> m_goal;
};

// A change takes 1.5 seconds, or 90 steps, whatever its size. From 3 to 4, step 44 gives 3 + 44/90
// = 3.49, shown as 3, and step 46 gives 3.51, shown as 4.
TEST_F(HUDGoalProgressAlertTest, TheCountMovesFromTheOldCountToTheNewInOneAndAHalfSeconds) {
    m_goal->Before = 3;
    m_goal->Now = 4;
    Alert().Show(m_goal);
    EXPECT_TRUE(Alert().IsInUse());
    EXPECT_NEAR(Fill(), 0.3f, 0.002f) << "the show runs one frame's refresh";
    EXPECT_EQ(Count(), "3 / 10");
    m_scenario.RunFrames(43);
    EXPECT_EQ(Count(), "3 / 10") << "below 3.5 after 44 steps";
    m_scenario.RunFrames(2);
    EXPECT_EQ(Count(), "4 / 10") << "rounded once the count reaches 3.5";
    // This makes 91 steps in all, one past the end, so the count has arrived and its rate is back
    // at zero.
    m_scenario.RunFrames(45);
    EXPECT_NEAR(Fill(), 0.4f, 1e-4f);
    EXPECT_EQ(Alert().CountRate(), 0.0f);

    // The goal changes without another Show. From 4 to 7 the count gains 2 a second, so 46 frames
    // bring it to about 5.5.
    m_goal->Now = 7;
    m_scenario.RunFrames(46);
    EXPECT_NEAR(Alert().DisplayedCount(), 5.5f, 0.1f) << "another 1.5 s from the displayed count";
    m_scenario.RunFrames(50);
    EXPECT_EQ(Count(), "7 / 10");

    m_goal->Now = 1;
    m_scenario.RunFrames(100);
    EXPECT_EQ(Count(), "1 / 10") << "a falling count is animated too";
    EXPECT_NEAR(Fill(), 0.1f, 1e-4f);
}

TEST_F(HUDGoalProgressAlertTest, EveryShowDrawsItsTasksValues) {
    m_goal->Before = 8;
    m_goal->Now = 9;
    Alert().Show(m_goal);
    m_scenario.RunFrames(100);
    auto next = std::make_shared<FakeGoal>();
    // With equal old and new counts there is nothing to animate, so 2 / 5 and a fill of 0.4 must
    // be there straight after Show.
    next->Before = next->Now = 2;
    next->Of = 5;
    Alert().Show(next);
    EXPECT_EQ(Count(), "2 / 5") << "not the previous task's 9 / 10";
    EXPECT_NEAR(Fill(), 0.4f, 1e-4f);

    auto empty = std::make_shared<FakeGoal>();
    // A target of zero has no fraction to draw, so the text is left empty and the fill is 0.
    empty->Of = 0;
    Alert().Show(empty);
    EXPECT_EQ(Count(), "");
    EXPECT_EQ(Fill(), 0.0f);
}

TEST_F(HUDGoalProgressAlertTest, ATimedTitleCountsDownAndHidesWhenTheTimeIsUp) {
    m_goal->TitleText = "Collect 5 taxes within 30secs!";
    m_goal->Action = 1650;
    // The limit of 30 is what the alert looks for in the title: the text is cut before "30secs",
    // and the live time and the word "seconds" follow. 12.2 seconds left are rounded up to 13.
    m_goal->Y = 30;
    m_goal->Remaining = 12.2f;
    Alert().Show(m_goal);
    EXPECT_FALSE(Alert().m_title->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Alert().m_timerTitle->GetText(),
              "Collect 5 taxes within <color=\"#DB0B3CFF\">13</color> seconds");
    // No call closes the alert here; it notices the expired time in its next frame.
    m_goal->Remaining = 0.0f;
    m_scenario.RunFrames(1);
    EXPECT_FALSE(Alert().IsInUse());
}

TEST_F(HUDGoalProgressAlertTest, ATimedTitleWithoutItsMarkerIsShownWhole) {
    EXPECT_EQ(HUDGoalProgressAlert::TitleBeforeTimeLimit("Collect taxes quickly", 30),
              "Collect taxes quickly");
    // The cut falls right before the number, so the space ahead of it is kept for the live time to
    // follow.
    EXPECT_EQ(HUDGoalProgressAlert::TitleBeforeTimeLimit("Within 45secs", 45), "Within ");
    // These two values lie on either side of the upper end of the timed action types.
    EXPECT_TRUE(HUDGoalProgressAlert::IsTimed(1860));
    EXPECT_FALSE(HUDGoalProgressAlert::IsTimed(1870));
}

TEST_F(HUDGoalProgressAlertTest, ATruckRewardIsGreyedWhenNoSlotIsFree) {
    // Starts with all delivery slots free, so the first Show has somewhere to put a truck.
    SpawnerRewardDeliveries::Instance->ClearAll();
    m_goal->Truck = true;
    Alert().Show(m_goal);
    EXPECT_TRUE(Alert().m_rewardOther->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Alert().m_rewardCurrency->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Alert().m_rewardOtherDisabled->GetGameObject()->ActiveSelf());
    // Fills every slot. The alert is shown again afterwards, and that draws the greyed picture.
    for (int slot = 0; slot < SpawnerRewardDeliveries::kNumSlots; ++slot) {
        ASSERT_TRUE(SpawnerRewardDeliveries::Instance->Request(EntityType::DeliveryTruckReward1));
    }
    Alert().Show(m_goal);
    EXPECT_TRUE(Alert().m_rewardOtherDisabled->GetGameObject()->ActiveSelf());

    // Switching the same goal back to coins shows that the reward pictures are chosen anew on each
    // Show.
    m_goal->Truck = false;
    Alert().Show(m_goal);
    EXPECT_TRUE(Alert().m_rewardCurrency->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Alert().m_rewardCurrencyText->GetText(), "x250");
}

} // namespace
