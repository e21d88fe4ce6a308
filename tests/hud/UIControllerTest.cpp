/*
 * Checks how the controller keeps dialogs on a stack and in a queue, and how the shared background
 * follows the top dialog. Probe dialogs with different flags are added to the real canvas, and the
 * controller is rebuilt so that it registers them. Table tests play a list of operations and
 * compare stack, queue, visible probes and logged errors; the other tests cover hooks, sounds,
 * reset, registration, overlays and taps. Probes added later inside a test need another rebuild
 * before they can be opened by name.
 */
#include "hud/UIController.h"

#include "core/AudioManager.h"
#include "game/Game.h"
#include "hud/UIBackground.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "support/MenuScenario.h"
#include "support/ProbeMenu.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;
using menutest::ProbeMenu;

// Errors() matches and strips this prefix, so the tables list just the part of the message after
// it.
constexpr std::string_view kErrorPrefix = "UIController error - ";

// The real scene with three test dialogs, registered by a fresh controller: A dims and closes on a tap,
// B has no background, C closes on a tap without dimming.
class MenuStackTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.Boot());
        m_probes["A"] = menutest::AddProbe(menutest::UiCanvas(), "A", {.Close = true, .Overlay = true});
        m_probes["B"] = menutest::AddProbe(menutest::UiCanvas(), "B");
        m_probes["C"] = menutest::AddProbe(menutest::UiCanvas(), "C", {.Close = true});
        menutest::RebuildController();
        // Messages logged while booting and rebuilding are dropped, so Errors() reports what the
        // test itself caused.
        m_scenario.Log().Clear();
    }

    static UIController& Controller() { return *UIController::Instance; }
    static UIBackground& Background() { return *UIBackground::Instance; }
    ProbeMenu& Probe(const std::string& name) { return *m_probes.at(name); }

    // Names come out in the map's alphabetical order, not in stack order, so expected lists must
    // be written alphabetically.
    std::vector<std::string> Visible() const {
        std::vector<std::string> names;
        for (const auto& [name, probe] : m_probes) {
            if (probe->IsInUse()) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Keeps the order in which messages were logged and passes over those without the controller's
    // prefix, so unrelated log output can't fail a table case.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const std::string& message : m_scenario.Log().Messages()) {
            if (message.starts_with(kErrorPrefix)) {
                errors.push_back(message.substr(kErrorPrefix.size()));
            }
        }
        return errors;
    }

    MenuScenario m_scenario;
    std::map<std::string, ProbeMenu*> m_probes;
};

enum class Op { Open, Replace, Queue, Close, CloseTop };

// One operation and the dialog it acts on. CloseTop ignores the name, which the tables leave
// empty.
struct Step {
    Op Operation;
    std::string Name;
};

// Steps to play and the state expected after the last one. Stack is listed from bottom to top, so
// {"A", "B"} means that B is on top, and Queue starts with the dialog to be shown next.
struct StackCase {
    const char* Title;
    std::vector<Step> Steps;
    std::vector<std::string> Stack;
    std::vector<std::string> Queue;
    std::vector<std::string> Visible;
    std::vector<std::string> Errors;
};

// Passes true for the instant argument in each call, so shows and hides take effect at once and
// the state can be checked without running frames.
void Apply(UIController& controller, const Step& step) {
    switch (step.Operation) {
    case Op::Open:
        return controller.OpenDialog(step.Name, true);
    case Op::Replace:
        return controller.ReplaceDialog(step.Name, true);
    case Op::Queue:
        return controller.QueueDialog(step.Name, true);
    case Op::Close:
        return controller.CloseDialog(step.Name, true);
    case Op::CloseTop:
        return controller.CloseTopDialog(true);
    }
}

class MenuStackTableTest : public MenuStackTest, public testing::WithParamInterface<StackCase> {};

TEST_P(MenuStackTableTest, SequenceLeavesStackQueueAndVisibility) {
    const StackCase& test = GetParam();
    for (const Step& step : test.Steps) {
        Apply(Controller(), step);
    }
    EXPECT_EQ(Controller().StackNames(), test.Stack);
    EXPECT_EQ(Controller().QueueNames(), test.Queue);
    EXPECT_EQ(Visible(), test.Visible);
    EXPECT_EQ(Errors(), test.Errors);
    // The game's dialog flag has to agree with the stack: set while at least one dialog is on it,
    // clear once it is empty.
    EXPECT_EQ(Game::Instance->IsDialogInUse(), !test.Stack.empty());
}

