/*
 * Plays scripted gestures through the engine and checks what a component sees of them frame by
 * frame. A test schedules its gestures on the ScriptedInput source before it runs any frame; the
 * engine then feeds the script to the input system, and Recorder copies the result in its Update.
 * An index into Recorder::Frames is therefore also a frame number of the script, and the
 * expectations depend on that. Chained gestures follow one another, each starting where the cursor
 * was left.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Records what game code sees of the input in its Update.
class Recorder : public Component {
public:
    // Holds copies, because Input answers only for the current frame and the tests look back after
    // all frames have run.
    struct Frame {
        std::vector<Touch> Touches;
        bool EscapeDown = false;
        bool EscapeHeld = false;
        bool EscapeUp = false;
        float Wheel = 0.0f;
    };
    std::vector<Frame> Frames;

    void Update() override {
        Frame frame;
        for (int i = 0; i < Input::TouchCount(); ++i) {
            frame.Touches.push_back(Input::GetTouch(i));
        }
        frame.EscapeDown = Input::GetKeyDown(Key::Escape);
        frame.EscapeHeld = Input::GetKey(Key::Escape);
        frame.EscapeUp = Input::GetKeyUp(Key::Escape);
        frame.Wheel = Input::GetAxis("Mouse ScrollWheel");
        Frames.push_back(frame);
    }
};

class ScriptedInputTest : public ::testing::Test {
protected:
    // Both pointers are borrowed; the fixture deletes neither the source nor the recorder.
    void SetUp() override {
        m_script = &InputSystem::Get().UseSource<ScriptedInput>();
        // Start runs in the first frame, before Update, so the recorder sees frame 0.
        m_recorder = GameObject::Create("recorder")->AddComponent<Recorder>();
    }

    // Takes the first touch of each frame and skips frames without one, so positions in the result
    // match frame numbers only as long as there is no gap.
    std::vector<TouchPhase> Phases() const {
        std::vector<TouchPhase> phases;
        for (const Recorder::Frame& frame : m_recorder->Frames) {
            if (!frame.Touches.empty()) {
                phases.push_back(frame.Touches[0].Phase);
            }
        }
        return phases;
    }

    Engine m_engine;
    ScriptedInput* m_script = nullptr;
    Recorder* m_recorder = nullptr;
};

TEST_F(ScriptedInputTest, TapAndDragPhases) {
    m_script->Tap({10, 10}, 2).Drag({0, 0}, {30, 0}, 3);
    // Tap: down in frames 0-1, lifted in 2. Drag: down in 3, moving in 4-6, lifted in 7.
    EXPECT_EQ(m_script->Cursor(), 8);
    // The cursor is the first frame after the script, so running that many frames plays it to the
    // end: 8 covers frames 0 to 7.
    m_engine.RunFrames(m_script->Cursor());
    using P = TouchPhase;
    EXPECT_EQ(Phases(), (std::vector<P>{P::Began, P::Stationary, P::Ended, P::Began, P::Moved, P::Moved,
                                        P::Moved, P::Ended}));
    // The drag covers 30 units in 3 steps of 10, so its last move, in frame 6, is at (30, 0) with
    // a delta of (10, 0).
    const Recorder::Frame& lastMove = m_recorder->Frames[6];
    ASSERT_EQ(lastMove.Touches.size(), 1u);
    EXPECT_TRUE(lastMove.Touches[0].Position == Vector2(30, 0));
    EXPECT_TRUE(lastMove.Touches[0].DeltaPosition == Vector2(10, 0));
    EXPECT_NE(m_recorder->Frames[0].Touches[0].FingerId, m_recorder->Frames[3].Touches[0].FingerId)
        << "each gesture uses a new finger";
}

TEST_F(ScriptedInputTest, PinchSpreadsTwoFingersApartAndTwistTurnsThem) {
    // The pinch takes frames 0 to 10 and lifts in 11. The twist therefore starts in 12 and reaches
    // its final angle in 12 + 10 = 22.
    m_script->Pinch({400, 300}, 100, 300, 10).Twist({400, 300}, 200, 0, 90, 10);
    m_engine.RunFrames(m_script->Cursor());
    auto spread = [](const Recorder::Frame& frame) {
        return Vector2::Distance(frame.Touches[0].Position, frame.Touches[1].Position);
    };
    // Starts at 0 so that the first spread, already above it, passes the same strict comparison as
    // the later ones.
    float previous = 0.0f;
    for (int i = 0; i <= 10; ++i) {
        const Recorder::Frame& frame = m_recorder->Frames[static_cast<size_t>(i)];
        ASSERT_EQ(frame.Touches.size(), 2u);
        EXPECT_EQ(frame.Touches[0].FingerId, m_recorder->Frames[0].Touches[0].FingerId) << "ids stay stable";
        EXPECT_GT(spread(frame), previous) << "frame " << i;
        previous = spread(frame);
    }
    EXPECT_NEAR(previous, 300.0f, 1e-3f);
    EXPECT_EQ(m_recorder->Frames[11].Touches[0].Phase, TouchPhase::Ended);
    EXPECT_EQ(m_recorder->Frames[11].Touches[1].Phase, TouchPhase::Ended);

    const Recorder::Frame& twistStart = m_recorder->Frames[12];
    const Recorder::Frame& twistEnd = m_recorder->Frames[22];
    // The line from the first finger to the second drops the shared centre, leaving only the
    // angle, 0 to 90 degrees, and the distance of 200.
    Vector2 startLine = twistStart.Touches[1].Position - twistStart.Touches[0].Position;
    Vector2 endLine = twistEnd.Touches[1].Position - twistEnd.Touches[0].Position;
    EXPECT_NEAR(std::atan2(startLine.y, startLine.x) * Mathf::Rad2Deg, 0.0f, 1e-3f);
    EXPECT_NEAR(std::atan2(endLine.y, endLine.x) * Mathf::Rad2Deg, 90.0f, 1e-3f);
    EXPECT_NEAR(endLine.Magnitude(), 200.0f, 1e-3f);
}

TEST_F(ScriptedInputTest, LongPressKeysAndWheel) {
    m_script->LongPress({5, 5}, 31);
    // At(0) moves the cursor back, so the key runs alongside the long press. It is held in frames
    // 0 and 1 and released in 2, which puts the scroll in frame 3.
    m_script->At(0).PressKey(Key::Escape, 2).Scroll(0.1f);
    // A fixed count, since the cursor no longer marks the end of the long press. The finger lifts
    // in frame 31, so frame 33 lies past the whole script.
    m_engine.RunFrames(34);
    const auto& frames = m_recorder->Frames;
    EXPECT_TRUE(frames[0].EscapeDown && frames[0].EscapeHeld);
    EXPECT_TRUE(!frames[1].EscapeDown && frames[1].EscapeHeld);
    EXPECT_TRUE(frames[2].EscapeUp && !frames[2].EscapeHeld);
    EXPECT_FLOAT_EQ(frames[3].Wheel, 0.1f);
    EXPECT_FLOAT_EQ(frames[4].Wheel, 0.0f);
    EXPECT_EQ(frames[30].Touches[0].Phase, TouchPhase::Stationary) << "held for 31 frames";
    EXPECT_EQ(frames[31].Touches[0].Phase, TouchPhase::Ended);
    EXPECT_TRUE(frames[33].Touches.empty()) << "an exhausted script reads as no input";
}

} // namespace
} // namespace platform
