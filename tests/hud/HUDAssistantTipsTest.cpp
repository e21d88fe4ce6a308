/*
 * Tests the advisor's tip sequences, lists of steps that are tapped through in one bubble.
 * ShowTipSequence fills the tip queue and shows the current step through the ordinary message
 * queue; a tap moves TipIndex on. A step can change the HUD mode, the helping hand, the highlight
 * and the overlays, and the close puts HUD and hand back. Other tests let messages or further
 * sequences cut in, or give a step no text. A second fixture plays the intro of a new city, which
 * waits while a sequence runs.
 */
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameState.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDHelpingHand.h"
#include "hud/HUDManager.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/GoalAdvisorPort.h"
#include "support/MenuScenario.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using TipStep = HUDAssistant::TipStep;
using TipList = HUDAssistant::TipList;

// Sets just the text and leaves the other fields at their defaults, so a test spells out only the
// extras its step is about.
TipStep Step(std::string text) {
    TipStep step;
    step.m_message = std::move(text);
    return step;
}

HUDAssistant& Advisor() {
    return *HUDAssistant::Instance;
}

std::string Shown() {
    return Advisor().m_messageText->GetText();
}

// The label can still hold a message's text while the advisor hides, so a matching text counts
// only together with IsInUse.
bool ShowsText(const std::string& text) {
    return Advisor().IsInUse() && Shown() == text;
}

class HUDAssistantTipsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        // These timers start hints of their own, which would mix with the sequences under test;
        // 1e9 s keeps them from running out.
        Advisor().m_taskReminderLength = 1e9f;
        Advisor().m_needsMetLength = 1e9f;
        Advisor().m_deliveryTruckCheckLength = 1e9f;
        Advisor().m_checkCitizensWaitingLength = 1e9f;
        // With no hint marked as shown, the CollectedResource call in a test below counts as the
        // first collection.
        const HUDAssistant::Snapshot fresh;
        Advisor().Restore(&fresh);
        Advisor().ClearAll();
        // Tests below expect the HUD to return to 99 after a sequence, so the starting mode is
        // pinned down here.
        ASSERT_EQ(HUDManager::Instance->HUDMode(), 99);
    }

    // A looping tween to stand in for a HUD element's highlight.
    platform::TweenAnimation* Highlight(const char* name) {
        auto* tween = platform::GameObject::Create(name)->AddComponent<platform::TweenAnimation>();
        platform::TweenAnimationEntry pulse;
        pulse.Kind = platform::TweenAnimationKind::Scale;
        pulse.EndValue = platform::Vector4(1.2f, 1.2f, 1.0f, 0.0f);
        pulse.Duration = 0.5f;
        // The tween loops without end and does not start by itself, so IsPlaying changes because
        // the advisor started or rewound it and not because it ran out.
        pulse.Loops = -1;
        pulse.AutoPlay = false;
        tween->Add(pulse);
        return tween;
    }

    void Tap() {
        Advisor().OnAssistantClicked();
        // 20 frames are a third of a second, longer than the 0.2 s text refresh and the 0.25 s
        // hide, so the effect of the tap has settled when this returns.
        m_scenario.RunFrames(20);
    }

    menutest::MenuScenario m_scenario;
};

