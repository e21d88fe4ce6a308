/*
 * Tests a timer whose output follows a pause, attack, sustain and release envelope, and a
 * stateless easing function of the same shape. The timer tests advance it in fixed steps and
 * compare its outputs, and often a log of its callbacks tagged with the tick in which they ran.
 * Most durations and steps are exact binary fractions, which is why floats can be compared for
 * equality.
 */
#include "core/PasrTimer.h"

#include "core/PasrEasing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records every callback with the number of the tick it ran in, so tests can check order and timing.
struct CallbackLog {
    // The handlers capture this, so the log must stay at its address and must not be destroyed
    // while the timer can still tick.
    explicit CallbackLog(PasrTimer& timer) {
        timer.MidLoopCallback.Subscribe([this] { Events.push_back("mid@" + Now()); });
        timer.EndLoopCallback.Subscribe([this] { Events.push_back("end@" + Now()); });
        timer.CustomCallback.Subscribe([this] { Events.push_back("custom@" + Now()); });
    }

    std::string Now() const { return std::to_string(Tick); }

    std::vector<std::string> Events;
    // Advanced by the test, not by the timer, and always before the tick it should label.
    int Tick = 0;
};

// Raises the tick number first, so events of the first step are tagged 1.
std::vector<float> TickTimes(PasrTimer& timer, CallbackLog& log, float delta, int ticks) {
    std::vector<float> outputs;
    for (int i = 0; i < ticks; ++i) {
        ++log.Tick;
        outputs.push_back(timer.Tick(delta));
    }
    return outputs;
}

TEST(PasrTimerTest, DefaultTimerIsStoppedAndSilent) {
    PasrTimer timer;
    EXPECT_TRUE(timer.IsStopped());
    EXPECT_EQ(timer.Output(), 0.0f);
    EXPECT_EQ(timer.TotalTime(), 0.0f);
    EXPECT_EQ(timer.Progress(), 0.0f);
    EXPECT_EQ(timer.Tick(1.0f), 0.0f);
}

// The loop lasts 3 seconds. At 0.5 per tick the attack peaks in tick 2, where the mid callback
// runs, and the loop ends in tick 6. Tick 7 returns 0 and adds no events, because the timer has
// stopped.
TEST(PasrTimerTest, PlayOnceRunsTheEnvelopeAndStopsAfterOneLoop) {
    PasrTimer timer(0.0f, 1.0f, 1.0f, 1.0f);
    CallbackLog log(timer);
    timer.PlayOnce();
    EXPECT_FALSE(timer.IsStopped());

    const std::vector<float> outputs = TickTimes(timer, log, 0.5f, 7);
    EXPECT_EQ(outputs, (std::vector<float>{0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f}));
    // The default custom time -1 fires in the first tick of the loop and again in the stopping tick.
    EXPECT_EQ(log.Events, (std::vector<std::string>{"custom@1", "mid@2", "end@6", "custom@6"}));
    EXPECT_TRUE(timer.IsStopped());
    EXPECT_EQ(timer.Progress(), 1.0f);
}

TEST(PasrTimerTest, StageBoundariesAndOutputs) {
    struct Case {
        float Pause, Attack, Sustain, Release, Delta;
        std::vector<float> Outputs;
    };
    const std::vector<Case> cases = {
        // Pause holds 0, including its exact end.
        {1.0f, 1.0f, 0.0f, 1.0f, 0.5f, {0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f}},
        // Zero-length attack and release jump straight to 1 and back.
        {0.0f, 0.0f, 1.0f, 0.0f, 0.25f, {1.0f, 1.0f, 1.0f, 0.0f}},
        // Overshooting the whole loop in one tick stops at once.
        {0.0f, 1.0f, 1.0f, 1.0f, 5.0f, {0.0f}},
        // An envelope of no length gives 0 and never divides by zero.
        {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, {0.0f, 0.0f}},
    };
    // Ticks once per expected output. In the first row the time runs 0.5, 1.0, 1.5, 2.0, 2.5, 3.0:
    // the pause ends at 1, the peak is at 2 and the loop closes at 3.
    for (const auto& c : cases) {
        PasrTimer timer(c.Pause, c.Attack, c.Sustain, c.Release);
        timer.PlayOnce();
        std::vector<float> outputs;
        for (size_t i = 0; i < c.Outputs.size(); ++i) {
            outputs.push_back(timer.Tick(c.Delta));
        }
        EXPECT_EQ(outputs, c.Outputs) << c.Pause << " " << c.Attack << " " << c.Sustain << " " << c.Release;
    }
}

