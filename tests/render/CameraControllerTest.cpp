/*
 * Checks the camera rig's modes: which player operations each one accepts, how timed moves run and
 * end, and how a target is followed. The fixture builds a rig with a child camera, a target object
 * and a counter on the tracking event. Game::State and the tutorial port decide which mode Init
 * chooses, so they are set before it is called. Setters act at once, while zooms, moves, tracking
 * and easing advance only when frames run, so most tests change something, run a counted number of
 * frames and then compare.
 */
#include "render/CameraController.h"

#include "game/Game.h"
#include "game/GameState.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "render/TutorialIntroPort.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using Mode = CameraController::Mode;
using platform::GameObject;
using platform::Vector3;

// Frames of 1/8 s, exact in binary, so timings land on whole frames.
constexpr float kFrame = 0.125f;

// Does not register itself: the test that uses it sets Instance, and the fixture clears it.
struct FakeTutorialIntro : TutorialIntroPort {
    bool Running = true;
    bool IsTutorialIntro() const override { return Running; }
};

class CameraControllerTest : public testing::Test {
protected:
    // The engine is the first member, so it exists with its fixed frame time before the body
    // creates any object.
    CameraControllerTest() : m_engine(Options()) {
        Game::State = GameState::City(GameSlot::User1, false);
        GameObject* rig = GameObject::Create("CameraRig");
        m_rig = rig->AddComponent<CameraController>();
        GameObject* cameraObject = GameObject::Create("Main Camera", rig->GetTransform());
        cameraObject->SetTag(platform::Camera::kMainCameraTag);
        m_camera = cameraObject->AddComponent<platform::Camera>();
        m_target = GameObject::Create("Car")->GetTransform();
        m_target->SetPosition(Vector3(4.0f, 0.0f, 6.0f));
        // Counts how often the event is raised, which shows both missing and surplus
        // notifications.
        m_rig->TrackingChanged.Subscribe([this] { ++m_trackingChanges; });
    }
    ~CameraControllerTest() override {
        // Game::State and the port's Instance are static and outlive the fixture. Left alone, they
        // would carry this test's state, and a pointer to a local fake, into the next test.
        Game::State = GameState::TitleScreen();
        TutorialIntroPort::Instance = nullptr;
    }

    // Static because the member initialiser calls it before the fixture's own members are built.
    static platform::EngineOptions Options() {
        platform::EngineOptions options;
        options.FixedDeltaTime = kFrame;
        return options;
    }

    void Frames(int count) { m_engine.RunFrames(count); }

    // A saved city in PlayerDefault at distance 20.
    void EnterDefault() {
        m_rig->Init(false);
        // Init(false) starts the opening zoom. Setting a distance acts like a pinch, ends that
        // zoom and leaves the rig in PlayerDefault.
        m_rig->SetLookDist(20.0f);
        ASSERT_EQ(m_rig->CameraMode(), Mode::PlayerDefault);
    }

    platform::Engine m_engine;
    platform::LogCapture m_log;
    CameraController* m_rig = nullptr;
    platform::Camera* m_camera = nullptr;
    platform::Transform* m_target = nullptr;
    int m_trackingChanges = 0;
};

