/*
 * Tests the saucer panel and the small second view that opens with it. Opening the panel on a
 * saucer starts the inset view, enabling the actions brings up a prompt that tracks the saucer,
 * and closing the panel takes the prompt away at once while the view fades out. The tests call
 * these steps directly and compare the widgets with the main camera's projection and with frame
 * sizes worked out by hand. The view's own toggle and reset are tried without the panel.
 */
#include "core/GameContext.h"
#include "hud/HUDDisaster.h"
#include "hud/HUDPictureInPicture.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiConversions.h"
#include "progression/Currency.h"
#include "support/MenuScenario.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/Ufo.h"

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// The saucer panel and the picture-in-picture view in a city past its tutorial, fed by the scene's own
// saucer without its attack sequence.
class EventPanelsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ASSERT_NE(HUDDisaster::Instance, nullptr);
        ASSERT_NE(HUDPictureInPicture::Instance, nullptr);
        ASSERT_NE(DisasterManager::Instance, nullptr);
        ASSERT_NE(DisasterManager::Instance->m_ufoDisaster.Get(), nullptr);
    }

    // The resolution is shared by all tests in the process, so it is put back here, where it also
    // happens when an assertion ends a test early.
    void TearDown() override { platform::Screen::SetResolution(1280, 720); }

    static HUDDisaster& Panel() { return *HUDDisaster::Instance; }
    static HUDPictureInPicture& Pip() { return *HUDPictureInPicture::Instance; }
    static Ufo& Saucer() { return *DisasterManager::Instance->m_ufoDisaster.Get(); }
    static bool ActionsShown() { return Panel().m_actionsRoot->ActiveSelf(); }
    static bool PipCameraOn() { return Pip().m_PIPCamera->GetGameObject()->ActiveSelf(); }

    // The object must carry a RectTransform; the result is in screen pixels, like the camera's
    // projected points.
    static platform::Vector2 ScreenCentre(const platform::GameObject& object) {
        return platform::UiConversions::ScreenRect(*object.GetComponent<platform::RectTransform>()).Center();
    }

    MenuScenario m_scenario;
};

