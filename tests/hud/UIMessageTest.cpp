/*
 * Checks the single message box that UIMessage::Show fills and opens from its arguments, and the
 * ways it closes. Tests reach it through the static Show and Hide and then inspect
 * UIMessage::Instance. Closing goes either through the button, which hides the box and runs the
 * callback, or through the cancel control, which only hides it. The box counts as an overlay,
 * apart from the dialogs UIController stacks, so several tests also check Game and UIController
 * for side effects. The last test covers the button component that opens a menu by name.
 */
#include "hud/UIMessage.h"

#include "dialogs/DialogInactiveQuit.h"
#include "game/Game.h"
#include "hud/UIButtonOpenMenu.h"
#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"
#include "support/MenuScenario.h"
#include "support/ProbeMenu.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

class MessageBoxTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so Box() is not dereferenced after a
    // failed boot.
    void SetUp() override { ASSERT_TRUE(m_scenario.Boot()); }

    static UIMessage& Box() { return *UIMessage::Instance; }
    // A missing part counts as not shown. The check covers the whole hierarchy, so a part also
    // reads as hidden while a parent of it is inactive.
    static bool Active(platform::Component* component) {
        return component != nullptr && component->GetGameObject()->ActiveInHierarchy();
    }
    static bool Active(platform::GameObject* object) {
        return object != nullptr && object->ActiveInHierarchy();
    }

    MenuScenario m_scenario;
};

// One call of Show and the parts expected to be visible after it.
struct ShowCase {
    // Names the test case, not the box: it becomes the suffix of the parameterised test, so it
    // must be unique and made of letters, digits or underscores.
    const char* Title;
    // Serves as the button's label; an empty string means a box without a button.
    std::string Buttons;
    // No value and an empty string differ: the first hides the title bar, the second shows it with
    // no text.
    std::optional<std::string> TitleText;
    bool WithSprite;
    bool ButtonShown;
    bool TitlebarShown;
};

class MessageBoxShowTest : public MessageBoxTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(MessageBoxShowTest, PartsFollowTheArguments) {
    const ShowCase& test = GetParam();
    platform::SpritePtr sprite;
    if (test.WithSprite) {
        sprite = platform::SpriteAtlas::Current().Add(
            "test_coin", platform::SpriteImage::Circle(16, platform::Color::Yellow()));
    }
    // The view points into the test parameter, which outlives the call to Show.
    const std::optional<std::string_view> title =
        test.TitleText ? std::optional<std::string_view>(*test.TitleText) : std::nullopt;
    UIMessage::Show("Collect more coins", test.Buttons, title, sprite, nullptr);

    ASSERT_TRUE(Box().IsInUse());
    EXPECT_EQ(Box().MessageText->GetText(), "Collect more coins");
    EXPECT_EQ(Active(Box().Button.Get()), test.ButtonShown);
    // The label is compared only when the button shows, so its text in a box without one is left
    // open.
    if (test.ButtonShown) {
        EXPECT_EQ(Box().ButtonText->GetText(), test.Buttons);
    }
    EXPECT_EQ(Active(Box().Titlebar.Get()), test.TitlebarShown);
    // Without a title the text must still be empty, so a title from an earlier box cannot linger
    // behind the hidden bar.
    EXPECT_EQ(Box().TitleText->GetText(), test.TitleText.value_or(""));
    EXPECT_EQ(Active(Box().Icon.Get()), test.WithSprite);
    if (test.WithSprite) {
        EXPECT_EQ(Box().Icon->GetSprite(), sprite);
    }
    EXPECT_TRUE(Active(Box().CancelButton.Get())) << "every box can be closed";
    EXPECT_FALSE(Game::Instance->IsDialogInUse()) << "the box is not a stacked dialog";
}

