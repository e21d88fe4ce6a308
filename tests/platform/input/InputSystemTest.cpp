/*
 * Feeds hand-built snapshots to InputSystem and checks the touches, key edges, mouse state and
 * axes it derives from them. One Apply stands for one frame, and phases and edges come from
 * comparing a snapshot with what the system kept from the frames before, so the order of the Apply
 * calls is the scenario. Some cases send events through InputEventQueue first, whose Fill writes
 * them into a snapshot; a snapshot that is reused is cleared before the next Fill.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/InputEventQueue.h"
#include "platform/scene/Log.h"

#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

struct Expected {
    int FingerId;
    TouchPhase Phase;
    Vector2 Position;
    Vector2 Delta;
};

// Order counts: touch i must match row i. The ASSERT on the size leaves this helper on a mismatch,
// so the loop cannot index past the touches, but the calling test carries on.
void ExpectTouches(const InputSystem& input, const std::vector<Expected>& expected) {
    ASSERT_EQ(input.TouchCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Touch& touch = input.GetTouch(static_cast<int>(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(touch.FingerId, expected[i].FingerId);
        EXPECT_EQ(touch.Phase, expected[i].Phase);
        EXPECT_TRUE(touch.Position == expected[i].Position);
        EXPECT_TRUE(touch.DeltaPosition == expected[i].Delta);
    }
}

// Each row is one frame's snapshot and the touches it must produce, in order.
TEST(InputSystemTest, TouchPhasesAndOrderAcrossFrames) {
    struct Frame {
        std::vector<TouchSample> Samples;
        std::vector<Expected> Touches;
    };
    using S = TouchSampleState;
    // A finger missing from a snapshot ends at its last position with no movement, like 7 in the
    // fourth row. One reported as Up ends at the reported position and keeps its movement: (1, 1)
    // to (1, 3) gives (0, 2). Finger 4 is already up when first seen, so it yields no touch.
    const std::vector<Frame> frames = {
        {{{7, {10, 10}}}, {{7, TouchPhase::Began, {10, 10}, {0, 0}}}},
        {{{7, {10, 10}}, {3, {50, 50}}},
         {{7, TouchPhase::Stationary, {10, 10}, {0, 0}}, {3, TouchPhase::Began, {50, 50}, {0, 0}}}},
        // The source lists the new finger first; the order stays the order fingers went down.
        {{{3, {55, 50}}, {7, {12, 10}}},
         {{7, TouchPhase::Moved, {12, 10}, {2, 0}}, {3, TouchPhase::Moved, {55, 50}, {5, 0}}}},
        {{{3, {55, 50}}},
         {{7, TouchPhase::Ended, {12, 10}, {0, 0}}, {3, TouchPhase::Stationary, {55, 50}, {0, 0}}}},
        {{{3, {60, 50}, TouchType::Direct, S::Canceled}}, {{3, TouchPhase::Canceled, {60, 50}, {5, 0}}}},
        {{}, {}},
        {{{9, {1, 1}}, {4, {2, 2}, TouchType::Direct, S::Up}}, {{9, TouchPhase::Began, {1, 1}, {0, 0}}}},
        {{{9, {1, 3}, TouchType::Direct, S::Up}}, {{9, TouchPhase::Ended, {1, 3}, {0, 2}}}},
    };
    // One system serves all rows, so each row depends on the state the rows before it left behind.
    InputSystem input;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        InputSnapshot snapshot;
        for (const TouchSample& sample : frames[i].Samples) {
            snapshot.AddTouch(sample.FingerId, sample.Position, sample.State, sample.Type);
        }
        input.Apply(snapshot);
        ExpectTouches(input, frames[i].Touches);
    }
}

TEST(InputSystemTest, KeyEdgesFromHeldStateAndFromEvents) {
    InputSystem input;
    InputSnapshot snapshot;
    snapshot.SetKey(Key::Escape, true);
    input.Apply(snapshot);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    EXPECT_FALSE(input.GetKeyUp(Key::Escape));
    // The same snapshot again means the key is still held: a snapshot carries state, and the edge
    // comes from the change.
    input.Apply(snapshot);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape)) << "down only in the first frame";
    EXPECT_TRUE(input.GetKey(Key::Escape));
    // A key that the snapshot does not mention counts as released.
    input.Apply(InputSnapshot{});
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
    input.Apply(InputSnapshot{});
    EXPECT_FALSE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::None));

    // A press and release between two frames, as an event source reports it.
    InputEventQueue queue;
    queue.KeyDown(Key::U);
    queue.KeyUp(Key::U);
    InputSnapshot quick;
    // The key is up again by now, so the held state alone would lose the press. Both edges have to
    // show in a single frame while GetKey stays false.
    queue.Fill(quick);
    input.Apply(quick);
    EXPECT_TRUE(input.GetKeyDown(Key::U));
    EXPECT_TRUE(input.GetKeyUp(Key::U));
    EXPECT_FALSE(input.GetKey(Key::U));
}

TEST(InputSystemTest, EventQueueShowsAQuickTapForOneFrame) {
    InputEventQueue queue;
    InputSystem input;
    // Finger 1 goes down and up within one frame and appears as Began at its latest position, (6,
    // 5), with no movement. Finger 2 is canceled before a frame has seen it and must not appear at
    // all.
    queue.FingerDown(1, {5, 5});
    queue.FingerUp(1, {6, 5});
    queue.FingerDown(2, {9, 9});
    queue.FingerCancel(2);
    InputSnapshot snapshot;
    queue.Fill(snapshot);
    input.Apply(snapshot);
    ExpectTouches(input, {{1, TouchPhase::Began, {6, 5}, {0, 0}}});
    snapshot.Clear();
    // No event was added since the first Fill, yet the lift still has to show: a touch has one
    // phase per frame, so Began and Ended need two.
    queue.Fill(snapshot);
    input.Apply(snapshot);
    ExpectTouches(input, {{1, TouchPhase::Ended, {6, 5}, {0, 0}}});
    snapshot.Clear();
    queue.Fill(snapshot);
    input.Apply(snapshot);
    EXPECT_EQ(input.TouchCount(), 0);

    queue.Wheel(2.0f);
    queue.MouseMove({30, 40});
    queue.SetMousePresent(true);
    snapshot.Clear();
    queue.Fill(snapshot);
    input.Apply(snapshot);
    // Two wheel steps read as 0.2 on the axis, a tenth per step.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_TRUE(input.MousePosition() == Vector2(30, 40));
    snapshot.Clear();
    queue.Fill(snapshot);
    input.Apply(snapshot);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f) << "the wheel reports one frame's movement";
}

TEST(InputSystemTest, FirstFingerDrivesTheMouseOnlyWhileSimulationIsOn) {
    InputSystem input;
    InputSnapshot down;
    down.AddTouch(1, {100, 200});
    input.Apply(down);
    EXPECT_TRUE(input.MousePosition() == Vector2(100, 200));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    // The finger is gone from the snapshot, which must release the simulated button as well.
    input.Apply(InputSnapshot{});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));

    // With simulation off, a new finger at (5, 5) neither presses the button nor moves the pointer
    // from (100, 200).
    input.SetSimulateMouseWithTouches(false);
    InputSnapshot elsewhere;
    elsewhere.AddTouch(2, {5, 5});
    input.Apply(elsewhere);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.MousePosition() == Vector2(100, 200)) << "the pointer stays where it was";
}

TEST(InputSystemTest, AxesFromKeysAndUnknownNames) {
    InputSystem input;
    InputSnapshot snapshot;
    // An arrow key and a letter key together show that either kind drives an axis, right as +1 and
    // S as -1.
    snapshot.SetKey(Key::RightArrow, true);
    snapshot.SetKey(Key::S, true);
    input.Apply(snapshot);
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), -1.0f);
    LogCapture log;
    // An unknown axis reads as 0 on both calls, but only the first one logs an error.
    EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "reported once";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "input axis Jump is not set up"));
}

} // namespace
} // namespace platform
