#include "UiTestScene.h"
#include "platform/scene/Time.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"

namespace platform {
namespace {

// A small menu built the way content builds one: a panel with a button, a toggle and a scrolling row of
// cards, inside a named element that slides in and out. Driven only by scripted touches, with the game
// paused at time scale 0 as a dialog would leave it.
class TestCanvasScenarioTest : public testing::UiTestScene {
protected:
    TestCanvasScenarioTest() {
        RectTransform* panel = Node("Panel", RootTransform(), {600, 400});
        panel->GetGameObject()->AddComponent<Image>()->SetColor(Color(0.1f, 0.1f, 0.1f, 0.9f));
        m_menu = panel->GetGameObject()->AddComponent<UIElement>();
        m_menu->SetName("DialogTest");
        UIAnimation slideIn;
        slideIn.Direction = UIMoveDirection::Bottom;
        slideIn.Duration = 0.25f;
        UIAnimation slideOut = slideIn;
        slideOut.Direction = UIMoveDirection::Right;
        m_menu->SetInAnimations({slideIn});
        m_menu->SetOutAnimations({slideOut});
        m_menu->Hide(true);

        // Button at panel (-200, 120), i.e. screen (200, 420).
        Image* buttonImage = ImageNode("Close", panel->GetTransform(), {120, 60}, {-200, 120});
        m_button = buttonImage->GetGameObject()->AddComponent<Button>();
        RectTransform* label = Node("Label", buttonImage->GetTransform(), {120, 60});
        label->GetGameObject()->AddComponent<Text>()->SetText("Close");
        label->GetGameObject()->GetComponent<Text>()->SetRaycastTarget(false);

        // Toggle at screen (600, 420).
        Image* toggleImage = ImageNode("Sound", panel->GetTransform(), {60, 60}, {200, 120});
        m_toggle = toggleImage->GetGameObject()->AddComponent<Toggle>();
        m_toggle->SetCheckmark(ImageNode("Check", toggleImage->GetTransform(), {40, 40}));
        m_toggle->SetIsOnWithoutNotify(true);

        // A 500 x 120 view at screen (400, 250) over a row of ten 100-wide cards.
        Image* view = ImageNode("Cards", panel->GetTransform(), {500, 120}, {0, -50});
        view->GetGameObject()->AddComponent<Mask>();
        m_scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        m_scroll->SetVertical(false);
        m_scroll->SetInertia(false);
        RectTransform* row = Node("Row", view->GetTransform(), {1100, 120});
        row->SetAnchors({0, 0.5f}, {0, 0.5f});
        row->SetPivot({0, 0.5f});
        row->SetAnchoredPosition({0, 0});
        auto* layout = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        layout->SetPadding({10, 10, 10, 10});
        layout->SetSpacing(0);
        for (int i = 0; i < 10; ++i) {
            ImageNode("Card" + std::to_string(i), row->GetTransform(), {100, 100});
        }
        m_scroll->SetContent(row);

        m_button->OnClick().Subscribe([this] {
            ++Clicks;
            m_menu->Hide();
        });
        m_toggle->OnValueChanged().Subscribe([this](bool on) { ToggleValues.push_back(on); });
        m_menu->OnShowFinished().Subscribe([this] { States.push_back("shown"); });
        m_menu->OnHideFinished().Subscribe([this] { States.push_back("hidden"); });
        Time::SetTimeScale(0.0f);
    }

    UIElement* m_menu = nullptr;
    Button* m_button = nullptr;
    Toggle* m_toggle = nullptr;
    ScrollRect* m_scroll = nullptr;
    int Clicks = 0;
    std::vector<bool> ToggleValues;
    std::vector<std::string> States;
};

TEST_F(TestCanvasScenarioTest, ScriptedTouchesDriveTheWholeMenu) {
    Script().Tap({200, 420});
    PlayScript();
    EXPECT_EQ(Clicks, 0) << "nothing to tap while the menu is hidden";

    m_menu->Show();
    EXPECT_TRUE(m_menu->IsVisible());
    m_engine.RunFrames(15);
    EXPECT_EQ(States, std::vector<std::string>{"shown"});

    Script().Tap({600, 420});
    PlayScript();
    EXPECT_EQ(ToggleValues, std::vector<bool>{false});
    EXPECT_FALSE(m_toggle->Checkmark()->IsEnabled());

    EXPECT_NEAR(m_scroll->HorizontalNormalizedPosition(), 0.0f, 1e-4f);
    Script().Drag({600, 250}, {300, 250}, 15);
    PlayScript();
    // The drag starts on the first 20-pixel step, so the row follows the last 280 pixels of the finger.
    EXPECT_NEAR(m_scroll->HorizontalNormalizedPosition(), 280.0f / 600.0f, 1e-4f)
        << "600 of the row's units are hidden";

    Script().Tap({200, 420});
    PlayScript();
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(m_menu->IsVisible());
    EXPECT_TRUE(m_menu->IsOnScreen()) << "sliding out";
    m_engine.RunFrames(15);
    EXPECT_FALSE(m_menu->IsOnScreen());
    EXPECT_EQ(States, (std::vector<std::string>{"shown", "hidden"}));

    Script().Tap({600, 420});
    PlayScript();
    EXPECT_EQ(ToggleValues.size(), 1u) << "a hidden menu takes no taps";
}

} // namespace
} // namespace platform