TEST(PasrTimerTest, LoopingCarriesOvershootAndStartsEachLoopAtZeroAfterRelease) {
    PasrTimer timer(0.0f, 1.0f, 0.0f, 1.0f);
    CallbackLog log(timer);
    timer.PlayLooped();
    const std::vector<float> outputs = TickTimes(timer, log, 0.75f, 6);
    // t = 0.75, 1.5, 2.25 -> 0.25 (new loop straight after release: 0), 1.0, 1.75, 2.5 -> 0.5 (new loop).
    EXPECT_EQ(outputs, (std::vector<float>{0.75f, 0.5f, 0.0f, 1.0f, 0.25f, 0.0f}));
    // The tick that wraps also counts as the first of the new loop, so the end callback comes
    // first and the custom one, due at once with time -1, follows in the same tick.
    EXPECT_EQ(log.Events, (std::vector<std::string>{"custom@1", "mid@2", "end@3", "custom@3", "mid@4",
                                                    "end@6", "custom@6"}));
    EXPECT_FALSE(timer.IsStopped());
}

TEST(PasrTimerTest, JumpFromPausePastSustainRunsMidLoopAndLandsInRelease) {
    // The custom time 10 lies beyond the 5-second loop, so that callback stays silent.
    PasrTimer timer(1.0f, 1.0f, 1.0f, 2.0f, 0.0f, 10.0f);
    CallbackLog log(timer);
    timer.PlayOnce();
    EXPECT_EQ(timer.Tick(0.5f), 0.0f);
    ++log.Tick;
    // Time reaches 3.5, which is 0.5 into the 2-second release: 1 - 0.5 / 2 = 0.75. The skipped
    // attack and sustain must still trigger the mid callback. The log counter was raised only
    // once, hence mid@1 for the second tick.
    EXPECT_EQ(timer.Tick(3.0f), 0.75f);
    EXPECT_EQ(log.Events, (std::vector<std::string>{"mid@1"}));
}

TEST(PasrTimerTest, CustomCallbackFiresOncePerLoopAtItsTime) {
    // With steps of 0.5 the time 1.2 is first passed at 1.5, in tick 3. The loop wraps in tick 6,
    // so the next call comes in tick 9.
    PasrTimer timer(0.0f, 1.0f, 1.0f, 1.0f, 7.5f, 1.2f);
    CallbackLog log(timer);
    timer.PlayLooped();
    TickTimes(timer, log, 0.5f, 9);
    EXPECT_EQ(log.Events, (std::vector<std::string>{"mid@2", "custom@3", "end@6", "mid@8", "custom@9"}));
    EXPECT_EQ(timer.CustomValue(), 7.5f);
}

