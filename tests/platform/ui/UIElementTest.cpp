/*
 * Checks how a UI element moves between shown and hidden while the game is paused, by stepping
 * engine frames and reading its flags, corners, alpha and finish callbacks. The fixture builds a
 * 200 x 100 dialog with a slide in and a delayed fade out, hides it and then sets the time scale
 * to 0. The tests show and hide it, animated or instantly, and compare the recorded callbacks with
 * the expected order. The frame counts rely on 60 engine frames to the second, so a half-second
 * animation ends on its 30th frame.
 */
#include "platform/ui/UIElement.h"

#include "UiTestScene.h"
#include "platform/scene/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {
namespace {

// A dialog that slides in from the left and fades out, with the game paused (time scale 0).
class UIElementTest : public testing::UiTestScene {
protected:
    // The listeners are subscribed before the instant hide, so whatever that hide reports is
    // cleared from Events and the tests start from an empty list. With the time scale at 0, an
    // animation that ran on scaled time would stand still.
    UIElementTest() {
        RectTransform* rect = Node("DialogOptions", RootTransform(), {200, 100});
        m_element = rect->GetGameObject()->AddComponent<UIElement>();
        m_element->SetName("DialogOptions");
        m_element->SetCategory("Dialogs");
        UIAnimation slide;
        slide.Kind = UIAnimationKind::Move;
        slide.Direction = UIMoveDirection::Left;
        slide.Duration = 0.5f;
        slide.EaseType = Ease::Linear;
        m_element->SetInAnimations({slide});
        UIAnimation fade;
        fade.Kind = UIAnimationKind::Fade;
        fade.Duration = 0.25f;
        // Delay and duration add up: 0.25 s of waiting plus 0.25 s of fading makes the out
        // animation last 0.5 s, or 30 frames.
        fade.Delay = 0.25f;
        m_element->SetOutAnimations({fade});
        m_element->OnShowFinished().Subscribe([this] { Events.push_back("shown"); });
        m_element->OnHideFinished().Subscribe([this] { Events.push_back("hidden"); });
        m_element->Hide(true);
        Events.clear();
        Time::SetTimeScale(0.0f);
    }

    RectTransform& Rect() { return *m_element->GetComponent<RectTransform>(); }

    UIElement* m_element = nullptr;
    std::vector<std::string> Events;
};

TEST_F(UIElementTest, ShowAndHideFollowTheVisibleAndOnScreenSequenceAtTimeScaleZero) {
    EXPECT_FALSE(m_element->IsVisible());
    EXPECT_FALSE(m_element->IsOnScreen());

    m_element->Show();
    EXPECT_TRUE(m_element->IsVisible());
    EXPECT_TRUE(m_element->IsOnScreen());
    // The dialog rests centred at x 400 with its right edge at 500, so the slide has to begin at
    // least 500 units to the left to bring that edge to 0.
    EXPECT_LE(Rect().WorldCorners()[2].x, 1e-3f) << "starts just off the left edge";
    m_engine.RunFrames(29);
    EXPECT_TRUE(Events.empty());
    m_engine.RunFrame();
    EXPECT_EQ(Events, std::vector<std::string>{"shown"});
    EXPECT_TRUE(Rect().AnchoredPosition() == Vector2::Zero()) << "back at its resting place";

    m_element->Hide();
    EXPECT_FALSE(m_element->IsVisible()) << "cleared as soon as the hide starts";
    EXPECT_TRUE(m_element->IsOnScreen()) << "still drawn while the out animation runs";
    // 20 frames are 0.33 s: the 0.25 s delay is over and the fade is about 0.08 s in, so alpha has
    // begun to drop while the element is still on screen.
    m_engine.RunFrames(20);
    EXPECT_TRUE(m_element->IsOnScreen());
    EXPECT_LT(m_element->GetComponent<CanvasGroup>()->Alpha(), 1.0f);
    m_engine.RunFrames(10);
    EXPECT_FALSE(m_element->IsOnScreen());
    EXPECT_EQ(Events, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_EQ(m_element->GetComponent<CanvasGroup>()->Alpha(), 1.0f)
        << "resting values are restored once hidden";
    EXPECT_TRUE(m_element->GetGameObject()->ActiveSelf());

    m_element->Hide();
    m_engine.RunFrames(30);
    EXPECT_EQ(Events.size(), 2u) << "hiding a hidden element does nothing";
}

TEST_F(UIElementTest, InstantShowAndHideFinishAtOnce) {
    m_element->Show(true);
    EXPECT_EQ(Events, std::vector<std::string>{"shown"});
    EXPECT_TRUE(Rect().AnchoredPosition() == Vector2::Zero());
    m_element->Hide(true);
    EXPECT_EQ(Events, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_FALSE(m_element->IsOnScreen());
}

TEST_F(UIElementTest, DeactivateOnHideCanBeSwitchedAtRunTime) {
    m_element->SetDeactivateOnHide(true);
    m_element->Show(true);
    m_element->Hide();
    m_engine.RunFrames(29);
    EXPECT_TRUE(m_element->GetGameObject()->ActiveSelf());
    m_engine.RunFrame();
    EXPECT_FALSE(m_element->GetGameObject()->ActiveSelf());

    m_element->Show(true);
    EXPECT_TRUE(m_element->GetGameObject()->ActiveSelf()) << "showing activates the object again";
    m_element->SetDeactivateOnHide(false);
    m_element->Hide(true);
    EXPECT_TRUE(m_element->GetGameObject()->ActiveSelf());
}

TEST_F(UIElementTest, AShowDuringAHideTurnsBackWithoutAHideFinished) {
    m_element->Show(true);
    m_element->Hide();
    m_engine.RunFrames(20);
    // The hide is cut off 20 frames into its 30, so its finish callback must not run. The 40
    // frames that follow leave room for the half-second show, which reports a second "shown".
    m_element->Show();
    EXPECT_TRUE(m_element->IsVisible());
    m_engine.RunFrames(40);
    EXPECT_EQ(Events, (std::vector<std::string>{"shown", "shown"}));
    EXPECT_TRUE(m_element->IsOnScreen());
    EXPECT_EQ(m_element->GetComponent<CanvasGroup>()->Alpha(), 1.0f);
}

TEST_F(UIElementTest, DirectionsDurationsAndLookups) {
    m_element->SetInDirection(UIMoveDirection::Top);
    m_element->Show();
    EXPECT_GE(Rect().WorldCorners()[0].y, 600.0f - 1e-3f) << "starts above the top edge";
    EXPECT_FLOAT_EQ(m_element->InDuration(), 0.5f);
    EXPECT_FLOAT_EQ(m_element->OutDuration(), 0.5f);

    m_element->GetGameObject()->SetActive(false);
    EXPECT_EQ(UIElement::Find("DialogOptions"), m_element) << "inactive elements are found too";
    EXPECT_EQ(UIElement::FindAll("Dialogs").size(), 1u);
    EXPECT_EQ(UIElement::Find("Missing"), nullptr);
}

} // namespace
} // namespace platform
