/*
 * Drives TouchInput with scripted finger samples, one engine frame at a time, and checks what it
 * stores and derives from them. Step writes the samples for the next frame, lets the engine run it
 * and then updates the sampler, so each expectation describes the frame just stepped. Results also
 * depend on the previous frame, which makes the order of the steps in a test part of its meaning.
 */
#include "core/TouchInput.h"

#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Engine.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::TouchSampleState;
using platform::Vector2;

struct Finger {
    int Id;
    Vector2 Position;
    // Down is used for a finger that has just landed and for one that is held, so the sampler has
    // to detect new touches by comparing frames.
    TouchSampleState State = TouchSampleState::Down;
};

struct FrameCase {
    const char* Name;
    std::vector<Finger> Fingers;
    int TouchCount;
    bool Changed;
    bool IsNew;
};

// The sampler alone, without a camera: counts, change flags and the two-finger measures.
class TouchInputTest : public testing::Test {
protected:
    void SetUp() override {
        // Non-owning pointer to the source installed in this engine; Step fills its frames.
        m_script = &platform::InputSystem::Of(m_engine).UseSource<platform::ScriptedInput>();
        m_touch.Init(2);
    }

    void Step(const std::vector<Finger>& fingers) {
        // The samples must be in place before RunFrame, and the sampler updated after it. The
        // index advances once per call, in step with the engine's frames, so a test that ran the
        // engine directly would put the script out of step.
        platform::InputSnapshot& frame = m_script->Frame(m_frame++);
        frame.TouchCount = static_cast<int>(fingers.size());
        for (size_t i = 0; i < fingers.size(); ++i)
            frame.Touches[i] = {fingers[i].Id, fingers[i].Position, platform::TouchType::Direct,
                                fingers[i].State};
        m_engine.RunFrame();
        m_touch.Update();
    }

    platform::Engine m_engine;
    platform::ScriptedInput* m_script = nullptr;
    TouchInput m_touch;
    int m_frame = 0;
};

TEST_F(TouchInputTest, AtMostTwoTouchesAreStoredAndOnlyTheirChangesCount) {
    const Vector2 a(100.0f, 100.0f);
    const Vector2 b(200.0f, 100.0f);
    const Vector2 c(300.0f, 300.0f);
    // Stored touches, not samples, decide the flags. When finger 1 is cancelled, finger 3 moves up
    // into the free place, the count stays 2 and no change is reported. A lifted finger is a
    // change, and IsNew is expected in each row that has a change and still has a touch left.
    const std::vector<FrameCase> frames = {
        {"first finger down", {{1, a}}, 1, true, true},
        {"held still", {{1, a}}, 1, false, false},
        {"second finger down", {{1, a}, {2, b}}, 2, true, true},
        {"a third finger is ignored", {{1, a}, {2, b}, {3, c}}, 2, false, false},
        {"the third moves", {{1, a}, {2, b}, {3, c + Vector2(5.0f, 0.0f)}}, 2, false, false},
        {"a cancelled finger is dropped without a change",
         {{1, a, TouchSampleState::Canceled}, {2, b}, {3, c}},
         2,
         false,
         false},
        {"a lifted finger is a change", {{2, b, TouchSampleState::Up}, {3, c}}, 1, true, true},
        {"all lifted", {{3, c, TouchSampleState::Up}}, 0, true, false},
        {"nothing", {}, 0, false, false},
    };
    for (const FrameCase& frame : frames) {
        SCOPED_TRACE(frame.Name);
        Step(frame.Fingers);
        EXPECT_EQ(m_touch.TouchCount(), frame.TouchCount);
        EXPECT_EQ(m_touch.TouchesChangedThisFrame(), frame.Changed);
        EXPECT_EQ(m_touch.IsNewTouchThisFrame(), frame.IsNew);
        EXPECT_FALSE(m_touch.MouseSimulatedDualTouch());
    }
}

// Here no third finger fills the gap, so the cancel lowers the count from 2 to 1 and does show up
// as a change.
TEST_F(TouchInputTest, TheCancelledFingerLeavesTheNextOneInTheFirstSlot) {
    Step({{1, Vector2(10.0f, 10.0f)}, {2, Vector2(50.0f, 60.0f)}});
    Step({{1, Vector2(10.0f, 10.0f), TouchSampleState::Canceled}, {2, Vector2(50.0f, 60.0f)}});
    ASSERT_EQ(m_touch.TouchCount(), 1);
    EXPECT_EQ(m_touch.Data()[0].PointerId, 2);
    EXPECT_EQ(m_touch.Data()[0].ScreenPos, Vector2(50.0f, 60.0f));
    EXPECT_EQ(m_touch.PrevTouchCount(), 2);
    EXPECT_TRUE(m_touch.TouchesChangedThisFrame()) << "the count changed";
}

TEST_F(TouchInputTest, TwoFingersGiveTheAngleFromXOverYAndTheirDistance) {
    struct Case {
        Vector2 Second;
        float Angle;
    };
    const Vector2 first(400.0f, 300.0f);
    // The angle is that of the offset from the first finger to the second, measured from the
    // positive y axis towards positive x. An offset of (100, 0) gives 90, (0, 100) gives 0 and
    // (100, 100) gives 45. The opposite direction, (0, -100), is expected as -180 and not 180.
    for (const Case& c : {Case{Vector2(500.0f, 300.0f), 90.0f}, Case{Vector2(400.0f, 400.0f), 0.0f},
                          Case{Vector2(300.0f, 300.0f), -90.0f}, Case{Vector2(400.0f, 200.0f), -180.0f},
                          Case{Vector2(500.0f, 400.0f), 45.0f}}) {
        SCOPED_TRACE(c.Angle);
        Step({{1, first}, {2, c.Second}});
        EXPECT_NEAR(m_touch.DualTouchAngle().Degrees(), c.Angle, 1e-3f);
        EXPECT_NEAR(m_touch.DualTouchLength(), (c.Second - first).Magnitude(), 1e-3f);
    }
    // Taken from the last case, an offset of (100, 100) and so about 141.42. With one finger left
    // the current measures fall to zero, while the previous length still holds this value.
    const float lastLength = m_touch.DualTouchLength();
    Step({{1, first}});
    EXPECT_EQ(m_touch.DualTouchLength(), 0.0f);
    EXPECT_EQ(m_touch.DualTouchAngle().Degrees(), 0.0f);
    EXPECT_EQ(m_touch.PrevDualTouchLength(), lastLength);
}

} // namespace
