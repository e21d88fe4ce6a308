/*
 * Checks the translation from SDL events to the engine's touches, mouse, keys and scroll axis.
 * Each test pushes made-up events and calls Frame, which drains SDL's queue through the mapper
 * into a shared InputEventQueue, fills one snapshot from it and applies that to an InputSystem.
 * The assertions read only the InputSystem, apart from the direct key lookups. Phases such as
 * Began and Ended belong to a single frame, so the number of Frame calls between pushes is part of
 * what is tested.
 */
#include "platform/sdl/SdlInputMapper.h"

#include "platform/input/InputSystem.h"
#include "platform/sdl/SdlLibrary.h"

#include <memory>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// SDL events pushed through SDL's own queue (no window needed), mapped, and read back as the engine sees
// them one frame at a time. The window is 800 x 600 points with a drawable twice that size, so every
// position checks the scaling and the flip to a bottom-left origin.
class SdlInputMapperTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    SdlInputMapperTest() {
        // The result is kept rather than asserted, because a fatal assertion cannot be used in a
        // constructor; SetUp reports the failure.
        m_started = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        m_mapper.SetWindowSize(kWidth, kHeight, kWidth * 2, kHeight * 2);
    }
    ~SdlInputMapperTest() override {
        // SDL counts the starts of a subsystem, so it is quit only if this fixture's own start
        // succeeded.
        if (m_started) {
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
            QuitSdlWhenUnused();
        }
    }
    void SetUp() override { ASSERT_TRUE(m_started) << SDL_GetError(); }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void PushKey(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        Push(event);
    }
    // Positions are in window points from the top-left, as SDL reports them. `which` is the
    // mouse's id; SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a finger.
    static void PushButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    static void PushMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        Push(event);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top-left, not in
    // points.
    static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Push(event);
    }

    // Maps every queued event and samples one frame.
    void Frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            m_mapper.Handle(event);
        }
        // A fresh snapshot each time. With nothing queued this still advances a frame, which is
        // how tests let an ended touch disappear or a wheel movement run out.
        InputSnapshot snapshot;
        m_queue->Fill(snapshot);
        m_input.Apply(snapshot);
    }

    // Looks a touch up by id, so tests need not rely on the order of the list. The pointer leads
    // into m_input, so look it up again after each Frame.
    const Touch* FingerWithId(int id) const {
        for (int i = 0; i < m_input.TouchCount(); ++i) {
            if (m_input.GetTouch(i).FingerId == id) {
                return &m_input.GetTouch(i);
            }
        }
        return nullptr;
    }

    bool m_started = false;
    // Shared by the mapper, which writes to it, and Frame, which reads it. It must stay declared
    // before m_mapper, whose initialiser uses it.
    std::shared_ptr<InputEventQueue> m_queue = std::make_shared<InputEventQueue>();
    SdlInputMapper m_mapper{m_queue};
    InputSystem m_input;
};

