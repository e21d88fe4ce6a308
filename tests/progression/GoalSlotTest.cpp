/*
 * Checks how a slot limits goal starts to a fixed number per time window. The slot keeps one time
 * per permitted start, a new start overwrites the oldest, and the wait is the oldest time plus the
 * window minus now, never below zero. The clock is passed in as a number, so no engine is needed.
 */
#include "progression/GoalSlot.h"

#include <gtest/gtest.h>

namespace {

TEST(GoalSlotTest, ANewSlotIsLockedEmptyAndMayStartAGoalAtOnce) {
    const GoalSlot slot(2, 720);
    EXPECT_EQ(slot.m_windowSeconds, 43200);
    // An unused entry lies one whole window before zero: -43200 + 43200 = 0, so nothing is left to
    // wait for at time 0.
    EXPECT_EQ(slot.m_startTimes, (std::vector<double>{-43200.0, -43200.0}));
    EXPECT_TRUE(slot.IsLocked());
    EXPECT_FALSE(slot.IsGoalActive());
    EXPECT_EQ(slot.m_activeGoalId, GoalId::None());
    EXPECT_EQ(slot.GetSecsUntilNextGoal(0.0), 0.0f);
}

// Two goals per 720 minutes: with starts at 100 and 200 the next may start at 100 + 43200, replacing 100,
// and the one after waits for 200 + 43200.
TEST(GoalSlotTest, TheRateLimitWindowFreesOneStartAtATime) {
    GoalSlot slot(2, 720);
    slot.SetStartTime(100.0);
    slot.SetStartTime(200.0);
    struct Check {
        double Now;
        float Wait;
    };
    for (const Check& c :
         {Check{300.0, 43000.0f}, Check{43299.0, 1.0f}, Check{43300.0, 0.0f}, Check{90000.0, 0.0f}}) {
        SCOPED_TRACE(c.Now);
        EXPECT_EQ(slot.GetSecsUntilNextGoal(c.Now), c.Wait);
    }
    slot.SetStartTime(43300.0);
    EXPECT_EQ(slot.m_startTimes, (std::vector<double>{43300.0, 200.0}));
    EXPECT_EQ(slot.GetSecsUntilNextGoal(43300.0), 100.0f);
    EXPECT_EQ(slot.GetSecsUntilNextGoal(43400.0), 0.0f);
}

TEST(GoalSlotTest, SkippingTheWaitFreesTheOldestStartWhichTheNextStartReplaces) {
    GoalSlot slot(2, 720);
    slot.SetStartTime(500.0);
    slot.SetStartTime(400.0);
    // Oldest means the smallest time, not the first one stored: 400 was set last but is the one to
    // go next.
    EXPECT_EQ(slot.IndexOfOldestStartTime(), 1);
    slot.AllowNextGoalNow();
    EXPECT_EQ(slot.GetSecsUntilNextGoal(600.0), 0.0f);
    slot.SetStartTime(600.0);
    EXPECT_EQ(slot.m_startTimes, (std::vector<double>{500.0, 600.0}));
    slot.ClearStartTimes();
    EXPECT_EQ(slot.m_startTimes, (std::vector<double>{-43200.0, -43200.0}));
}

TEST(GoalSlotTest, OfEqualOldestStartsTheFirstIsReplaced) {
    GoalSlot slot(3, 10);
    slot.SetStartTime(5.0);
    EXPECT_EQ(slot.m_startTimes, (std::vector<double>{5.0, -600.0, -600.0}));
}

TEST(GoalSlotTest, RestoredStartTimesAreCopiedAsFarAsTheyFitAndNeverLieInTheFuture) {
    GoalSlot slot(2, 720);
    const std::vector<double> saved{1000.0, 1e12, 77.0};
    // Only two entries fit, so 77 is dropped, and 1e12 is cut to the current 5000. The wait then
    // runs from 1000: 1000 + 43200 - 5000 = 39200.
    slot.CopyStartTimesFrom(saved, 5000.0);
    EXPECT_EQ(slot.m_startTimes, (std::vector<double>{1000.0, 5000.0}));
    EXPECT_EQ(slot.GetSecsUntilNextGoal(5000.0), 39200.0f);

    GoalSlot partial(2, 720);
    const std::vector<double> one{50.0};
    partial.CopyStartTimesFrom(one, 100.0);
    EXPECT_EQ(partial.m_startTimes, (std::vector<double>{50.0, -43200.0}));
}

TEST(GoalSlotTest, ASlotWithoutALimitNeverWaits) {
    GoalSlot slot(0, 720);
    // With a limit of 0 there is no entry to overwrite, so the start leaves no trace.
    slot.SetStartTime(10.0);
    EXPECT_EQ(slot.GetSecsUntilNextGoal(10.0), 0.0f);
    EXPECT_EQ(slot.IndexOfOldestStartTime(), -1);
}

} // namespace