// Dialogs refused by the controller leave stack and queue as they were and add one error. As an
// example of the queue, OneQueuedShownPerClose opens A and queues B and C; closing A empties the
// stack, so B is taken from the front and C keeps waiting. In QueueServedOnlyWhenTheStackEmpties
// the close of B uncovers A instead, and C stays queued.
const std::vector<StackCase> kStackCases = {
    {"OpenOverAnotherHidesIt", {{Op::Open, "A"}, {Op::Open, "B"}}, {"A", "B"}, {}, {"B"}, {}},
    {"ClosingTheTopShowsTheOneBelow",
     {{Op::Open, "A"}, {Op::Open, "B"}, {Op::Close, "B"}},
     {"A"},
     {},
     {"A"},
     {}},
    {"OpenTheTopAgain",
     {{Op::Open, "A"}, {Op::Open, "A"}},
     {"A"},
     {},
     {"A"},
     {"trying to open menu that's already in stack: A"}},
    {"OpenOneLowerInTheStack",
     {{Op::Open, "A"}, {Op::Open, "B"}, {Op::Open, "A"}},
     {"A", "B"},
     {},
     {"B"},
     {"trying to open menu that's already in stack: A"}},
    {"CloseOneLowerInTheStack",
     {{Op::Open, "A"}, {Op::Open, "B"}, {Op::Close, "A"}},
     {"A", "B"},
     {},
     {"B"},
     {"trying to close menu not on top of stack: A"}},
    {"CloseOneNeverOpened",
     {{Op::Close, "A"}},
     {},
     {},
     {},
     {"trying to close menu that's not in stack or queue: A"}},
    {"QueueOnAnEmptyStackOpens", {{Op::Queue, "A"}}, {"A"}, {}, {"A"}, {}},
    {"QueuedWaitForTheStack",
     {{Op::Open, "A"}, {Op::Queue, "B"}, {Op::Queue, "C"}},
     {"A"},
     {"B", "C"},
     {"A"},
     {}},
    {"OneQueuedShownPerClose",
     {{Op::Open, "A"}, {Op::Queue, "B"}, {Op::Queue, "C"}, {Op::CloseTop, ""}},
     {"B"},
     {"C"},
     {"B"},
     {}},
    {"QueueServedOnlyWhenTheStackEmpties",
     {{Op::Open, "A"}, {Op::Open, "B"}, {Op::Queue, "C"}, {Op::CloseTop, ""}},
     {"A"},
     {"C"},
     {"A"},
     {}},
    {"SameDialogQueuedTwice",
     {{Op::Open, "A"}, {Op::Queue, "B"}, {Op::Queue, "B"}},
     {"A"},
     {"B", "B"},
     {"A"},
     {}},
    {"ClosingAQueuedDialogDropsItSilently",
     {{Op::Open, "A"}, {Op::Queue, "B"}, {Op::Close, "B"}, {Op::Close, "A"}},
     {},
     {},
     {},
     {}},
    {"OpenAQueuedDialog",
     {{Op::Open, "A"}, {Op::Queue, "B"}, {Op::Open, "B"}},
     {"A"},
     {"B"},
     {"A"},
     {"trying to open menu that's already in queue: B"}},
    {"ReplaceTheTop", {{Op::Open, "A"}, {Op::Open, "B"}, {Op::Replace, "C"}}, {"A", "C"}, {}, {"C"}, {}},
    {"ReplaceOnAnEmptyStackOpens", {{Op::Replace, "C"}}, {"C"}, {}, {"C"}, {}},
    {"ReplaceWithTheTopItself",
     {{Op::Open, "A"}, {Op::Replace, "A"}},
     {"A"},
     {},
     {"A"},
     {"trying to open menu that's already in stack: A"}},
    {"CloseTopOfAnEmptyStack", {{Op::CloseTop, ""}}, {}, {}, {}, {}},
    {"UnknownName", {{Op::Open, "Nowhere"}}, {}, {}, {}, {"no menu registered under the name: Nowhere"}},
};

// The title becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, MenuStackTableTest, testing::ValuesIn(kStackCases),
                         [](const auto& info) { return std::string(info.param.Title); });

