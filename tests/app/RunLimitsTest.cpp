/*
 * Drives RunLimits frame by frame with made-up clock readings, so no real time passes. AfterFrame
 * takes whether the city is entered and the elapsed seconds, and answers continue, quit or timed
 * out. Without a slot the frame count starts at once; with one it waits for the entry.
 */
#include "app/RunLimits.h"

#include <gtest/gtest.h>

namespace {

using Verdict = RunLimits::Verdict;

// The time-out is fixed at 10 seconds, which the clock values in the tests are chosen around.
Options With(std::optional<int64_t> frames, std::optional<int> slot) {
    Options options;
    options.Frames = frames;
    options.Slot = slot;
    options.SlotTimeout = 10.0;
    return options;
}

TEST(RunLimits, FramesCountFromTheStartWithoutASlot) {
    RunLimits limits(With(3, std::nullopt));
    EXPECT_FALSE(limits.IsWaitingForEntry());
    EXPECT_EQ(limits.AfterFrame(false, 100.0), Verdict::Continue) << "no time-out without --slot";
    EXPECT_EQ(limits.AfterFrame(false, 200.0), Verdict::Continue);
    EXPECT_EQ(limits.AfterFrame(false, 300.0), Verdict::Quit);
}

TEST(RunLimits, FramesCountFromTheFrameTheCityWasEntered) {
    RunLimits limits(With(2, 1));
    // Far more frames than the limit of 2 pass before the entry and none of them count; 9.0 stays
    // below the time-out.
    for (int frame = 0; frame < 500; ++frame)
        ASSERT_EQ(limits.AfterFrame(false, 9.0), Verdict::Continue);
    EXPECT_TRUE(limits.IsWaitingForEntry());
    // The entry frame itself is not counted: with a limit of 2, the second frame after it quits.
    EXPECT_EQ(limits.AfterFrame(true, 9.5), Verdict::Continue) << "the entry frame";
    EXPECT_FALSE(limits.IsWaitingForEntry());
    EXPECT_EQ(limits.AfterFrame(true, 50.0), Verdict::Continue) << "the time-out is over once entered";
    EXPECT_EQ(limits.AfterFrame(true, 50.1), Verdict::Quit);
}

TEST(RunLimits, ZeroFramesQuitAtTheEntry) {
    RunLimits limits(With(0, 1));
    EXPECT_EQ(limits.AfterFrame(false, 1.0), Verdict::Continue);
    EXPECT_EQ(limits.AfterFrame(true, 2.0), Verdict::Quit);
}

TEST(RunLimits, AnEntryThatDoesNotHappenInTimeFailsWithOrWithoutFrames) {
    for (const std::optional<int64_t> frames : {std::optional<int64_t>(600), std::optional<int64_t>()}) {
        RunLimits limits(With(frames, 2));
        EXPECT_EQ(limits.AfterFrame(false, 9.99), Verdict::Continue);
        // The limit is inclusive: 9.99 still waits, exactly 10.0 fails.
        EXPECT_EQ(limits.AfterFrame(false, 10.0), Verdict::TimedOut);
    }
}

TEST(RunLimits, AnEnteredRunWithoutFramesRunsOn) {
    RunLimits limits(With(std::nullopt, 3));
    EXPECT_EQ(limits.AfterFrame(true, 1.0), Verdict::Continue);
    EXPECT_EQ(limits.AfterFrame(true, 1000.0), Verdict::Continue);
}

} // namespace