TEST_F(HUDAssistantTipsTest, TapsStepThroughASequenceInOneBubbleAndTheCloseRestoresHudAndHand) {
    TipStep pointing = Step("one");
    pointing.m_changeHand = true;
    pointing.m_handMode = 6;
    TipStep barOnly = Step("two");
    barOnly.m_changeHUD = true;
    barOnly.m_hudMode = 10;
    Advisor().QueueMessage("dropped", HUDAssistant::Mode::Warning, -1.0f, HUDAssistant::Overlay::Without,
                           HUDAssistant::TextEntry::NewText);
    Advisor().ShowTipSequence({pointing, barOnly, Step("three")});
    EXPECT_TRUE(HUDAssistant::TipSequenceRunning);
    // The one entry left is the first step itself, since a sequence shows its steps through the
    // message queue.
    ASSERT_EQ(Advisor().MessageQueue().size(), 1u) << "the queued message is dropped";
    m_scenario.RunFrames(20);
    EXPECT_TRUE(ShowsText("one"));
    EXPECT_EQ(HUDHelpingHand::Instance->Mode, 6);

    Tap();
    EXPECT_TRUE(ShowsText("two"));
    EXPECT_EQ(HUDManager::Instance->HUDMode(), 10);
    // Tapped without the helper's 20 frames so that each frame of the change can be looked at; a
    // short flicker would be over by the time Tap returned.
    Advisor().OnAssistantClicked();
    for (int frame = 0; frame < 20; ++frame) {
        m_scenario.RunFrames(1);
        ASSERT_TRUE(Advisor().IsInUse()) << "a following step never hides the advisor";
    }
    EXPECT_EQ(Shown(), "three");

    // The tap on the last step ends the sequence, which takes the HUD from 10 back to 99 and the
    // hand to 0.
    Tap();
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning);
    EXPECT_EQ(HUDManager::Instance->HUDMode(), 99);
    EXPECT_EQ(HUDHelpingHand::Instance->Mode, 0);
    EXPECT_TRUE(Advisor().TipQueue().empty());
    EXPECT_TRUE(m_scenario.RunUntil([] { return !Advisor().IsOnScreen(); }, 30));
}

TEST_F(HUDAssistantTipsTest, ARunningSequenceReplacedByTheFirstCollectionGivesBackItsHudMode) {
    TipStep barOnly = Step("power bar");
    barOnly.m_changeHUD = true;
    barOnly.m_hudMode = 10;
    Advisor().ShowTipSequence({barOnly, Step("more")});
    m_scenario.RunFrames(20);
    ASSERT_EQ(HUDManager::Instance->HUDMode(), 10);

    // Replacing a sequence has to undo its HUD change before the new one starts. Otherwise 10
    // could be remembered as the mode to return to, and the check after the last tap would find 10
    // instead of 99.
    Advisor().CollectedResource(ResourceType::Food);
    EXPECT_EQ(HUDManager::Instance->HUDMode(), 99) << "never left in the replaced sequence's mode";
    EXPECT_EQ(HUDHelpingHand::Instance->Mode, 102) << "the hand on the food bar";
    ASSERT_FALSE(Advisor().TipQueue().empty());
    EXPECT_EQ(Advisor().TipQueue().front().m_message, "Nice! What you collect goes into this bar.");
    m_scenario.RunFrames(20);
    EXPECT_TRUE(ShowsText("Nice! What you collect goes into this bar."));

    Tap();
    Tap();
    EXPECT_EQ(HUDManager::Instance->HUDMode(), 99);
    EXPECT_EQ(HUDHelpingHand::Instance->Mode, 0);
}

TEST_F(HUDAssistantTipsTest, AHighlightChangeRewindsTheOldOneBeforeStartingTheNew) {
    platform::TweenAnimation* shop = Highlight("ShopHighlight");
    platform::TweenAnimation* bar = Highlight("BarHighlight");
    TipStep first = Step("shop");
    first.m_highlightTween = shop;
    TipStep second = Step("bar");
    second.m_highlightTween = bar;
    // Shares its tween with the step before, so moving on must leave the highlight playing without
    // a rewind.
    TipStep third = Step("still bar");
    third.m_highlightTween = bar;
    m_scenario.RunFrames(1);
    Advisor().ShowTipSequence({first, second, third});
    m_scenario.RunFrames(2);
    EXPECT_TRUE(shop->IsPlaying());
    EXPECT_TRUE(m_scenario.Log().Contains("Now highlight tween"));

    // The log is emptied before each tap, so the lines looked for can come only from the change
    // that follows.
    m_scenario.ClearLog();
    Tap();
    EXPECT_FALSE(shop->IsPlaying());
    EXPECT_TRUE(bar->IsPlaying());
    EXPECT_TRUE(m_scenario.Log().Contains("Rewind highlight tween"));
    EXPECT_TRUE(m_scenario.Log().Contains("Now highlight tween"));

    m_scenario.ClearLog();
    Tap();
    EXPECT_TRUE(bar->IsPlaying()) << "the same highlight carries on";
    EXPECT_TRUE(m_scenario.Log().Contains("No highlight tween: still bar"));

    // No tap closes the sequence here. The looping tween would pulse on if clearing did not lead
    // to a rewind as well.
    Advisor().ClearAll();
    m_scenario.RunFrames(2);
    EXPECT_FALSE(bar->IsPlaying()) << "a sequence cleared mid-way rewinds the highlight on screen";
}

