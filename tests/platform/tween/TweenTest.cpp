/*
 * Tests single tweens and their manager without an engine: plain floats are animated and time is
 * advanced by hand. A test builds a tween through the fixture, steps the manager a number of
 * frames and compares the float with a value worked out from the linear ease. Covered are delays,
 * loops, playing backwards, restarting, killing, separate clocks and control of groups by target
 * or id. Tweens kill themselves on completion by default, so tests that replay one switch that off
 * first.
 */
#include "platform/math/Mathf.h"
#include "platform/tween/TweenManager.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Sixty steps make one second, so frame counts read as time: 30 frames are half of a one-second
// tween.
constexpr float kFrame = 1.0f / 60.0f;

// A manager stepped by hand and plain floats to animate.
class TweenTest : public ::testing::Test {
protected:
    // Both lambdas keep the address of value, so the float must outlive the last step of its
    // tween. The linear ease makes progress equal to the share of time passed. The tween is
    // returned by reference so that a test can chain further settings.
    FloatTween& Animate(float& value, float end, float duration) {
        float* v = &value;
        auto& tween = m_tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, end, duration);
        tween.SetEase(Ease::Linear);
        return tween;
    }

    void Frames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i) {
            // The scaled and the unscaled delta are the same here, so a tween's clock makes no
            // difference in tests that step this way.
            m_tweens.Step(delta, delta);
        }
    }

    TweenManager m_tweens;
};