TEST_F(SdlInputMapperTest, TheLeftButtonIsFingerZero) {
    PushButton(SDL_BUTTON_LEFT, true, 100, 50);
    Frame();
    ASSERT_EQ(m_input.TouchCount(), 1);
    const Touch& began = m_input.GetTouch(0);
    EXPECT_EQ(began.FingerId, 0);
    EXPECT_EQ(began.Phase, TouchPhase::Began);
    EXPECT_EQ(began.Type, TouchType::Mouse);
    // x is 100 * 2 = 200, and y is flipped and then doubled: (600 - 50) * 2 = 1100. The move to
    // (110, 60) below gives (220, 1080), hence the delta of (20, -20).
    EXPECT_EQ(began.Position, Vector2(200.0f, 1100.0f)) << "drawable pixels, origin bottom-left";
    EXPECT_TRUE(m_input.GetMouseButtonDown(0));

    PushMotion(110, 60);
    Frame();
    ASSERT_EQ(m_input.TouchCount(), 1);
    EXPECT_EQ(m_input.GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(m_input.GetTouch(0).DeltaPosition, Vector2(20.0f, -20.0f));

    PushButton(SDL_BUTTON_LEFT, false, 110, 60);
    Frame();
    ASSERT_EQ(m_input.TouchCount(), 1);
    EXPECT_EQ(m_input.GetTouch(0).Phase, TouchPhase::Ended);
    // An ended touch is reported for one frame, so it takes another, empty one for the list to be
    // cleared.
    Frame();
    EXPECT_EQ(m_input.TouchCount(), 0);

    PushMotion(400, 300);
    Frame();
    EXPECT_EQ(m_input.TouchCount(), 0) << "moving without a button is hover, not a touch";
    EXPECT_EQ(m_input.MousePosition(), Vector2(800.0f, 600.0f));
}

TEST_F(SdlInputMapperTest, ControlOrTheRightButtonAddsAMirroredSecondFinger) {
    struct Case {
        const char* Name;
        bool UseControl;
        Uint8 Button;
    };
    for (const Case& c :
         {Case{"ctrl + left", true, SDL_BUTTON_LEFT}, Case{"right", false, SDL_BUTTON_RIGHT}}) {
        SCOPED_TRACE(c.Name);
        if (c.UseControl) {
            PushKey(SDLK_LCTRL, true);
        }
        PushButton(c.Button, true, 300, 200);
        Frame();
        ASSERT_EQ(m_input.TouchCount(), 2);
        ASSERT_NE(FingerWithId(0), nullptr);
        ASSERT_NE(FingerWithId(1), nullptr);
        EXPECT_EQ(FingerWithId(0)->Position, Vector2(600.0f, 800.0f));
        // The mirror is twice the centre minus the finger: (1600 - 600, 1200 - 800) = (1000, 400).
        // After the move the finger is at (400, 600), which puts the mirror at (1200, 600).
        EXPECT_EQ(FingerWithId(1)->Position, Vector2(1000.0f, 400.0f))
            << "mirrored about the centre (800, 600)";

        PushMotion(200, 300);
        Frame();
        EXPECT_EQ(FingerWithId(0)->Position, Vector2(400.0f, 600.0f));
        EXPECT_EQ(FingerWithId(1)->Position, Vector2(1200.0f, 600.0f)) << "the mirror follows: a pinch";

        // Ctrl is released while the button is still down, to show that the mirror depends on the
        // key and the first finger on the button.
        if (c.UseControl) {
            PushKey(SDLK_LCTRL, false);
            Frame();
            EXPECT_EQ(FingerWithId(1)->Phase, TouchPhase::Ended) << "releasing Ctrl lifts the mirror only";
            EXPECT_NE(FingerWithId(0)->Phase, TouchPhase::Ended);
        }
        PushButton(c.Button, false, 200, 300);
        Frame();
        // The first frame reports the end and the second removes it. Both cases of the loop share
        // one mapper and input, so no touch may be left over for the next.
        Frame();
        EXPECT_EQ(m_input.TouchCount(), 0);
    }
}

TEST_F(SdlInputMapperTest, TouchScreenFingersBecomeTouchesAndSynthesisedMiceAreIgnored) {
    PushFinger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f);
    // Like the copy SDL itself makes of a finger: the same place, (0.25 * 800, 0.25 * 600) = (200,
    // 150), under the touch mouse's id.
    PushButton(SDL_BUTTON_LEFT, true, 200, 150, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(m_input.TouchCount(), 1) << "the mouse copy of a finger must not add a touch";
    EXPECT_EQ(m_input.GetTouch(0).Type, TouchType::Direct);
    // In drawable pixels, 0.25 * 1600 = 400 and (1 - 0.25) * 1200 = 900.
    EXPECT_EQ(m_input.GetTouch(0).Position, Vector2(400.0f, 900.0f));
    // Remembered rather than assumed, as the test does not fix which engine id device finger 7001
    // is given.
    const int first = m_input.GetTouch(0).FingerId;

    PushFinger(SDL_FINGERDOWN, 7002, 0.75f, 0.75f);
    PushFinger(SDL_FINGERMOTION, 7001, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(m_input.TouchCount(), 2);
    EXPECT_EQ(FingerWithId(first)->Position, Vector2(800.0f, 600.0f));
    EXPECT_NE(m_input.GetTouch(1).FingerId, first) << "each device finger gets its own id";

    PushFinger(SDL_FINGERUP, 7001, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 7002, 0.75f, 0.75f);
    Frame();
    EXPECT_EQ(m_input.GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_EQ(m_input.GetTouch(1).Phase, TouchPhase::Ended);
}

TEST_F(SdlInputMapperTest, WheelFeedsTheScrollAxis) {
    struct Case {
        float Notches;
        Uint32 Direction;
        float Axis;
    };
    // One notch is 0.1 on the axis, so two give 0.2. A flipped wheel reports the opposite sign, so
    // one notch there must come out as -0.1.
    for (const Case& c : {Case{2.0f, SDL_MOUSEWHEEL_NORMAL, 0.2f}, Case{-1.0f, SDL_MOUSEWHEEL_NORMAL, -0.1f},
                          Case{1.0f, SDL_MOUSEWHEEL_FLIPPED, -0.1f}}) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = static_cast<Sint32>(c.Notches);
        event.wheel.preciseY = c.Notches;
        event.wheel.direction = c.Direction;
        Push(event);
        Frame();
        EXPECT_FLOAT_EQ(m_input.GetAxis("Mouse ScrollWheel"), c.Axis) << c.Notches << " notches";
    }
    Frame();
    EXPECT_FLOAT_EQ(m_input.GetAxis("Mouse ScrollWheel"), 0.0f) << "the wheel is per frame";
}

TEST_F(SdlInputMapperTest, KeysIncludingTheBackKey) {
    // Escape and the back key map to the same engine key, so code that listens for Escape also
    // handles back.
    const std::vector<std::pair<SDL_Keycode, platform::Key>> keys = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_a, Key::A},          {SDLK_z, Key::Z},
        {SDLK_7, Key::Alpha7},      {SDLK_F12, Key::F12},        {SDLK_KP_PLUS, Key::Plus},
    };
    for (const auto& [sdl, key] : keys) {
        EXPECT_EQ(SdlInputMapper::KeyFor(sdl), key) << SDL_GetKeyName(sdl);
    }
    // A key without a counterpart here gives None instead of some other key.
    EXPECT_EQ(SdlInputMapper::KeyFor(SDLK_CAPSLOCK), Key::None);

    PushKey(SDLK_ESCAPE, true);
    Frame();
    EXPECT_TRUE(m_input.GetKeyDown(Key::Escape));
    // Built by hand because PushKey leaves the repeat field at 0, which means a real press.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = SDLK_ESCAPE;
    repeat.key.repeat = 1;
    Push(repeat);
    Frame();
    EXPECT_TRUE(m_input.GetKey(Key::Escape));
    EXPECT_FALSE(m_input.GetKeyDown(Key::Escape)) << "auto-repeat is not a new press";
    PushKey(SDLK_ESCAPE, false);
    Frame();
    EXPECT_TRUE(m_input.GetKeyUp(Key::Escape));
}

TEST_F(SdlInputMapperTest, LosingFocusCancelsTheGesture) {
    PushKey(SDLK_LCTRL, true);
    PushButton(SDL_BUTTON_LEFT, true, 300, 200);
    Frame();
    ASSERT_EQ(m_input.TouchCount(), 2);
    // Called directly, standing in for the window losing focus. Neither the button nor Ctrl is
    // released through SDL, so the mapper has to drop both on its own.
    m_mapper.CancelFingers();
    Frame();
    ASSERT_EQ(m_input.TouchCount(), 2);
    EXPECT_EQ(m_input.GetTouch(0).Phase, TouchPhase::Canceled);
    EXPECT_EQ(m_input.GetTouch(1).Phase, TouchPhase::Canceled);
    // The left mouse button follows finger 0, so cancelling the finger also lets go of the button.
    EXPECT_TRUE(m_input.GetMouseButtonUp(0));
    PushButton(SDL_BUTTON_LEFT, true, 300, 200);
    Frame();
    EXPECT_EQ(m_input.TouchCount(), 1) << "Ctrl was forgotten with the focus: no mirror on the next press";
}

} // namespace
} // namespace platform::sdl