TEST_F(CameraControllerTest, EachModeAcceptsThePlayerOperationsOfItsRow) {
    // Allowed is the answer of IsPlayerControlAllowed and does not decide the other columns:
    // TitleScreen and ForcedMoveTo report false there but still accept turning, zooming and
    // panning.
    struct Row {
        const char* Name;
        std::function<void(CameraController&, platform::Transform*)> Enter;
        Mode Expected;
        bool Allowed;
        bool Turns;
        bool Zooms;
        Mode ModeAfterZoom;
        bool PanMovesLookPos;
    };
    // Zooming ends StartZoom and MoveTo in favour of PlayerDefault, while ForcedMoveTo takes the
    // new distance and keeps its mode.
    const Row rows[] = {
        {"Locked", [](CameraController& c, platform::Transform*) { c.Lock(); }, Mode::Locked, false, false,
         false, Mode::Locked, false},
        {"TitleScreen",
         [](CameraController& c, platform::Transform*) {
             // Init picks the mode from the game state, so the state has to be set first.
             Game::State = GameState::TitleScreen();
             c.Init(false);
         },
         Mode::TitleScreen, false, true, true, Mode::TitleScreen, true},
        {"GameIntro",
         [](CameraController& c, platform::Transform*) {
             Game::State = GameState::Intro(GameSlot::User1, false);
             c.Init(true);
         },
         Mode::GameIntro, false, false, false, Mode::GameIntro, false},
        {"StartZoom", [](CameraController& c, platform::Transform*) { c.Init(false); }, Mode::StartZoom, true,
         true, true, Mode::PlayerDefault, true},
        {"PlayerDefault", [](CameraController& c, platform::Transform*) { c.UnLock(); }, Mode::PlayerDefault,
         true, true, true, Mode::PlayerDefault, true},
        {"MoveTo",
         [](CameraController& c, platform::Transform*) { c.LookAt(Vector3(3, 0, 3), false, -1, 1); },
         Mode::MoveTo, true, true, true, Mode::PlayerDefault, true},
        {"ForcedMoveTo",
         [](CameraController& c, platform::Transform*) { c.LookAt(Vector3(3, 0, 3), true, -1, 1); },
         Mode::ForcedMoveTo, false, true, true, Mode::ForcedMoveTo, true},
        {"Tracking", [](CameraController& c, platform::Transform* t) { c.SetTrackingTarget(t, false); },
         Mode::Tracking, true, true, true, Mode::Tracking, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Rows leave their own state behind, so each begins again as a city, unlocked and without
        // a target.
        Game::State = GameState::City(GameSlot::User1, false);
        m_rig->UnLock();
        m_rig->ClearTrackingTarget();
        row.Enter(*m_rig, m_target);
        ASSERT_EQ(m_rig->CameraMode(), row.Expected);
        EXPECT_EQ(m_rig->IsPlayerControlAllowed(), row.Allowed);

        const float yaw = m_rig->Yaw();
        m_rig->SetYaw(190.0f);
        // 190 wraps to 190 - 360 = -170.
        EXPECT_EQ(m_rig->Yaw(), row.Turns ? -170.0f : yaw);

        const float distance = m_rig->LookDist();
        // 10 lies inside the allowed 9 to 32, so a refusal can't be mistaken for clamping.
        m_rig->SetLookDist(10.0f);
        EXPECT_EQ(m_rig->LookDist(), row.Zooms ? 10.0f : distance);
        EXPECT_EQ(m_rig->CameraMode(), row.ModeAfterZoom);

        // Panning is tried after zooming, so for StartZoom and MoveTo it is tested in
        // PlayerDefault, the mode the zoom left. While tracking, the look position stays put here
        // because a drag takes effect only in the next frame.
        const Vector3 look = m_rig->GroundLookPos();
        m_rig->SetGroundLookPos(Vector3(7.0f, 0.0f, -2.0f));
        EXPECT_EQ(m_rig->GroundLookPos(), row.PanMovesLookPos ? Vector3(7.0f, 0.0f, -2.0f) : look);
    }
}

TEST_F(CameraControllerTest, PlayerOperationsClampWrapAndFlattenTheirValues) {
    EnterDefault();
    m_rig->SetLookDist(40.0f);
    EXPECT_EQ(m_rig->LookDist(), 32.0f);
    m_rig->SetLookDist(2.0f);
    EXPECT_EQ(m_rig->LookDist(), 9.0f);
    // -540 + 360 = -180, which stays as it is: the range includes -180 and excludes 180.
    m_rig->SetYaw(-540.0f);
    EXPECT_EQ(m_rig->Yaw(), -180.0f);

    // The height of 2 is dropped with a log message, and x and z are still used.
    m_rig->SetGroundLookPos(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m_rig->GroundLookPos(), Vector3(1.0f, 0.0f, 3.0f));
    EXPECT_TRUE(m_log.ContainsPrefix("attempted to set GroundLookPos at non-zero height "));
}

TEST_F(CameraControllerTest, LockedRigStillEasesThePitchAndPlacesTheCamera) {
    EnterDefault();
    // This puts the pitch at 90 at once, far from the 40 it rests at in play, so there is
    // something left to ease once the rig is locked.
    m_rig->SetIntroState(-1);
    ASSERT_EQ(m_rig->Pitch(), 90.0f);
    m_rig->Lock();
    const Vector3 look = m_rig->GroundLookPos();
    // Even a forced move is refused while locked, so neither the mode nor the look position may
    // change.
    m_rig->LookAt(Vector3(20.0f, 0.0f, 20.0f), true, 15.0f, 1.0f);
    EXPECT_EQ(m_rig->CameraMode(), Mode::Locked);

    Frames(40);
    EXPECT_NEAR(m_rig->Pitch(), 40.0f, 0.01f);
    EXPECT_EQ(m_rig->GroundLookPos(), look);
    const CameraController::CameraTransform& view = m_rig->GetCameraTransform();
    // The camera stands back from the look position by the look distance, against the view
    // direction.
    const Vector3 expected = view.lookPosition - view.LookDirection() * view.lookDistance;
    EXPECT_LT(Vector3::Distance(m_camera->GetTransform()->Position(), expected), 1e-3f);
    EXPECT_LT(Vector3::Distance(m_camera->GetTransform()->Forward(), view.LookDirection()), 1e-4f);

    m_rig->UnLock();
    EXPECT_EQ(m_rig->CameraMode(), Mode::PlayerDefault);
}

TEST_F(CameraControllerTest, StartZoomRunsFromFiftyToTwentyFiveAndAPinchStopsIt) {
    m_rig->Init(false);
    EXPECT_EQ(m_rig->LookDist(), 50.0f);
    EXPECT_TRUE(m_log.Contains("camera initialised for default game view"));
    // The zoom takes 3 s, so 12 frames of 0.125 s bring it to 0.5 of its time, and the expected
    // distance is the eased value there.
    Frames(12); // 1.5 s
    EXPECT_NEAR(
        m_rig->LookDist(),
        platform::Mathf::Lerp(50.0f, 25.0f, platform::Easing::Evaluate(platform::Ease::CubicEaseOut, 0.5f)),
        1e-4f);
    m_rig->SetGroundLookPos(Vector3(2.0f, 0.0f, 2.0f));
    EXPECT_EQ(m_rig->CameraMode(), Mode::StartZoom) << "a drag leaves the zoom running";
    // Completes the 3 s. The dragged look position must survive the end of the zoom.
    Frames(12);
    EXPECT_EQ(m_rig->CameraMode(), Mode::PlayerDefault);
    EXPECT_EQ(m_rig->LookDist(), 25.0f);
    EXPECT_EQ(m_rig->GroundLookPos(), Vector3(2.0f, 0.0f, 2.0f));

    m_rig->Init(false);
    Frames(4);
    // A pinch during the zoom takes over: after four more frames the distance is still 18, not on
    // its way to 25.
    m_rig->SetLookDist(18.0f);
    Frames(4);
    EXPECT_EQ(m_rig->CameraMode(), Mode::PlayerDefault);
    EXPECT_EQ(m_rig->LookDist(), 18.0f);
}

TEST_F(CameraControllerTest, LookAtClampsTheDistanceAndDefaultsTheDuration) {
    const struct {
        float Distance;
        float Duration;
        float ExpectedDistance;
        int Frames;
    } cases[] = {
        {40.0f, 1.0f, 32.0f, 8},
        {-1.0f, 1.0f, 20.0f, 8},
        {12.0f, 0.0f, 12.0f, 2},
        {12.0f, -1.0f, 12.0f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Distance);
        EnterDefault();
        m_rig->LookAt(Vector3(6.0f, 0.0f, 6.0f), false, c.Distance, c.Duration);
        // Stopping one frame short shows that the move is still running, so the next frame is
        // exactly where it ends.
        Frames(c.Frames - 1);
        EXPECT_EQ(m_rig->CameraMode(), Mode::MoveTo);
        Frames(1);
        EXPECT_EQ(m_rig->CameraMode(), Mode::PlayerDefault);
        EXPECT_EQ(m_rig->LookDist(), c.ExpectedDistance);
        EXPECT_TRUE(m_rig->GroundLookPos() == Vector3(6.0f, 0.0f, 6.0f));
    }
}

TEST_F(CameraControllerTest, ADragPullsTrackingHalfwayAndAnUnbrokenRunEndsIt) {
    EnterDefault();
    // 0.25 s is two frames, so dragging in two successive frames is enough to end tracking.
    m_rig->m_trackingDragTheshold = 0.25f;
    m_rig->SetTrackingTarget(m_target, false);
    EXPECT_EQ(m_trackingChanges, 1);
    Frames(1);
    EXPECT_TRUE(m_rig->GroundLookPos() == Vector3(4.0f, 0.0f, 6.0f));

    // The target is at (4, 0, 6) and the drag at the origin, so the frame shows the midpoint (2,
    // 0, 3).
    m_rig->SetGroundLookPos(Vector3(0.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(m_rig->GroundLookPos() == Vector3(2.0f, 0.0f, 3.0f)) << "pulled halfway for that frame";
    Frames(1);
    EXPECT_TRUE(m_rig->GroundLookPos() == Vector3(4.0f, 0.0f, 6.0f)) << "a gap restarts the count";

    // The earlier drag no longer counts because a frame without one came between. This is the
    // first of a new run, and the second reaches the threshold and drops the target.
    m_rig->SetGroundLookPos(Vector3::Zero());
    Frames(1);
    EXPECT_EQ(m_rig->CameraMode(), Mode::Tracking);
    m_rig->SetGroundLookPos(Vector3::Zero());
    Frames(1);
    EXPECT_EQ(m_rig->CameraMode(), Mode::PlayerDefault);
    EXPECT_FALSE(m_rig->HasTrackingTarget());
    // One event for setting the target and one for losing it to the drag.
    EXPECT_EQ(m_trackingChanges, 2);
}

TEST_F(CameraControllerTest, TrackingTargetChangesRaiseTheEventOnlyWhenTheTargetDiffers) {
    m_rig->Init(false);
    m_rig->SetTrackingTarget(m_target, true);
    EXPECT_EQ(m_trackingChanges, 0) << "ignored during the opening zoom";
    EXPECT_FALSE(m_rig->HasTrackingTarget());

    // UnLock ends the opening zoom, after which a target is accepted.
    m_rig->UnLock();
    m_rig->SetTrackingTarget(m_target, false);
    // The same target with zoom switched on takes effect, as the log shows, but raises no second
    // event.
    m_rig->SetTrackingTarget(m_target, true);
    EXPECT_EQ(m_trackingChanges, 1);
    EXPECT_TRUE(m_log.Contains("SetTrackingTarget: zoom enabled, IsTutorialIntro=False"));
    EXPECT_TRUE(m_rig->IsTrackingTarget(m_target));

    // 0.25 s is two frames, so the move is over by the third. It ends in PlayerDefault and not in
    // Tracking, although the target is still set.
    m_rig->LookAt(Vector3(1.0f, 0.0f, 1.0f), false, -1.0f, 0.25f);
    Frames(3);
    EXPECT_EQ(m_rig->CameraMode(), Mode::PlayerDefault);
    EXPECT_TRUE(m_rig->HasTrackingTarget()) << "a move leaves the target set but unfollowed";
    EXPECT_TRUE(m_rig->GroundLookPos() == Vector3(1.0f, 0.0f, 1.0f));
    m_rig->ClearTrackingTarget();
    EXPECT_EQ(m_trackingChanges, 2);
    // Nothing is left to clear, so the event stays silent.
    m_rig->ClearTrackingTarget();
    EXPECT_EQ(m_trackingChanges, 2);
}

TEST_F(CameraControllerTest, ALostTargetIsReportedWithoutTheEvent) {
    EnterDefault();
    m_rig->SetTrackingTarget(m_target, false);
    // The target vanishes without the rig being told; it notices in the next frame, drops the
    // target and returns to PlayerDefault.
    platform::DestroyImmediate(m_target->GetGameObject());
    Frames(1);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "camera has lost tracking target"));
    EXPECT_EQ(m_rig->CameraMode(), Mode::PlayerDefault);
    EXPECT_FALSE(m_rig->HasTrackingTarget());
    // The one event is from setting the target. Code that listens for the event does not hear of
    // this loss.
    EXPECT_EQ(m_trackingChanges, 1);
}

TEST_F(CameraControllerTest, TutorialIntroZoomStartsBelowTheLimitAndIsRaisedAfterwards) {
    FakeTutorialIntro tutorialIntro;
    TutorialIntroPort::Instance = &tutorialIntro;
    // With the tutorial intro running, Init(true) goes straight to PlayerDefault instead of an
    // opening zoom.
    m_rig->Init(true);
    EXPECT_EQ(m_rig->CameraMode(), Mode::PlayerDefault);
    m_rig->SetTrackingTarget(m_target, true);
    EXPECT_TRUE(m_log.Contains("SetTrackingTarget: zoom enabled, IsTutorialIntro=True"));
    Frames(1);
    // The tutorial zoom starts at about 4, below the minimum of 9 that player zooming is held to.
    EXPECT_LT(m_rig->LookDist(), 4.1f);
    m_rig->SetLookDist(20.0f);
    EXPECT_LT(m_rig->LookDist(), 4.1f) << "the player cannot zoom in the tutorial intro";

    // The limit applies again only once the intro has ended; the next frame then lifts the
    // distance to 9.
    tutorialIntro.Running = false;
    m_rig->ClearTrackingTarget();
    Frames(1);
    EXPECT_EQ(m_rig->LookDist(), 9.0f);
}

TEST_F(CameraControllerTest, IntroFlightWaitsThenDescends) {
    Game::State = GameState::Intro(GameSlot::User1, false);
    m_rig->Init(true);
    EXPECT_EQ(m_rig->CameraMode(), Mode::GameIntro);
    // 32 frames of 0.125 s are 4 s, and up to then the view stays straight down at distance 135.
    Frames(32); // the 4 s delay
    EXPECT_EQ(m_rig->Pitch(), 90.0f);
    EXPECT_EQ(m_rig->LookDist(), 135.0f);
    Frames(96); // the 12 s flight
    EXPECT_NEAR(m_rig->Pitch(), 25.0f, 1e-4f);
    EXPECT_NEAR(m_rig->LookDist(), 20.0f, 1e-4f);
    EXPECT_TRUE(m_rig->GroundLookPos() == Vector3(0.0f, 0.0f, 18.0f));
    // The yaw is checked only as a range of 10 degrees, while pitch, distance and look position
    // have exact end values.
    EXPECT_GE(m_rig->Yaw(), 140.0f);
    EXPECT_LE(m_rig->Yaw(), 150.0f);

    // Entry 1 is used by SetIntroState(1), so it must be filled before that call. After 16 frames,
    // 2 s, the look position has moved from z 0 to z 2, with the yaw taken from the entry's first
    // value.
    m_rig->m_introPan[1] = {30.0f, Vector3(0, 0, 0), Vector3(0, 0, 10), 12.0f};
    m_rig->SetIntroState(1);
    Frames(16);
    EXPECT_TRUE(m_rig->GroundLookPos() == Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(m_rig->Yaw(), 30.0f);
    EXPECT_EQ(m_rig->Pitch(), 40.0f);
}

TEST_F(CameraControllerTest, TitleScreenTurnsAndStaysWrapped) {
    Game::State = GameState::TitleScreen();
    m_rig->Init(false);
    EXPECT_TRUE(m_rig->GroundLookPos() == Vector3(0.5f, 0.0f, 10.0f));
    EXPECT_EQ(m_rig->LookDist(), 17.0f);
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        // Checked every frame, since the yaw must stay wrapped all the way and not just at the
        // end.
        ASSERT_GE(m_rig->Yaw(), -180.0f);
        ASSERT_LT(m_rig->Yaw(), 180.0f);
    }
    // The view turns back by 2 degrees a second from 135. 200 frames are 25 s, so it ends at 135 -
    // 50 = 85. Normalising the difference compares angles even if they are a full turn apart.
    EXPECT_NEAR(Angle::Normalize(m_rig->Yaw() - (135.0f - 2.0f * 200 * kFrame)), 0.0f, 1e-3f);
}

TEST(CameraIdealDistanceTest, FramesTheTileCount) {
    const struct {
        int Tiles;
        float Expected;
    } cases[] = {{0, 0.0f}, {1, 10.5f}, {4, 15.92f}, {9, 20.30f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(CameraController::GetIdealLookDistance(c.Tiles), c.Expected, 0.005f) << c.Tiles;
    }
    // A size counts as its area, so 2 by 2 equals four tiles.
    EXPECT_EQ(CameraController::GetIdealLookDistance(Vector2i(2, 2)),
              CameraController::GetIdealLookDistance(4));
}

} // namespace
