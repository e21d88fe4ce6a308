/*
 * Drives a city with scripted fingers and checks what the camera, the building selection and the
 * game's panning state make of them. The fixture brings a fresh scenario to the point where the
 * player has control, and each test then writes touches into the script, runs a set number of
 * frames and reads the result from the game's singletons. Script calls only queue input, so
 * nothing moves until RunFrames plays it, and values such as the starting look point must be read
 * before that. Two-finger tests run one frame first to take a reference length or angle, then
 * compare the camera with the change since that frame.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameCollision.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "render/CameraController.h"
#include "support/Scenario.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using platform::Vector2;
using platform::Vector3;
using scenario::Scenario;

// BuildingUnder gives this layer its name and puts the model on it, so both uses must keep the
// same number.
constexpr int kBuildingLayer = 8;

// Reads the screen size on each call and halves it as a float: 1280 by 720 gives (640, 360), and
// an odd size keeps its half pixel.
Vector2 Centre() {
    return Vector2(static_cast<float>(platform::Screen::Width()) / 2.0f,
                   static_cast<float>(platform::Screen::Height()) / 2.0f);
}

// A city past its tutorial in slot 1, its camera settled in the player's view.
class WorldControlsTest : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on the city,
    // the player camera and a screen free of other UI.
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ASSERT_TRUE(m_scenario.RunUntil([] {
            return CameraController::Instance->CameraMode() == CameraController::Mode::PlayerDefault &&
                   !Scenario::TheGame().IsAnyUIInUse();
        }));
        // The splash of the boot scene lies over everything until it has faded out.
        ASSERT_TRUE(m_scenario.RunUntil([] { return platform::GameObject::Find("SplashCanvas") == nullptr; }))
            << "the splash never went";
        // Runs after the splash is gone, so the first scripted touch comes two frames later than
        // the last frame that could still have seen it.
        m_scenario.RunFrames(2);
    }

    CameraController& Camera() { return *CameraController::Instance; }
    const TouchInput& Touch() { return *Scenario::TheGame().Touch(); }

    // Where the ray through the screen point meets the ground now.
    static Vector3 GroundUnder(Vector2 screen) {
        // Uses the camera as it stands at the call. The same screen point gives another ground
        // point once the camera has panned, which is what the drag test relies on.
        return Utils::LineGroundIntersection(Game::MainCamera()->ScreenPointToRay(screen));
    }

    // A building whose collider stands on the ground under the screen point.
    Building* BuildingUnder(Vector2 screen) {
        // The layer gets its name before the masks are reset, so that masks looked up by the name
        // "Building" from then on can find this layer.
        platform::LayerMask::SetLayerName(kBuildingLayer, "Building");
        GameCollision::ResetLayerMasks();
        platform::GameObject* root = platform::GameObject::Create("TestHouse");
        root->GetTransform()->SetPosition(GroundUnder(screen));
        auto* building = root->AddComponent<Building>();
        // The Building component sits on the root, while the collider, tag and layer sit on this
        // child. A touch therefore hits the model and has to be led back to its parent's building.
        platform::GameObject* model = platform::GameObject::Create("Model", root->GetTransform());
        model->SetTag("Building");
        model->SetLayer(kBuildingLayer);
        // The box is 2 high and centred 1 above the root, so it reaches from the ground point up
        // to 2 above it instead of being half buried.
        model->GetTransform()->SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        model->AddComponent<platform::BoxCollider>()->SetSize(Vector3(3.0f, 2.0f, 3.0f));
        return building;
    }

    // GoogleTest builds a new fixture for each test, so the script, the city and the camera start
    // afresh each time.
    Scenario m_scenario;
};

TEST_F(WorldControlsTest, AQuickTapOnABuildingShowsItsStatus) {
    Building* building = BuildingUnder(Centre());
    // The tap is 5 frames long and 8 are run, which leaves frames after the finger has lifted for
    // the selection to happen.
    m_scenario.Script().Tap(Centre(), 5);
    m_scenario.RunFrames(8);
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForStatus(), building);
}

TEST_F(WorldControlsTest, HoldingAFingerOnABuildingForHalfASecondStartsEditingIt) {
    Building* building = BuildingUnder(Centre());
    // Held for 40 frames and run for 44, so the check comes after the release: the building must
    // still be selected for editing once the finger is gone.
    m_scenario.Script().LongPress(Centre(), 40);
    m_scenario.RunFrames(44);
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForEdit(), building);
}

// Covers three stages in turn: the pan that follows the finger, the drift after a flick, and the
// rest once the drift has died away.
TEST_F(WorldControlsTest, ADragKeepsTheFirstGroundPointUnderTheFingerThenDriftsAndSlowsDown) {
    const Vector2 from = Centre();
    const Vector2 to = Centre() + Vector2(-240.0f, -120.0f);
    const Vector3 lookStart = Camera().GroundLookPos();
    std::vector<Vector2> path;
    // 21 points from start to end, so each frame moves the finger by (-12, -6) pixels.
    for (int i = 0; i <= 20; ++i)
        path.push_back(Vector2::Lerp(from, to, static_cast<float>(i) / 20.0f));
    // The first move already passes the 5 mm threshold, so the pan keeps the point under that position.
    const Vector3 groundTouched = GroundUnder(path[1]);
    // Three more samples at the end point keep the finger still, so that the slow drag ends
    // without speed.
    for (int i = 0; i < 3; ++i)
        path.push_back(to);
    m_scenario.Script().Path(path);
    m_scenario.RunFrames(static_cast<int>(path.size()));
    // The look point must really have moved. Without this check a camera that ignored the drag
    // could be judged only by the tolerance of the next line.
    EXPECT_GT((Camera().GroundLookPos() - lookStart).Magnitude(), 1.0f);
    EXPECT_LT((GroundUnder(to) - groundTouched).Magnitude(), 1.0f);

    // Held still for the last frames: nothing left to drift with; a flick leaves velocity.
    m_scenario.RunFrames(1);
    // A flick of 30 pixels a frame that ends while moving, so that there is a velocity to watch
    // fading. The ASSERT below stops the test if there is none, since the loop would then check
    // nothing.
    m_scenario.Script().Path({to, to + Vector2(-30.0f, 0.0f), to + Vector2(-60.0f, 0.0f)});
    m_scenario.RunFrames(3);
    Vector3 velocity = Scenario::TheGame().PanningVelocity();
    ASSERT_GT(std::abs(velocity.x) + std::abs(velocity.z), 0.1f);
    int frames = 0;
    // Each frame must keep 0.8 of the last velocity on both axes. From 1.0 that gives 0.8, 0.64
    // and so on, falling below 0.01 at the 21st frame. The loop goes on until both axes are at or
    // under 0.01.
    while (std::abs(velocity.x) > 0.01f || std::abs(velocity.z) > 0.01f) {
        m_scenario.RunFrames(1);
        const Vector3 next = Scenario::TheGame().PanningVelocity();
        ASSERT_NEAR(next.x, velocity.x * 0.8f, 1e-4f) << "frame " << frames;
        ASSERT_NEAR(next.z, velocity.z * 0.8f, 1e-4f) << "frame " << frames;
        velocity = next;
        // Ends the test if the velocity never fades, which would otherwise keep the loop running
        // for ever.
        ASSERT_LT(++frames, 200);
    }
    // Below the threshold the camera stands still, and the small velocity left over is neither
    // reduced further nor set to zero: it must equal the last value read in the loop.
    const Vector3 stopped = Camera().GroundLookPos();
    m_scenario.RunFrames(5);
    EXPECT_EQ(Camera().GroundLookPos(), stopped);
    EXPECT_EQ(Scenario::TheGame().PanningVelocity(), velocity);
}

TEST_F(WorldControlsTest, SpreadingTwoFingersToTwiceTheirDistanceHalvesTheLookDistance) {
    const float start = Camera().LookDist();
    m_scenario.Script().Pinch(Centre(), 120.0f, 240.0f, 21);
    // The first frame only sets the reference length. Zoom is measured from there, so the expected
    // distance is the start times first length over last length.
    m_scenario.RunFrames(1);
    const float firstLength = Touch().DualTouchLength();
    m_scenario.RunFrames(19);
    const float lastLength = Touch().DualTouchLength();
    // Only 20 of the 21 pinch frames have run, so the ratio is a little short of 2 and is checked
    // against 1.9.
    EXPECT_GT(lastLength / firstLength, 1.9f);
    EXPECT_NEAR(Camera().LookDist(), start * firstLength / lastLength, 1e-3f);
    // Plays the last pinch frame and the release, where a length of no fingers could turn the
    // distance into NaN.
    m_scenario.RunFrames(3);
    EXPECT_FALSE(std::isnan(Camera().LookDist()));
}

TEST_F(WorldControlsTest, AThirdFingerChangesNothingInAPinch) {
    const float start = Camera().LookDist();
    // The cursor is read before Pinch writes its frames, so it is the index of the first one and
    // the loop can add to exactly those 21.
    const int first = m_scenario.Script().Cursor();
    m_scenario.Script().Pinch(Centre(), 120.0f, 240.0f, 21);
    for (int frame = first; frame < first + 21; ++frame) {
        platform::InputSnapshot& snapshot = m_scenario.Input().Frame(frame);
        // Appends behind the pinch's own touches and raises the count. The extra finger moves 20
        // pixels a frame, from x 50 to x 450, so a zoom that took it into account would miss the
        // expected distance.
        snapshot.Touches[static_cast<size_t>(snapshot.TouchCount++)] = {
            99, Vector2(50.0f + static_cast<float>(frame - first) * 20.0f, 600.0f),
            platform::TouchType::Direct, platform::TouchSampleState::Down};
    }
    m_scenario.RunFrames(1);
    const float firstLength = Touch().DualTouchLength();
    m_scenario.RunFrames(19);
    EXPECT_EQ(Touch().TouchCount(), 2);
    EXPECT_NEAR(Camera().LookDist(), start * firstLength / Touch().DualTouchLength(), 1e-3f);
}

TEST_F(WorldControlsTest, FingersOnOneSpotNeitherZoomNorPoisonTheCamera) {
    const float start = Camera().LookDist();
    // Both distances are zero, so a ratio of lengths would divide zero by zero. The look distance
    // must stay exactly as it was, hence EXPECT_EQ and no tolerance.
    m_scenario.Script().Pinch(Centre(), 0.0f, 0.0f, 10);
    m_scenario.RunFrames(12);
    EXPECT_EQ(Camera().LookDist(), start);
    EXPECT_FALSE(std::isnan(Camera().GroundLookPos().x));
}

TEST_F(WorldControlsTest, TurningTheFingersTurnsTheCameraTheOtherWay) {
    const Angle startYaw(Camera().Yaw());
    m_scenario.Script().Twist(Centre(), 200.0f, 0.0f, 30.0f, 16);
    m_scenario.RunFrames(1);
    const Angle firstAngle = Touch().DualTouchAngle();
    m_scenario.RunFrames(14);
    // Takes the shortest way between the two angles, so a wrap past a full turn doesn't spoil the
    // difference.
    const float turned = firstAngle.ShortestAngleTo(Touch().DualTouchAngle()).Degrees();
    // The finger line's angle is measured from the screen's y axis: turning it anticlockwise lowers it.
    EXPECT_LT(turned, -25.0f);
    // The camera turns by the same amount with the opposite sign: a finger line that reads -28
    // degrees must show as 28 degrees of yaw.
    EXPECT_NEAR(startYaw.ShortestAngleTo(Angle(Camera().Yaw())).Degrees(), -turned, 1e-2f);
}

TEST_F(WorldControlsTest, APanThatStartsOnTheHudWaitsThenPansMarkedAsFromTheUi) {
    platform::GameObject* canvas = platform::GameObject::Find("UICanvas");
    ASSERT_NE(canvas, nullptr);
    platform::GameObject* button = platform::GameObject::Create("TestButton", canvas->GetTransform());
    auto* rect = button->AddComponent<platform::RectTransform>();
    // Anchors and pivot at the lower left corner make the button cover 0 to 200 on both axes of
    // the canvas, around the finger's start at (100, 100).
    rect->SetAnchors(Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    rect->SetPivot(Vector2(0.0f, 0.0f));
    rect->SetSizeDelta(Vector2(200.0f, 200.0f));
    button->AddComponent<platform::Image>()->SetRaycastTarget(true);
    m_scenario.RunFrames(1);
    // Stands under the button at the very point where the finger goes down, so a touch that leaked
    // through to the world would select it and fail the last check.
    Building* building = BuildingUnder(Vector2(100.0f, 100.0f));

    const Vector3 lookStart = Camera().GroundLookPos();
    std::vector<Vector2> path;
    // 31 points, 12 pixels apart. Where canvas units equal pixels, the finger is still on the
    // button at x 196 and has left it at x 208, the tenth point.
    for (int i = 0; i <= 30; ++i)
        path.push_back(Vector2(100.0f + 12.0f * static_cast<float>(i), 100.0f));
    m_scenario.Script().Path(path);
    m_scenario.RunFrames(2);
    ASSERT_TRUE(Touch().Data()[0].IsOverUI);
    EXPECT_EQ(Camera().GroundLookPos(), lookStart) << "waiting while over the HUD";
    bool fromUi = false;
    // Steps one frame at a time because IgnoreUI need not be set for the whole pan; it is enough
    // that it was seen once. Three frames after the path it must be cleared again.
    for (size_t i = 2; i < path.size(); ++i) {
        m_scenario.RunFrames(1);
        fromUi = fromUi || Scenario::TheGame().IgnoreUI();
    }
    EXPECT_TRUE(fromUi);
    EXPECT_GT((Camera().GroundLookPos() - lookStart).Magnitude(), 0.5f);
    m_scenario.RunFrames(3);
    EXPECT_FALSE(Scenario::TheGame().IgnoreUI());
    EXPECT_EQ(BuildingPlacement::Instance->SelectedBuildingForStatus(), nullptr)
        << "a finger that went down on the HUD never taps the world";
    (void)building;
}

TEST_F(WorldControlsTest, NothingReactsWhileADialogIsOpen) {
    // Sets the flag directly instead of opening a dialog, so the test covers the flag alone. The
    // EXPECT below doesn't end the test, so the flag is lowered even when the camera has moved.
    Scenario::TheGame().SetIsDialogInUse(true);
    const Vector3 lookStart = Camera().GroundLookPos();
    m_scenario.Script().Drag(Centre(), Centre() + Vector2(300.0f, 0.0f), 10);
    m_scenario.RunFrames(14);
    EXPECT_EQ(Camera().GroundLookPos(), lookStart);
    Scenario::TheGame().SetIsDialogInUse(false);
}

TEST_F(WorldControlsTest, ASessionResetClearsTheCameraDrift) {
    m_scenario.Script().Path({Centre(), Centre() + Vector2(40.0f, 0.0f), Centre() + Vector2(80.0f, 0.0f),
                              Centre() + Vector2(120.0f, 0.0f)});
    // Runs exactly the four frames of the path, so the drift is still at full strength at the
    // reset. The ASSERT makes sure that there is something to clear.
    m_scenario.RunFrames(4);
    ASSERT_GT(Scenario::TheGame().PanningVelocity().Magnitude(), 0.1f);
    Scenario::TheGame().Reset();
    EXPECT_EQ(Scenario::TheGame().PanningVelocity(), Vector3::Zero());
}

} // namespace