// A is shown twice, once when opened and once when B closes above it, and hidden once when B
// covers it. That gives two show hooks and one hide hook for A.
TEST_F(MenuStackTest, UncoveredDialogRunsItsShowHookAgain) {
    Controller().OpenDialog("A", true);
    Controller().OpenDialog("B", true);
    Controller().CloseDialog("B", true);
    EXPECT_EQ(Probe("A").ShowHooks, 2);
    EXPECT_EQ(Probe("A").HideHooks, 1);
    EXPECT_EQ(Probe("B").HideHooks, 1);
}

// Every sound request takes the first pooled source and moves it to the end.
TEST_F(MenuStackTest, ExitClickOnlyWhenTheTopClosesWithAnimation) {
    const auto& pool = AudioManager::Instance->AudioSourcePool;
    // With a single source the front would look the same after a request, and a sound could not be
    // told from silence.
    ASSERT_GE(pool.size(), 2u);
    Controller().OpenDialog("B", true);
    // Noted after the dialog has opened, so whatever opening does to the pool is not mistaken for
    // the closing click.
    const platform::AudioSource* next = pool.front().Get();
    Controller().CloseTopDialog(true);
    EXPECT_EQ(pool.front().Get(), next) << "an instant close is silent";

    Controller().OpenDialog("B", true);
    Controller().CloseTopDialog(false);
    // The noted source was at the front before the animated close; finding it at the back shows
    // that one sound request took it.
    EXPECT_EQ(pool.back().Get(), next);
}

// Sets up each kind of state that Reset has to deal with: two dialogs on the stack, one in the
// queue, a background in use, a dialog shown without the controller, and an overlay. Only the
// overlay may still be in use afterwards.
TEST_F(MenuStackTest, ResetHidesDialogsAndKeepsOverlays) {
    ProbeMenu* hud = menutest::AddProbe(menutest::UiCanvas(), "HudPiece", {}, UIMenu::CategoryOverlay);
    ProbeMenu* loose = menutest::AddProbe(menutest::UiCanvas(), "LooseDialog");
    menutest::RebuildController();
    Controller().ShowOverlay("HudPiece", true);
    loose->ShowUiElement(true);
    Controller().OpenDialog("A", true);
    Controller().OpenDialog("C", true);
    Controller().QueueDialog("B", true);
    ASSERT_TRUE(Background().IsInUse());

    Controller().Reset();

    EXPECT_TRUE(Controller().StackNames().empty());
    EXPECT_TRUE(Controller().QueueNames().empty());
    EXPECT_FALSE(Game::Instance->IsDialogInUse());
    EXPECT_TRUE(Visible().empty());
    EXPECT_FALSE(loose->IsInUse()) << "a dialog shown outside the stack is hidden too";
    EXPECT_FALSE(Background().IsInUse());
    EXPECT_TRUE(hud->IsInUse());
    EXPECT_FALSE(Game::Instance->IsDialogInUse());
}

TEST_F(MenuStackTest, RegistrationFirstNameWinsAndSkipsMenusWithoutElement) {
    platform::GameObject* group = platform::GameObject::Create("Group", menutest::UiCanvas());
    group->SetActive(false);
    // Sits under an inactive group that was created before the second Twin, so it comes first in
    // the hierarchy although it can't be seen.
    ProbeMenu* first = menutest::AddProbe(group->GetTransform(), "Twin");
    menutest::AddProbe(menutest::UiCanvas(), "Twin");
    // Has the menu component but no element to show, so registration must log its name and leave
    // it out, and GetMenu finds nothing.
    platform::GameObject::Create("Bare", menutest::UiCanvas())->AddComponent<ProbeMenu>();
    menutest::RebuildController();

    EXPECT_EQ(Controller().GetMenu("Twin"), first) << "inactive objects count, in hierarchy order";
    EXPECT_TRUE(m_scenario.Log().Contains(platform::LogLevel::Info, "Menu name failed: Bare"));
    EXPECT_EQ(Controller().GetMenu("Bare"), nullptr);
}