TEST_F(EventPanelsTest, TheHealthBarShowsWhatIsLeftOfTheSaucer) {
    m_scenario.RunFrameCalling([] { Panel().Open(Saucer(), CurrencyType::Gems, 40); });
    m_scenario.RunFrames(20);
    ASSERT_TRUE(Panel().IsInUse());
    EXPECT_FLOAT_EQ(Panel().m_health->FillAmount(), 1.0f);
    EXPECT_EQ(Panel().m_currencyText->GetText(), "40");
    EXPECT_EQ(Panel().m_currencyImage->GetSprite(), Currency::GetIcon(CurrencyType::Gems));
    EXPECT_FALSE(ActionsShown()) << "no prompt until the beam lifts";

    // The argument is the share taken, so the fill is one minus it: 0.25 taken leaves 0.75. Ending
    // on 0 after 1 shows that the bar is set from each call and does not add up damage.
    const std::pair<float, float> cases[] = {{0.25f, 0.75f}, {0.5f, 0.5f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    for (const auto& [taken, fill] : cases) {
        Panel().UpdateHealth(taken);
        EXPECT_FLOAT_EQ(Panel().m_health->FillAmount(), fill) << taken << " taken";
    }

    m_scenario.RunFrameCalling([] { Panel().Close(); });
    m_scenario.RunFrames(30);
    EXPECT_FALSE(Panel().IsOnScreen());
    EXPECT_EQ(Panel().Target(), nullptr);
}

// At both screen shapes the prompt keeps its offset from the saucer's screen point, off the canvas too, and
// the second camera draws exactly inside the frame's border.
TEST_F(EventPanelsTest, ThePromptFollowsTheSaucerAndTheInsetViewFitsItsFrameAtBothScreenShapes) {
    struct Shape {
        int Width;
        int Height;
        // Expected bottom edge of the inset camera's view, in pixels from the bottom of the
        // screen.
        float ViewY;
    };
    for (const Shape shape : {Shape{1280, 720, 128.0f}, Shape{720, 1280, 368.0f}}) {
        SCOPED_TRACE(shape.Width);
        platform::Screen::SetResolution(shape.Width, shape.Height);
        // Gives the canvas a few frames to lay itself out at the new size before anything is
        // measured.
        m_scenario.RunFrames(5);
        m_scenario.RunFrameCalling([] {
            Panel().Open(Saucer(), CurrencyType::Coins, 300);
            // Opening alone leaves the prompt hidden; this call is what shows it.
            Panel().EnableActions();
        });
        m_scenario.RunFrames(20);
        ASSERT_TRUE(ActionsShown());
        ASSERT_TRUE(Pip().IsOnScreen()) << "the attack opens the inset view";
        EXPECT_TRUE(PipCameraOn());

        const platform::Camera& camera = *GameContext::MainCamera();
        const float scale = Panel().GetComponentInParent<platform::Canvas>(true)->ScaleFactor();
        // The offset is in canvas units and the projected point in pixels, so it is scaled before
        // the two are added.
        const platform::Vector2 offset = Panel().m_actionsOffset * scale;
        // The second position is far to the left, off the canvas, so a prompt held at the screen
        // edge would fail.
        for (const platform::Vector3 saucerAt :
             {platform::Vector3(2.0f, 6.0f, 8.0f), platform::Vector3(-40.0f, 6.0f, 8.0f)}) {
            Saucer().GetTransform()->SetPosition(saucerAt);
            // The prompt follows during the frame, so reading it straight after the move would
            // give the old place.
            m_scenario.RunFrames(1);
            const platform::Vector3 screen = camera.WorldToScreenPoint(saucerAt);
            const platform::Vector2 prompt = ScreenCentre(*Panel().m_actionsRoot);
            EXPECT_NEAR(prompt.x, screen.x + offset.x, 0.5f) << saucerAt.x;
            EXPECT_NEAR(prompt.y, screen.y + offset.y, 0.5f) << saucerAt.x;
        }

        // The frame is 300 x 200 canvas units, 16 in from the left and 140 below the middle (180 in
        // portrait); its border 8.
        const platform::Rect frame = platform::UiConversions::ScreenRect(Pip().m_PIPImage->Rect());
        const platform::Rect view = Pip().m_PIPCamera->PixelRect();
        // Left is 16 + 8 = 24, width 300 - 16 = 284, height 200 - 16 = 184. In landscape the
        // frame's centre is at 360 - 140 = 220, its bottom at 120 and the view's at 128; in
        // portrait 640 - 180 = 460, 360 and 368.
        EXPECT_NEAR(view.x, 24.0f, 0.01f);
        EXPECT_NEAR(view.y, shape.ViewY, 0.01f);
        EXPECT_NEAR(view.width, 284.0f, 0.01f);
        EXPECT_NEAR(view.height, 184.0f, 0.01f);
        EXPECT_TRUE(frame.Contains(platform::Vector2(view.x, view.y)));
        EXPECT_TRUE(frame.Contains(platform::Vector2(view.XMax(), view.YMax())));

        m_scenario.RunFrameCalling([] { Panel().Close(); });
        EXPECT_FALSE(ActionsShown());
        ASSERT_TRUE(m_scenario.RunUntil([] { return !Pip().IsOnScreen(); }, 60));
        // The camera goes off after the frame has left the screen, so one more frame is run before
        // looking.
        m_scenario.RunFrames(1);
        EXPECT_FALSE(PipCameraOn()) << "off once the frame's hide has finished";
    }
}

TEST_F(EventPanelsTest, TheInsetViewTogglesOnRequestAndResetsAtOnce) {
    EXPECT_FALSE(Pip().IsOnScreen());
    EXPECT_FALSE(PipCameraOn());
    // The flag is a request that the view takes up on its next update and clears, so setting it
    // again means a new toggle.
    Pip().m_toggleOnOff = true;
    m_scenario.RunFrames(2);
    EXPECT_TRUE(Pip().IsInUse());
    EXPECT_TRUE(PipCameraOn());
    EXPECT_FALSE(Pip().m_toggleOnOff) << "the request is taken";

    Pip().m_toggleOnOff = true;
    m_scenario.RunFrames(2);
    EXPECT_FALSE(Pip().IsInUse());
    // In use ends when the hide starts, on screen when it has finished, and the camera goes by the
    // second.
    EXPECT_TRUE(Pip().IsOnScreen()) << "still fading out";
    EXPECT_TRUE(PipCameraOn()) << "the camera draws while the frame does";

    Pip().m_toggleOnOff = true;
    m_scenario.RunFrames(2);
    // Unlike a toggle, the reset skips the fade: frame and camera are both off with no further
    // frames run.
    m_scenario.RunFrameCalling([] { Pip().Reset(); });
    EXPECT_FALSE(Pip().IsOnScreen());
    EXPECT_FALSE(PipCameraOn());
}

} // namespace