// Button, title and icon follow their own arguments. "Quit" with a title and no sprite, for
// instance, must give a button and a title bar but no icon.
INSTANTIATE_TEST_SUITE_P(
    Arguments, MessageBoxShowTest,
    testing::Values(ShowCase{"ShortageWithIcon", "", std::string("Oops"), true, false, true},
                    ShowCase{"QuestionWithButton", "Quit", std::string("Quit Game"), false, true, true},
                    ShowCase{"HintWithoutTitle", "", std::nullopt, false, false, false},
                    ShowCase{"EmptyTitleShowsAnEmptyBar", "OK", std::string(""), false, true, true}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(MessageBoxTest, BoxWithoutButtonClosesThroughItsCancelControl) {
    bool called = false;
    UIMessage::Show("Not enough cards", "", std::string_view("Oops"), nullptr, [&] { called = true; });
    ASSERT_TRUE(Game::Instance->IsOverlayDialogInUse());
    // The tap is only scripted here; the frames run next are what deliver it to the control.
    m_scenario.Script().Tap(MenuScenario::ScreenCentre(*Box().CancelButton));
    m_scenario.RunFrames(4);
    EXPECT_FALSE(Box().IsInUse());
    EXPECT_FALSE(Game::Instance->IsOverlayDialogInUse());
    EXPECT_FALSE(called) << "cancel never runs the callback";
}

TEST_F(MessageBoxTest, ButtonHidesFirstThenRunsTheCallback) {
    int calls = 0;
    UIMessage::Show("Leave?", "OK", std::string_view("Leave City"), nullptr, [&] {
        ++calls;
        // Opening a second box from the callback exposes the order: if the hide came after the
        // callback, it would take this new box down too.
        UIMessage::Show("Follow-up", "", std::nullopt, nullptr, nullptr);
    });
    m_scenario.Script().Tap(MenuScenario::ScreenCentre(*Box().Button));
    m_scenario.RunFrames(4);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Box().IsInUse()) << "the callback's own box stays up";
    EXPECT_EQ(Box().Message(), "Follow-up");
}

TEST_F(MessageBoxTest, SecondShowReplacesTheCallback) {
    bool first = false;
    bool second = false;
    UIMessage::Show("One", "OK", std::nullopt, nullptr, [&] { first = true; });
    UIMessage::Show("Two", "OK", std::nullopt, nullptr, [&] { second = true; });
    // Runs the button's handler without a tap. Only the callback from the latest Show may fire,
    // and the box closes although Show was called twice.
    Box().YesCallback();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_FALSE(Box().IsInUse());
}

TEST_F(MessageBoxTest, ShowReplacesTheInactivityCountdown) {
    // The countdown dialog is brought up inside an entered game slot, and the assertion before
    // Show makes sure there is something to replace.
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    DialogInactiveQuit::Instance->Show();
    ASSERT_TRUE(DialogInactiveQuit::Instance->IsInUse());
    UIMessage::Show("Hello", "", std::nullopt, nullptr, nullptr);
    EXPECT_FALSE(DialogInactiveQuit::Instance->IsInUse());
    // Checked apart from visibility, because a hidden dialog that went on counting could still run
    // out.
    EXPECT_FALSE(DialogInactiveQuit::Instance->IsCountingDown());
    EXPECT_TRUE(Box().IsInUse());
}

TEST_F(MessageBoxTest, StackedDialogBelowStaysOpen) {
    menutest::AddProbe(menutest::UiCanvas(), "Below", {.Overlay = true});
    // The controller is rebuilt after the probe is added so that it can open the new menu by name.
    menutest::RebuildController();
    UIController::Instance->OpenDialog("Below", true);
    UIMessage::Show("Above", "OK", std::nullopt, nullptr, nullptr);
    Box().YesCallback();
    // The box was never on the stack, so closing it must not pop the dialog beneath.
    EXPECT_TRUE(UIController::Instance->IsTopDialog("Below"));
    EXPECT_TRUE(UIController::Instance->GetMenu("Below")->IsInUse());
    EXPECT_TRUE(Game::Instance->IsDialogInUse());
}

TEST_F(MessageBoxTest, StaticHideHidesOnlyWhenShown) {
    // A hide with no box up must change nothing.
    UIMessage::Hide();
    EXPECT_FALSE(Box().IsInUse());
    UIMessage::Show("Up", "", std::nullopt, nullptr, nullptr);
    UIMessage::Hide();
    EXPECT_FALSE(Box().IsInUse());
}

TEST_F(MessageBoxTest, OpenMenuButtonOpensItsDialogAndComplainsWhenOpen) {
    menutest::AddProbe(menutest::UiCanvas(), "Target");
    menutest::RebuildController();
    platform::GameObject* object = platform::GameObject::Create("OpenButton", menutest::UiCanvas());
    auto* button = object->AddComponent<platform::Button>();
    // The object stays inactive until m_menu is set, so the opener is first active with its target
    // already in place.
    object->SetActive(false);
    object->AddComponent<UIButtonOpenMenu>()->m_menu = "Target";
    object->SetActive(true);

    button->Press();
    EXPECT_TRUE(UIController::Instance->IsTopDialog("Target"));
    // Clears the log so that the error found below can only come from the second press.
    m_scenario.Log().Clear();
    button->Press();
    EXPECT_TRUE(m_scenario.Log().Contains(
        platform::LogLevel::Error,
        "UIController error - trying to open menu that's already in stack: Target"));
}

} // namespace
