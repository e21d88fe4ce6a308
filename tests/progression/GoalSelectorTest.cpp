/*
 * Checks which goal the selector hands out next for a slot. Goals are grouped into levels and
 * buckets, and a flag per goal of the current bucket records what has been handed out or skipped.
 * Each draw looks at the other slots to avoid their goals and groups, moves to another bucket when
 * the current one has nothing suitable, and accepts a duplicate only as a last resort. The tests
 * read the selector's fields and the captured log as well as the returned ids.
 */
#include "progression/GoalSelector.h"

#include "GoalTestScene.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

namespace {

using goal_test::BuildDatabase;
using goal_test::GoalSpec;

// Selection depends on the group alone, so the two script fields stay empty; the name appears as
// the title in the log.
GoalSpec G(const std::string& name, GoalGroup group = GoalGroup::None) {
    return GoalSpec{name, {}, {}, group};
}

class GoalSelectorTest : public testing::Test {
protected:
    void SetUp() override {
        // Several tests provoke errors on purpose. The setting is shared by the whole program, so
        // TearDown turns the console on again.
        platform::Log::SetConsoleEnabled(false);
        // A fixed seed makes the random draws the same in every run.
        platform::Random::InitState(1234);
        // Goals a and b share a group so that holding one blocks the other. Level 1 has buckets of
        // three and two goals, which lets the tests see a bucket change and a changed flag count.
        BuildDatabase({
            {"Level 0", {{"Tutorial", {G("t0"), G("t1"), G("t2")}}}},
            {"Level 1",
             {{"B0",
               {G("a", GoalGroup::CollectTax), G("b", GoalGroup::CollectTax), G("c", GoalGroup::BuildItem)}},
              {"B1", {G("d"), G("e")}}}},
            {"Level 2", {{"B0", {G("f", GoalGroup::CollectTax)}}}},
        });
        m_log.Clear();
    }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    // Slot `slot` holds the goal.
    void Hold(int slot, GoalId id) {
        // The slot must be 0 to 2, the size of the array. State and id are set together; switching
        // only the state to Off later is enough to free the goal.
        m_slots[static_cast<size_t>(slot)].m_state = GoalState::InProgress;
        m_slots[static_cast<size_t>(slot)].m_activeGoalId = id;
    }

    platform::Engine m_engine;
    platform::LogCapture m_log;
    std::array<GoalSlot, 3> m_slots{GoalSlot(2, 720), GoalSlot(2, 720), GoalSlot(2, 720)};
    GoalSelector m_selector;
};

TEST_F(GoalSelectorTest, TheTutorialHandsOutItsGoalsInOrder) {
    m_selector.Init(0, 0);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(m_selector.GetNextGoalId(0, m_slots), (GoalId{0, 0, index}));
    }
    EXPECT_TRUE(m_selector.IsCurrentBucketFinished());
}

TEST_F(GoalSelectorTest, HigherLevelsDrawFromARandomIndexAndEveryGoalOfABucketBeforeTheNextBucket) {
    m_selector.Init(1, 0);
    std::vector<GoalId> drawn;
    for (int i = 0; i < 5; ++i) {
        drawn.push_back(m_selector.GetNextGoalId(0, m_slots));
    }
    // The start index is random, so the indices are sorted and compared as a set: each of the
    // three goals must come up exactly once before bucket 1 is used.
    std::vector<int> firstBucket;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(drawn[static_cast<size_t>(i)].Bucket, 0);
        firstBucket.push_back(drawn[static_cast<size_t>(i)].Index);
    }
    std::sort(firstBucket.begin(), firstBucket.end());
    EXPECT_EQ(firstBucket, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(drawn[3].Bucket, 1);
    EXPECT_EQ(drawn[4].Bucket, 1);
    EXPECT_TRUE(m_log.Contains("switching to goal bucket 1 (game level 1)"));

    // The same seed as in SetUp, so a new selector repeats the first draw.
    platform::Random::InitState(1234);
    GoalSelector again;
    again.Init(1, 0);
    EXPECT_EQ(again.GetNextGoalId(0, m_slots), drawn[0]) << "the same seed draws the same goal";
}

TEST_F(GoalSelectorTest, AvoidsTheIdsAndGroupsOfTheOtherSlots) {
    Hold(1, {1, 0, 0}); // a, CollectTax
    m_selector.Init(1, 0);
    EXPECT_EQ(m_selector.GetNextGoalId(0, m_slots), (GoalId{1, 0, 2}))
        << "b shares a's group, so only c is left";
    // Only the held goal's own id is listed; b is kept out through the group list.
    EXPECT_EQ(m_selector.m_excludeGoalIds, (std::vector<GoalId>{GoalId{1, 0, 0}}));
    EXPECT_EQ(m_selector.m_excludeGoalGroups, std::vector<GoalGroup>{GoalGroup::CollectTax});
    EXPECT_TRUE(
        m_log.Contains("GetNextGoalId() -> existing goals:\nslot 1: GoalId=(1, 0, 0) Group=[CollectTax] "
                       "Title=[a]\n(1)"));
    EXPECT_TRUE(m_log.Contains("new goal:\nslot 0: GoalId=(1, 0, 2) Group=[BuildItem] Title=[c]"));
}