// An overlay is shown and hidden by name, yet leaves the stack count, the dialog flag and the
// background alone.
TEST_F(MenuStackTest, OverlaysStayOutsideTheStack) {
    ProbeMenu* hud = menutest::AddProbe(menutest::UiCanvas(), "HudPiece", {}, UIMenu::CategoryOverlay);
    menutest::RebuildController();
    Controller().ShowOverlay("HudPiece", true);
    EXPECT_TRUE(hud->IsInUse());
    EXPECT_EQ(Controller().StackCount(), 0);
    EXPECT_FALSE(Game::Instance->IsDialogInUse());
    EXPECT_FALSE(Background().IsInUse());
    Controller().HideOverlay("HudPiece", true);
    EXPECT_FALSE(hud->IsInUse());
}

// A probe to open, whether it is busy, and what is expected of the background and of a tap on the
// screen corner. Alpha is compared only when the background is shown.
struct BackgroundCase {
    const char* Title;
    const char* Dialog;
    bool Busy;
    bool BackgroundShown;
    float Alpha;
    bool ClosedByTap;
};

class BackgroundTableTest : public MenuStackTest, public testing::WithParamInterface<BackgroundCase> {};

// The tap lands in the corner, beside the dialog. A closes on it with the background at 154/255,
// about 0.604; C closes as well although its background is fully transparent. With Busy set, A
// keeps the same dimmed background but survives the tap.
TEST_P(BackgroundTableTest, TapBesideTheDialog) {
    const BackgroundCase& test = GetParam();
    Probe(test.Dialog).Busy = test.Busy;
    Controller().OpenDialog(test.Dialog, true);
    EXPECT_EQ(Background().IsInUse(), test.BackgroundShown);
    if (test.BackgroundShown) {
        EXPECT_NEAR(Background().m_overlayImage->GetColor().a, test.Alpha, 1e-3f);
    }
    m_scenario.Script().Tap(MenuScenario::Corner());
    // The scripted tap is played over frames, so a few must pass before its effect can be checked.
    m_scenario.RunFrames(4);
    EXPECT_EQ(Controller().StackCount() == 0, test.ClosedByTap);
    EXPECT_EQ(Probe(test.Dialog).IsInUse(), !test.ClosedByTap);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BackgroundTableTest,
    testing::Values(BackgroundCase{"DimmedAndClosing", "A", false, true, 154.0f / 255.0f, true},
                    BackgroundCase{"TransparentStillCloses", "C", false, true, 0.0f, true},
                    BackgroundCase{"BusyDialogStays", "A", true, true, 154.0f / 255.0f, false},
                    BackgroundCase{"NoBackground", "B", false, false, 0.0f, false}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(MenuStackTest, TapOfTheFingerThatOpenedTheDialogIsIgnored) {
    // The press lasts 6 frames and only 3 are run before the dialog opens, so the finger is still
    // down at that moment and the background starts out waiting for it to lift.
    m_scenario.Script().LongPress(MenuScenario::Corner(), 6);
    m_scenario.RunFrames(3);
    ASSERT_GT(Game::Instance->Touch()->TouchCount(), 0);
    Controller().OpenDialog("A", false);
    ASSERT_TRUE(Background().IsWaitingForTouchOff());

    // Six more frames take the press past its end. The lift must end the waiting without closing
    // A; the separate tap that follows is the one that closes it.
    m_scenario.RunFrames(6);
    EXPECT_TRUE(Controller().IsTopDialog("A")) << "the opening finger lifted over the background";
    EXPECT_FALSE(Background().IsWaitingForTouchOff());

    m_scenario.Script().Tap(MenuScenario::Corner());
    m_scenario.RunFrames(4);
    EXPECT_EQ(Controller().StackCount(), 0);
    EXPECT_FALSE(Background().IsInUse());
}

// One background serves all dialogs. B wants none, so covering A releases it and clears its
// foreground; closing B shows A again, which claims it back.
TEST_F(MenuStackTest, DialogWithoutBackgroundHidesTheOneInUse) {
    Controller().OpenDialog("A", true);
    ASSERT_TRUE(Background().IsInUse());
    Controller().OpenDialog("B", true);
    EXPECT_FALSE(Background().IsInUse());
    EXPECT_EQ(Background().Foreground(), nullptr);
    Controller().CloseDialog("B", true);
    EXPECT_TRUE(Background().IsInUse()) << "A takes the background again";
    EXPECT_EQ(Background().Foreground(), &Probe("A"));
}

} // namespace