TEST(PasrTimerTest, SettingsForTheNextLoopApplyAtItsEndBeforeTheEndCallback) {
    PasrTimer timer(0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    float totalSeenAtEnd = 0.0f;
    float customSeenAtEnd = 0.0f;
    // Reads the timer from inside the callback, since the new settings must already be visible to
    // handlers there.
    timer.EndLoopCallback.Subscribe([&] {
        totalSeenAtEnd = timer.TotalTime();
        customSeenAtEnd = timer.CustomValue();
    });
    timer.PlayLooped();
    EXPECT_EQ(timer.Tick(0.5f), 0.5f);
    // Only queued: the next tick reaches 1.5 and still follows the old 2-second envelope, giving
    // 0.5 in its release.
    timer.InitAtNextLoop(0.0f, 4.0f, 0.0f, 4.0f, 2.0f);
    EXPECT_EQ(timer.Tick(1.0f), 0.5f);
    EXPECT_EQ(timer.TotalTime(), 2.0f);
    EXPECT_EQ(timer.CustomValue(), 1.0f);

    // Loop ends at 2.0; 0.5 carries into the new 8-second loop, whose attack lasts 4.
    EXPECT_EQ(timer.Tick(1.0f), 0.0f);
    EXPECT_EQ(totalSeenAtEnd, 8.0f);
    EXPECT_EQ(customSeenAtEnd, 2.0f);
    // The carried 0.5 plus 1.5 is 2.0, halfway through the 4-second attack.
    EXPECT_EQ(timer.Tick(1.5f), 0.5f);
}

TEST(PasrTimerTest, StopVariantsAndInit) {
    PasrTimer timer(0.0f, 2.0f, 0.0f, 2.0f);
    timer.PlayLooped();
    timer.Tick(1.0f);
    timer.Stop();
    EXPECT_TRUE(timer.IsStopped());
    EXPECT_EQ(timer.Output(), 0.5f);
    // Stop freezes the output at 0.5, and ticking while stopped does not move it.
    EXPECT_EQ(timer.Tick(1.0f), 0.5f);

    timer.PlayLooped();
    timer.Tick(1.0f);
    timer.StopAndReset();
    EXPECT_EQ(timer.Output(), 0.0f);

    timer.PlayLooped();
    // At 3.0 the release is half done. After the stop request the loop still plays on, giving 0.25
    // at 3.5, and stops when it passes 4.0.
    timer.Tick(3.0f);
    timer.StopAtNextLoop();
    EXPECT_EQ(timer.Tick(0.5f), 0.25f);
    EXPECT_EQ(timer.Tick(1.0f), 0.0f);
    EXPECT_TRUE(timer.IsStopped());

    timer.PlayLooped();
    timer.Tick(1.0f);
    timer.InitAtNextLoop(1.0f, 1.0f, 1.0f, 1.0f);
    // The last argument is the custom value; the total of 3 comes from the stages 0 + 1 + 1 + 1.
    timer.Init(0.0f, 1.0f, 1.0f, 1.0f, 3.0f);
    EXPECT_TRUE(timer.IsStopped());
    EXPECT_EQ(timer.Output(), 0.0f);
    EXPECT_EQ(timer.TotalTime(), 3.0f);
    // Init dropped the waiting settings: a full loop keeps the new envelope.
    timer.PlayLooped();
    // Ends a full loop, the point where queued settings would apply. Had they survived, the total
    // would now be 4.
    timer.Tick(3.0f);
    EXPECT_EQ(timer.TotalTime(), 3.0f);
}

TEST(PasrTimerTest, HandlersRunInTheOrderAddedAndCanBeRemoved) {
    // The loop is 1 second long, so each tick of 1.0 ends it once and runs the handlers.
    PasrTimer timer(0.0f, 1.0f, 0.0f, 0.0f);
    std::vector<int> calls;
    timer.EndLoopCallback.Subscribe([&] { calls.push_back(1); });
    // The returned token is needed to remove this handler; the other two keep their order
    // afterwards.
    const auto second = timer.EndLoopCallback.Subscribe([&] { calls.push_back(2); });
    timer.EndLoopCallback.Subscribe([&] { calls.push_back(3); });
    timer.PlayLooped();
    timer.Tick(1.0f);
    timer.EndLoopCallback.Unsubscribe(second);
    timer.Tick(1.0f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
}

// Values past the total wrap around: 8 acts as 2, and 11.5 acts as 5.5, which is 1.5 into the
// release, so 1 - 1.5 / 2 = 0.25. Negative values do not wrap: -1 gives 0, whereas 5 gives 0.5.
TEST(PasrEasingTest, GetValueFollowsTheRepeatingEnvelope) {
    struct Case {
        float Value;
        float Expected;
    };
    // Pause 1, attack 2, sustain 1, release 2: total 6.
    const std::vector<Case> cases = {
        {0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.5f}, {3.0f, 1.0f},   {4.0f, 1.0f},
        {5.0f, 0.5f}, {6.0f, 0.0f}, {8.0f, 0.5f}, {11.5f, 0.25f}, {-1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasrEasing::GetValue(c.Value, 1.0f, 2.0f, 1.0f, 2.0f), c.Expected) << c.Value;
    }
    // A total length of zero yields 0, while an envelope made only of sustain yields 1.
    EXPECT_EQ(PasrEasing::GetValue(3.0f, 0.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(PasrEasing::GetValue(0.5f, 0.0f, 0.0f, 1.0f, 0.0f), 1.0f);
}

} // namespace