TEST_F(GoalSelectorTest, AGoalSkippedAsADuplicateStaysHandedOutUntilItsBucketStartsAfresh) {
    Hold(1, {0, 0, 0});
    m_selector.Init(0, 0);
    // Goals t0 and t1 both have the group None, yet t1 is accepted: None does not count as a
    // shared group.
    EXPECT_EQ(m_selector.GetNextGoalId(2, m_slots), (GoalId{0, 0, 1}));
    EXPECT_TRUE(
        m_log.Contains("skipping goal to avoid duplicate goals: GoalId=(0, 0, 0) Group=[None] Title=[t0]"));
    // Frees t0 in the slots, but its flag was set when it was skipped. The next draw therefore
    // gives t2, and only when all three flags are set does the bucket restart at t0.
    m_slots[1].m_state = GoalState::Off;
    EXPECT_EQ(m_selector.GetNextGoalId(2, m_slots), (GoalId{0, 0, 2})) << "t0 is not offered again";
    EXPECT_EQ(m_selector.GetNextGoalId(2, m_slots), (GoalId{0, 0, 0})) << "the bucket starts afresh";
}

TEST_F(GoalSelectorTest, ASlotsOwnGoalIsNotExcluded) {
    Hold(0, {1, 0, 0});
    // Saved flags that leave only index 0 open, the very goal slot 0 holds. Drawing for slot 0
    // must still return it.
    const std::vector<bool> used{false, true, true};
    m_selector.Init(1, 0, &used);
    EXPECT_EQ(m_selector.GetNextGoalId(0, m_slots), (GoalId{1, 0, 0}));
}

// Level 2 has one bucket of one goal that another slot runs: every bucket is tried once, then the draw
// starts the bucket afresh and takes its goal whatever it duplicates.
TEST_F(GoalSelectorTest, WhenNothingAvoidsTheOtherSlotsTheDrawFallsBackToADuplicate) {
    Hold(2, {2, 0, 0});
    m_selector.Init(2, 0);
    EXPECT_EQ(m_selector.GetNextGoalId(0, m_slots), (GoalId{2, 0, 0}));
    // The duplicate is returned and the error is logged as well, so the fallback leaves a trace.
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error,
                               "unable to select next goal while avoiding duplicate goals"));
}

TEST_F(GoalSelectorTest, WithNoGoalToDrawTheSelectorAnswersNoGoal) {
    GoalSelector unset;
    EXPECT_EQ(unset.GetNextGoalIndex(), -1) << "no flags: nothing to draw from";
    EXPECT_EQ(unset.GetNextGoalId(0, m_slots), GoalId::None());
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "no goal left to hand out at level -1"));

    const std::vector<bool> spent{true, true, true};
    // GetNextGoalIndex looks only at the current flags. With all three set it answers -1 and does
    // not move to another bucket.
    m_selector.Init(1, 0, &spent);
    EXPECT_EQ(m_selector.GetNextGoalIndex(), -1);
}

// Level 1 has two buckets, so -1 wraps to 1 and 3 wraps to 1 as well. Saved flags are fitted to
// the bucket's goal count: four are cut to the first two, and a single one is padded with false to
// three.
TEST_F(GoalSelectorTest, InitWrapsTheBucketAndKeepsWhatFitsOfSavedFlags) {
    m_log.Clear();
    m_selector.Init(1, -1);
    EXPECT_EQ(m_selector.m_currentBucket, 1);
    EXPECT_EQ(m_log.Messages(), std::vector<std::string>{"setting goal level 1"});

    const std::vector<bool> longer{true, false, true, true};
    m_selector.Init(1, 3, &longer);
    EXPECT_EQ(m_selector.m_currentBucket, 1);
    EXPECT_EQ(m_selector.m_usedGoals, (std::vector<bool>{true, false}));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Warning,
                               "GoalSelector.Init(level 1, bucket 1) - goal count has changed from 4 to 2"));

    const std::vector<bool> shorter{true};
    m_selector.Init(1, 0, &shorter);
    EXPECT_EQ(m_selector.m_usedGoals, (std::vector<bool>{true, false, false}));
}

TEST_F(GoalSelectorTest, ALevelWithoutGoalsLeavesTheSelectorWhereItWas) {
    m_selector.Init(1, 1);
    // The level is rejected before anything is changed, so bucket 1 of level 1 and its two flags
    // remain.
    m_selector.Init(7, 0);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "no goals for level 7"));
    EXPECT_EQ(m_selector.m_currentLevel, 1);
    EXPECT_EQ(m_selector.m_currentBucket, 1);
    EXPECT_EQ(m_selector.m_usedGoals.size(), 2u);
}

TEST_F(GoalSelectorTest, ACloneCopiesLevelBucketAndFlagsButNoExclusions) {
    Hold(1, {1, 0, 0});
    m_selector.Init(1, 0);
    // This draw sets flags and fills the exclusion lists, so the copy has something to take over
    // and something to leave behind.
    m_selector.GetNextGoalId(0, m_slots);
    const GoalSelector copy = GoalSelector::Clone(m_selector);
    EXPECT_EQ(copy.m_currentLevel, 1);
    EXPECT_EQ(copy.m_usedGoals, m_selector.m_usedGoals);
    EXPECT_TRUE(copy.m_excludeGoalIds.empty());
}

} // namespace