TEST_F(HUDAssistantTipsTest, StepsDimOrClearTheBackgroundAndShowTheTipOverlay) {
    TipStep dimmed = Step("dimmed");
    // m_screenOverlayButton dims the background to an alpha of 0.58 and m_screenOverlay brings up
    // the tip overlay; m_screenButton, in the next step, keeps the background in use at alpha 0.
    dimmed.m_screenOverlayButton = true;
    dimmed.m_screenOverlay = true;
    TipStep clear = Step("clear");
    clear.m_screenButton = true;
    Advisor().ShowTipSequence({dimmed, clear, Step("plain")});
    m_scenario.RunFrames(20);
    UIMenu& background = *Advisor().m_backgroundOverlay;
    EXPECT_TRUE(background.IsInUse());
    EXPECT_FLOAT_EQ(Advisor().m_backgroundOverlayImage->GetColor().a, 0.58f);
    EXPECT_TRUE(Advisor().m_tipOverlay->IsInUse());

    Tap();
    // IsInUse is true for both the dimmed and the clear background, so the alpha has to be checked
    // with it.
    EXPECT_TRUE(background.IsInUse());
    EXPECT_FLOAT_EQ(Advisor().m_backgroundOverlayImage->GetColor().a, 0.0f);
    EXPECT_FALSE(Advisor().m_tipOverlay->IsInUse());

    // The last step sets none of the three flags, which must put the background away.
    Tap();
    EXPECT_FALSE(background.IsInUse());
    EXPECT_TRUE(ShowsText("plain"));
}

// A message put in front of a step (the shop's card information, a saucer attack) goes when tapped or when
// its time is up; the sequence then picks up at the step it interrupted, with its overlay, and goes on in
// order to its end, after which nothing is left on screen.
TEST_F(HUDAssistantTipsTest, AnInterruptedSequenceResumesAtTheStepItWasOnAndEndsInOrder) {
    const struct {
        const char* Name;
        const char* Text;
        // A plain function pointer, so the lambdas capture nothing and reach the advisor through
        // Advisor().
        void (*Interrupt)();
        // True for the message without a time limit, which needs a tap to go; the other leaves
        // when its one second is up.
        bool TappedAway;
    } cases[] = {
        {"card information", "card info",
         [] {
             Advisor().ShowMessageNow("card info", HUDAssistant::Mode::Tip, HUDAssistant::Alignment::Top,
                                      Advisor().m_dangerAssistantSprite, -1.0f,
                                      HUDAssistant::Overlay::Without);
         },
         true},
        {"saucer attack", "saucer",
         [] {
             Advisor().ShowMessageNow("saucer", HUDAssistant::Mode::Danger, 1.0f,
                                      HUDAssistant::Overlay::Without);
         },
         false},
    };
    TipStep dimmed = Step("two");
    dimmed.m_screenOverlayButton = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Advisor().ShowTipSequence({Step("one"), dimmed, Step("three")});
        m_scenario.RunFrames(20);
        // Moves to the middle step, so that a resume at the wrong place would show as "one" or
        // "three".
        Tap();
        ASSERT_TRUE(ShowsText("two"));

        c.Interrupt();
        ASSERT_TRUE(m_scenario.RunUntil([&] { return ShowsText(c.Text); }, 60));
        if (c.TappedAway) {
            // This tap must take away the interrupting message without moving the sequence behind
            // it on.
            Advisor().OnAssistantClicked();
        }
        // 120 frames leave room for the one-second message as well as for the advisor's hide and
        // return.
        ASSERT_TRUE(m_scenario.RunUntil([] { return ShowsText("two"); }, 120))
            << "back at the step it was on";
        m_scenario.RunFrames(20);
        // The index counts from 0, so 1 is the step "two".
        EXPECT_EQ(Advisor().TipIndex(), 1);
        // The interrupting message was shown with Overlay::Without, so the step's own overlay has
        // to be in place again on the return.
        EXPECT_TRUE(Advisor().m_backgroundOverlay->IsInUse()) << "with the step's own overlay";
        EXPECT_FLOAT_EQ(Advisor().m_backgroundOverlayImage->GetColor().a, 0.58f);

        Tap();
        EXPECT_TRUE(ShowsText("three"));
        Tap();
        EXPECT_FALSE(HUDAssistant::TipSequenceRunning);
        // A step left behind in the message queue would come up again within this second.
        m_scenario.RunFrames(60);
        EXPECT_FALSE(Advisor().IsOnScreen()) << "no step is left to show after the sequence";
        EXPECT_TRUE(Advisor().MessageQueue().empty());
    }
}