TEST_F(TweenTest, ReachesItsEndOnTheLastFrameOfItsDurationAndIsKilled) {
    float value = 0.0f;
    int completions = 0;
    // The handle can outlive its tween: it turns false once the tween is killed, whereas a plain
    // reference would dangle.
    TweenHandle handle = Animate(value, 10.0f, 1.0f).OnComplete([&] { ++completions; });
    Frames(30);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Frames(29);
    EXPECT_EQ(completions, 0) << "frame 59 of 60";
    Frames(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle) << "auto-killed tweens are gone once complete";
    Frames(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenTheTweenStarts) {
    float value = 0.0f;
    Animate(value, 10.0f, 1.0f).SetDelay(0.5f);
    Frames(15);
    // Changed during the delay to show when the start is read: half way is then 4 + (10 - 4) / 2 =
    // 7, not 5.
    value = 4.0f;
    Frames(15);
    EXPECT_EQ(value, 4.0f) << "nothing written during the delay";
    Frames(30);
    EXPECT_NEAR(value, 7.0f, 1e-4f) << "half way from the value at the end of the delay";
}

TEST_F(TweenTest, LoopStyles) {
    struct Case {
        const char* Name;
        int Loops;
        LoopType Type;
        float After;
        float Expected;
        bool Playing;
        int StepsCompleted;
    };
    // After is in seconds, with one second per loop. At 1.25 the second loop is a quarter through:
    // restart gives 0.25, yoyo runs back and gives 0.75, incremental builds on the first loop and
    // gives 1.25. After 11 full yoyo loops the twelfth runs backwards, hence 0.75 again.
    const Case cases[] = {
        {"restart, second loop", 2, LoopType::Restart, 1.25f, 0.25f, true, 1},
        {"restart, done", 2, LoopType::Restart, 2.5f, 1.0f, false, 2},
        {"yoyo, coming back", 2, LoopType::Yoyo, 1.25f, 0.75f, true, 1},
        {"yoyo, done at the start", 2, LoopType::Yoyo, 2.5f, 0.0f, false, 2},
        {"yoyo, odd count ends at the end", 3, LoopType::Yoyo, 3.5f, 1.0f, false, 3},
        {"incremental, second loop", 2, LoopType::Incremental, 1.25f, 1.25f, true, 1},
        {"incremental, done", 2, LoopType::Incremental, 2.5f, 2.0f, false, 2},
        {"endless restart", -1, LoopType::Restart, 10.25f, 0.25f, true, 10},
        {"endless yoyo", -1, LoopType::Yoyo, 11.25f, 0.75f, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        float value = 0.0f;
        int steps = 0;
        TweenHandle handle =
            Animate(value, 1.0f, 1.0f).SetLoops(c.Loops, c.Type).OnStepComplete([&] { ++steps; });
        // Rounded rather than cut off, so a product a little below a whole number does not lose a
        // frame.
        Frames(static_cast<int>(std::lround(c.After * 60.0f)));
        EXPECT_NEAR(value, c.Expected, 1e-3f);
        EXPECT_EQ(handle.IsPlaying(), c.Playing);
        EXPECT_EQ(steps, c.StepsCompleted);
        // The endless tweens still hold the address of this round's value, which is about to go
        // out of scope. Without this the next round would step them.
        m_tweens.KillAll();
    }
}

TEST_F(TweenTest, PlaysBackwardsTowardAChangedEndAndRestartsFromWhereItStands) {
    float value = 0.0f;
    int forward = 0;
    int backward = 0;
    FloatTween& tween = Animate(value, 10.0f, 1.0f);
    tween.SetAutoKill(false).OnComplete([&] { ++forward; }).OnBackwardComplete([&] { ++backward; });
    TweenHandle handle = tween;
    Frames(60);
    ASSERT_EQ(forward, 1);
    ASSERT_TRUE(handle) << "kept for replay";

    // Without the second argument the start stays 0, so a quarter of the way back from 20 is 15.
    tween.ChangeEndValue(20.0f);
    tween.PlayBackwards();
    Frames(15);
    EXPECT_NEAR(value, 15.0f, 1e-3f) << "three quarters of the way to the new end";
    Frames(45);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(backward, 1);
    EXPECT_FALSE(tween.IsPlaying());
    Frames(10);
    EXPECT_EQ(backward, 1);

    value = 4.0f;
    // With true the start is taken from the current value, so the tween runs from 4 to 8 and is at
    // 6 half way.
    tween.ChangeEndValue(8.0f, true);
    tween.Restart(false);
    EXPECT_EQ(value, 4.0f);
    Frames(30);
    EXPECT_NEAR(value, 6.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(forward, 2);
}

TEST_F(TweenTest, ACurveReplacesTheEaseAtRunTime) {
    float value = 0.0f;
    auto& tween = Animate(value, 10.0f, 1.0f);
    tween.SetEase(
        AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}));
    Frames(30);
    EXPECT_NEAR(value, 10.0f, 1e-3f) << "the curve reaches the end at half time";
    // Changing the ease keeps the elapsed time: after 36 of 60 frames the linear value is 6,
    // although the curve had already reached 10.
    tween.SetEase(Ease::Linear);
    Frames(6);
    EXPECT_NEAR(value, 6.0f, 1e-3f);
}

TEST_F(TweenTest, RewindRestartSmoothRewindAndComplete) {
    float value = 0.0f;
    int rewinds = 0;
    int backward = 0;
    auto& tween = Animate(value, 1.0f, 1.0f).SetLoops(3, LoopType::Restart).SetAutoKill(false).SetDelay(0.5f);
    tween.OnRewind([&] { ++rewinds; }).OnBackwardComplete([&] { ++backward; });
    // 30 frames of delay, then 135 frames or 2.25 loops, which leaves the third loop at 0.25.
    Frames(30 + 135);
    EXPECT_NEAR(value, 0.25f, 1e-3f) << "2.25 s into three loops";

    tween.SmoothRewind();
    // Playing back the 0.25 of the current loop takes 15 frames; the two finished loops are not
    // replayed.
    Frames(15);
    EXPECT_NEAR(value, 0.0f, 1e-3f) << "only the current loop is played back";
    EXPECT_EQ(backward, 1);

    // True waits for the delay again: of the 60 frames that follow, 30 pass in the delay and 30
    // bring the value to 0.5.
    tween.Restart(true);
    Frames(29);
    EXPECT_EQ(value, 0.0f) << "restart waits its delay again";
    Frames(31);
    EXPECT_NEAR(value, 0.5f, 1e-3f);

    tween.Rewind();
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    // The smooth rewind and the restart before this did not raise the rewind callback; the direct
    // rewind did.
    EXPECT_EQ(rewinds, 1);
    tween.Restart(false);
    Frames(6);
    EXPECT_NEAR(value, 0.1f, 1e-3f) << "restart without the delay";

    // Skips all remaining loops at once. Restart loops finish at the end value, so the result is
    // 1.
    tween.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    float a = 0.0f;
    float b = 0.0f;
    int completions = 0;
    TweenHandle first = Animate(a, 5.0f, 1.0f).OnComplete([&] { ++completions; });
    TweenHandle second = Animate(b, 5.0f, 1.0f).OnComplete([&] { ++completions; });
    Frames(12);
    // After 12 frames both stand at 1. Killing with true first moves the value to its end and
    // reports completion; with false it stays where it is.
    first.Kill(true);
    second.Kill(false);
    EXPECT_EQ(a, 5.0f);
    EXPECT_NEAR(b, 1.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
    Frames(1);
    EXPECT_EQ(m_tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationEndsOnItsFirstStep) {
    float value = 0.0f;
    int completions = 0;
    Animate(value, 3.0f, 0.0f).OnComplete([&] { ++completions; });
    // The tween waits for its first step even with no duration, then goes straight to the end and
    // completes once.
    Frames(1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DurationsWithAndWithoutLoops) {
    float value = 0.0f;
    // Three loops of 1.5 seconds make 4.5. Passing false asks for a single loop, and endless loops
    // have an infinite total.
    EXPECT_EQ(Animate(value, 1.0f, 1.5f).SetLoops(3).Duration(), 4.5f);
    EXPECT_EQ(Animate(value, 1.0f, 1.5f).SetLoops(3).Duration(false), 1.5f);
    EXPECT_EQ(Animate(value, 1.0f, 1.5f).SetLoops(-1).Duration(), Mathf::Infinity);
}

TEST_F(TweenTest, EachTweenRunsOnItsOwnClock) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Animate(scaled, 1.0f, 1.0f);
    Animate(unscaled, 1.0f, 1.0f).SetClock(TweenClock::Unscaled);
    for (int i = 0; i < 30; ++i) {
        // Scaled time stands still while real time advances, as with a time scale of 0.
        m_tweens.Step(0.0f, kFrame);
    }
    EXPECT_EQ(scaled, 0.0f) << "a time scale of 0 freezes scaled tweens";
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsGoneDiesWithoutTouchingIt) {
    float value = 0.0f;
    bool alive = true;
    int kills = 0;
    Animate(value, 1.0f, 1.0f).SetTarget(TweenTarget(&value, [&] { return alive; })).OnKill([&] { ++kills; });
    Frames(6);
    // The next step finds the target gone and kills the tween before writing, so the value stays
    // at what six frames produced.
    alive = false;
    const float before = value;
    Frames(6);
    EXPECT_EQ(value, before);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(m_tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, GroupControlByTargetAndById) {
    // Only the addresses of these objects matter: they serve as targets to group by, while the
    // animated floats are separate.
    struct Body {
        float x = 0.0f;
    } left, right;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Animate(a, 1.0f, 1.0f).SetId("Jump").SetTarget(TweenTarget(&left));
    Animate(b, 1.0f, 1.0f).SetId("Jump").SetTarget(TweenTarget(&right));
    // The shake is complete after 60 frames. Without auto-kill off it would be gone before the
    // rewind below, which expects to find two tweens.
    Animate(c, 1.0f, 1.0f).SetId("Shake").SetTarget(TweenTarget(&right)).SetAutoKill(false);

    EXPECT_EQ(m_tweens.Pause("Jump"), 2);
    Frames(30);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    EXPECT_TRUE(m_tweens.IsTweening(right));
    // With true only playing tweens count. The right target still has its shake, while the single
    // tween on the left is paused.
    EXPECT_TRUE(m_tweens.IsTweening(right, true)) << "its shake still plays";
    EXPECT_FALSE(m_tweens.IsTweening(left, true));

    EXPECT_EQ(m_tweens.Play(&left), 1);
    Frames(30);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 0.0f);

    EXPECT_EQ(m_tweens.Rewind(right), 2);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(m_tweens.Restart(std::string("Shake")), 1);
    Frames(6);
    EXPECT_NEAR(c, 0.1f, 1e-4f);

    // Takes the paused jump and the shake on the right, which leaves the left jump as the one
    // match for its id.
    EXPECT_EQ(m_tweens.Kill(right), 2);
    EXPECT_FALSE(m_tweens.IsTweening(right));
    EXPECT_EQ(m_tweens.Find("Jump").size(), 1u);
    EXPECT_EQ(m_tweens.Kill("Nothing"), 0);
}

} // namespace
} // namespace platform