TEST_F(HUDAssistantTipsTest, AMessageQueuedDuringASequenceWaitsUntilItsEnd) {
    Advisor().ShowTipSequence({Step("one"), Step("two")});
    m_scenario.RunFrames(20);
    // A message posted before a sequence is dropped when the sequence starts, but one posted
    // during it is kept and waits behind the steps still to come.
    Advisor().QueueMessage("not connected", HUDAssistant::Mode::Warning, 5.0f, HUDAssistant::Overlay::Without,
                           HUDAssistant::TextEntry::NewText);
    m_scenario.RunFrames(20);
    EXPECT_TRUE(ShowsText("one"));
    Tap();
    EXPECT_TRUE(ShowsText("two")) << "the next step, not the message";
    Tap();
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning);
    EXPECT_TRUE(m_scenario.RunUntil([] { return ShowsText("not connected"); }, 60));
}

// A step with nothing to show cannot be tapped on: the sequence closes instead of holding back every hint.
TEST_F(HUDAssistantTipsTest, AStepWithoutTextClosesItsSequence) {
    TipStep pointing = Step("one");
    pointing.m_changeHand = true;
    pointing.m_handMode = 6;
    const struct {
        const char* Name;
        TipList Steps;
        // Taps needed to reach the step without text; in the first case the sequence starts on it,
        // so none are.
        int Taps;
    } cases[] = {
        {"first step", {Step("")}, 0},
        {"later step", {pointing, Step(""), Step("three")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this, the error logged by the first case would satisfy the check of the second.
        m_scenario.ClearLog();
        Advisor().ShowTipSequence(c.Steps);
        m_scenario.RunFrames(20);
        for (int tap = 0; tap < c.Taps; ++tap) {
            Tap();
        }
        EXPECT_FALSE(HUDAssistant::TipSequenceRunning);
        EXPECT_TRUE(m_scenario.Log().Contains(platform::LogLevel::Error, "Attempted to show empty message"));
        // In the second case the tap on "one" reaches the step without text and the whole sequence
        // closes, so "three" is not reached and the hand goes from 6 back to 0.
        EXPECT_EQ(HUDHelpingHand::Instance->Mode, 0);
        EXPECT_TRUE(m_scenario.RunUntil([] { return !Advisor().IsOnScreen(); }, 60));
        EXPECT_TRUE(Advisor().CanShowTip()) << "the hints may speak again";
    }
}

TEST_F(HUDAssistantTipsTest, TutorialTipsAndIntroSequencesRunByIndexAndIgnoreOthers) {
    // -1 and the size of m_tutorialTips lie just outside its two ends, and 3 is one above the
    // intro index used below. The three calls are checked together: none may start a sequence.
    Advisor().QueueTutorialMessage(-1);
    Advisor().QueueTutorialMessage(static_cast<int>(Advisor().m_tutorialTips.size()));
    Advisor().ShowGameIntroTipSequence(3);
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning);

    GoalAdvisorPort::Get().QueueTutorialMessage(0);
    ASSERT_TRUE(HUDAssistant::TipSequenceRunning) << "the goal scripts reach the tips through their port";
    EXPECT_EQ(Advisor().TipQueue().size(), 1u);
    EXPECT_EQ(Advisor().TipQueue().front().m_message,
              "Welcome to your new town! Let's start with a Cottage, a home for your first citizens.");
    // Started while the tutorial tip is still running. The queue then holds two steps and not
    // three, so the old tip was replaced and not added to.
    Advisor().ShowGameIntroTipSequence(2);
    ASSERT_EQ(Advisor().TipQueue().size(), 2u);
    EXPECT_EQ(Advisor().TipQueue().back().m_message, "That's all for now. Let's build your town!");
}

// The intro of a new city, up to its first tip.
class IntroTipsTest : public testing::Test {
protected:
    // Starts a new city instead of entering one past its tutorial, and returns once the first tip
    // is running; 900 frames allow 15 s for that. The tests therefore begin with a sequence
    // already under way.
    void SetUp() override {
        ASSERT_TRUE(m_scenario.Boot());
        Scenario::TheGame().StartGame(GameSlot::User2, true, false);
        ASSERT_TRUE(m_scenario.RunUntil([] { return HUDAssistant::TipSequenceRunning; }, 900));
    }

    using Scenario = scenario::Scenario;
    Scenario m_scenario;
};

TEST_F(IntroTipsTest, TheIntroWaitsOnEachTipUntilTappedThroughAndShowsTheNextAfterItsShots) {
    const std::string first = "Hello, Mayor! I'm your city advisor. Tap me whenever you're ready to go on.";
    m_scenario.RunFrames(30 * 60);
    EXPECT_TRUE(GameIntro::Instance->IsRunning());
    EXPECT_TRUE(ShowsText(first)) << "half a minute on, the first tip still waits for a tap";
    EXPECT_TRUE(Advisor().m_tipOverlay->IsInUse());

    // The first sequence has two steps: this tap brings up the second, and the next one closes the
    // sequence at once, with no frame in between.
    Advisor().OnAssistantClicked();
    m_scenario.RunFrames(20);
    EXPECT_TRUE(ShowsText("This quiet valley is waiting for a town, and you're the one to build it!"));
    Advisor().OnAssistantClicked();
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning);

    // The flag was just seen false, so this waits for a new sequence; 2400 frames give the shots
    // before it 40 s.
    ASSERT_TRUE(m_scenario.RunUntil([] { return HUDAssistant::TipSequenceRunning; }, 40 * 60))
        << "the second tip after the city shots";
    m_scenario.RunFrames(30);
    EXPECT_TRUE(ShowsText("Towns grow when people move in. They need homes, jobs and places to have fun."));
    // The later tips still belong to the intro, so tapping through the first must not have ended
    // that state.
    EXPECT_TRUE(Game::State.IsGameIntro());
}

TEST_F(IntroTipsTest, ASkipClearsTheTipsAtOnce) {
    // Half a second lets the first tip come up, so the skip has something to clear.
    m_scenario.RunFrames(30);
    ASSERT_TRUE(Advisor().IsInUse());
    GameIntro::Instance->UICallback_OnSkip();
    // One frame is far less than the 0.25 s hide, so the skip has to take advisor and overlay off
    // the screen without playing it out.
    m_scenario.RunFrames(1);
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning);
    EXPECT_FALSE(Advisor().IsOnScreen());
    EXPECT_FALSE(Advisor().m_tipOverlay->IsOnScreen());
    // Clearing the tips is not enough: the skip must also lead out of the intro state to a settled
    // scene.
    EXPECT_TRUE(m_scenario.RunUntil([&] { return m_scenario.IsSettled() && !Game::State.IsGameIntro(); }));
}

} // namespace
