/*
 * Tests how the advisor's message queue decides what is on screen: one message at a time, taken
 * from the front, which stays in the queue while it shows. A message leaves when its time runs
 * out, on a tap, or through ClearAlert or ClearAll, and the advisor hides before the next one
 * shows. Two states matter throughout: IsInUse turns false as soon as hiding begins, while
 * IsOnScreen stays true until it has finished. The tests post through QueueMessage or
 * ShowMessageNow and advance time with RunFrames, 60 frames to the second.
 */
#include "core/AudioManager.h"
#include "core/GameSettings.h"
#include "hud/HUDAssistant.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/MenuScenario.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Mode = HUDAssistant::Mode;
using Alignment = HUDAssistant::Alignment;
using Overlay = HUDAssistant::Overlay;
using TextEntry = HUDAssistant::TextEntry;

// The advisor of a city past its tutorial, with its own hints held back so only the test posts.
class HUDAssistantQueueTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        // Checked before the first use of Advisor(), which dereferences Instance without a test of
        // its own.
        ASSERT_NE(HUDAssistant::Instance, nullptr);
        HoldBackHints(Advisor());
        Advisor().ClearAll();
    }

    // Puts the four hint timers at 1e9 s, against the 10 s of the longest single wait below, so
    // that no hint posts in between.
    static void HoldBackHints(HUDAssistant& advisor) {
        advisor.m_taskReminderLength = 1e9f;
        advisor.m_needsMetLength = 1e9f;
        advisor.m_deliveryTruckCheckLength = 1e9f;
        advisor.m_checkCitizensWaitingLength = 1e9f;
    }

    static HUDAssistant& Advisor() { return *HUDAssistant::Instance; }
    // The label keeps its last text while the advisor hides, so the text alone does not prove that
    // a message is showing; ShowsText asks for IsInUse as well.
    static std::string Shown() { return Advisor().m_messageText->GetText(); }
    // An image without a sprite gives an empty name, so a missing picture fails the comparison
    // instead of dereferencing null.
    static std::string SpriteName(const platform::Ref<platform::Image>& image) {
        const platform::SpritePtr& sprite = image->GetSprite();
        return sprite != nullptr ? sprite->Name() : "";
    }
    static bool ShowsText(const std::string& text) { return Advisor().IsInUse() && Shown() == text; }
    // Sounds played since the source was first in the pool: each takes the next source in turn.
    static int PlaysSince(const platform::AudioSource* first) {
        const auto& pool = AudioManager::Instance->AudioSourcePool;
        for (size_t i = 0; i < pool.size(); ++i) {
            if (pool[i].Get() == first) {
                // Each play sends the front source to the back, so the marked one goes from index
                // 0 to the end and then moves forward. In a pool of 8, index 0 gives 0, index 7
                // gives 1 and index 6 gives 2. The count starts again at 0 after as many plays as
                // the pool has sources.
                return static_cast<int>((pool.size() - i) % pool.size());
            }
        }
        // The marked source is not in the pool; -1 cannot be mistaken for a count.
        return -1;
    }

    menutest::MenuScenario m_scenario;
};

TEST_F(HUDAssistantQueueTest, QueuedMessagesShowOneAtATimeEachForItsTime) {
    Advisor().QueueMessage("first", Mode::Tip, 1.0f, Overlay::Without, TextEntry::NewText);
    Advisor().QueueMessage("second", Mode::Warning, 2.0f, Overlay::Without, TextEntry::NewText);
    m_scenario.RunFrames(1);
    EXPECT_TRUE(ShowsText("first"));
    EXPECT_EQ(Advisor().MessageQueue().size(), 2u) << "the second waits behind the one on screen";

    // With the frame above this makes 55 of the 60 frames in one second; the next ten must bring
    // the hide.
    m_scenario.RunFrames(54);
    EXPECT_TRUE(ShowsText("first")) << "0.9 s into its second";
    ASSERT_TRUE(m_scenario.RunUntil([] { return !Advisor().IsInUse(); }, 10));
    EXPECT_TRUE(Advisor().IsOnScreen()) << "hiding before the next shows";
    EXPECT_EQ(Shown(), "first");

    ASSERT_TRUE(m_scenario.RunUntil([] { return ShowsText("second"); }, 30));
    EXPECT_EQ(Advisor().CurrentMode(), Mode::Warning);
    // These are 110 of the second message's 120 frames. The 40 allowed next cover the remaining 10
    // and the quarter-second hide of about 15.
    m_scenario.RunFrames(110);
    EXPECT_TRUE(ShowsText("second"));
    ASSERT_TRUE(m_scenario.RunUntil([] { return !Advisor().IsOnScreen(); }, 40));
    EXPECT_TRUE(Advisor().MessageQueue().empty());
}

TEST_F(HUDAssistantQueueTest, TheAdvisorPopsAndTalksOnlyForAMessageThatShowsAlone) {
    // The volume is a static setting that outlives this test, so the old value is put back at the
    // end.
    const int volume = GameSettings::SoundVolume;
    GameSettings::SoundVolume = 100;
    const platform::AudioSource* first = AudioManager::Instance->AudioSourcePool.front().Get();
    Advisor().QueueMessage("alone", Mode::Tip, -1.0f, Overlay::Without, TextEntry::NewText);
    // Counted before a frame has run, so both sounds have to start inside QueueMessage.
    EXPECT_EQ(PlaysSince(first), 2) << "the pop and the first words at once";
    m_scenario.RunFrames(60);
    EXPECT_EQ(PlaysSince(first), 3) << "the second words before the first end";

    // The message without a time limit stays queued behind this one, so this one does not show
    // alone and the count must hold at 3.
    Advisor().ShowMessageNow("now", Mode::Tip, -1.0f, Overlay::Without);
    ASSERT_TRUE(m_scenario.RunUntil([] { return ShowsText("now"); }, 60));
    m_scenario.RunFrames(60);
    EXPECT_EQ(PlaysSince(first), 3) << "shown with another behind it, quietly";
    GameSettings::SoundVolume = volume;
}

TEST_F(HUDAssistantQueueTest, EachMoodAndLayoutHasItsPicturesAndPlace) {
    struct Case {
        Mode MessageMode;
        Alignment Layout;
        const char* Portrait;
        const char* Bubble;
        // Anchors run from left to right and from bottom to top: Top is (0.5, 1) and Bottom is
        // (0.5, 0).
        platform::Vector2 PanelAnchor;
        // The x scale of m_boxRoot; -1 mirrors it, as each layout here except Right does.
        float PortraitFacing;
    };
    const Case cases[] = {
        {Mode::Tip, Alignment::Right, "advisor_tip", "advisor_bubble_tip", {1.0f, 0.0f}, 1.0f},
        {Mode::Warning, Alignment::Left, "advisor_warning", "advisor_bubble_warning", {0.0f, 0.0f}, -1.0f},
        {Mode::Danger, Alignment::Top, "advisor_danger", "advisor_bubble_danger", {0.5f, 1.0f}, -1.0f},
        {Mode::Tip, Alignment::Bottom, "advisor_tip", "advisor_bubble_tip", {0.5f, 0.0f}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumToString(c.Layout));
        Advisor().QueueMessage("hello", c.MessageMode, c.Layout, nullptr, -1.0f, Overlay::Without,
                               TextEntry::NewText);
        m_scenario.RunFrames(30);
        EXPECT_TRUE(ShowsText("hello"));
        EXPECT_EQ(SpriteName(Advisor().m_assistantImage), c.Portrait);
        EXPECT_EQ(SpriteName(Advisor().m_backgroundImage), c.Bubble);
        EXPECT_EQ(Advisor().m_panelRoot->AnchorMin(), c.PanelAnchor);
        EXPECT_EQ(Advisor().m_boxRoot->GetTransform()->LocalScale().x, c.PortraitFacing);
        // The message has no time limit, so without this it would still be in front of the next
        // case's message.
        Advisor().ClearAll();
    }
}

TEST_F(HUDAssistantQueueTest, AMessagesOwnPictureReplacesTheMoodsCharacter) {
    // Borrowed from another mood because it differs from the Tip portrait, so a portrait still
    // chosen by mood would be noticed.
    const platform::SpritePtr own = Advisor().m_dangerAssistantSprite;
    Advisor().QueueMessage("card", Mode::Tip, Alignment::Top, own, -1.0f, Overlay::Without,
                           TextEntry::NewText);
    m_scenario.RunFrames(1);
    EXPECT_EQ(SpriteName(Advisor().m_assistantImage), "advisor_danger");
    EXPECT_EQ(SpriteName(Advisor().m_backgroundImage), "advisor_bubble_tip") << "the bubble keeps the mood";
}

TEST_F(HUDAssistantQueueTest, APostDuringTheHideSwapsTheBubbleOrWaitsForTheHideByItsEntry) {
    struct Case {
        TextEntry Entry;
        // The text the label must hold while the advisor is still going out.
        const char* DuringHide;
    };
    for (const Case c : {Case{TextEntry::SwapInBubble, "next"}, Case{TextEntry::NewText, "gone"}}) {
        SCOPED_TRACE(c.DuringHide);
        Advisor().QueueMessage("gone", Mode::Tip, -1.0f, Overlay::Without, TextEntry::NewText);
        m_scenario.RunFrames(30);
        // The tap starts the hide at once, so the next post arrives in the middle of it.
        Advisor().OnAssistantClicked();
        ASSERT_FALSE(Advisor().IsInUse());
        Advisor().QueueMessage("next", Mode::Tip, -1.0f, Overlay::Without, c.Entry);
        // The text refresh takes 0.2 s, the hide 0.25 s.
        m_scenario.RunFrames(13);
        // 13 frames are about 0.217 s, past the 12 frames of the text refresh and short of the 15
        // of the hide, so the two entries can be told apart here. Changing either duration means
        // choosing this number again.
        EXPECT_TRUE(Advisor().IsOnScreen());
        EXPECT_FALSE(Advisor().IsInUse());
        EXPECT_EQ(Shown(), c.DuringHide);
        // In both cases the advisor has to come back into use. With SwapInBubble the label already
        // reads "next", so a check of the text alone would pass too early.
        ASSERT_TRUE(m_scenario.RunUntil([] { return ShowsText("next"); }, 30))
            << "shown afresh after the hide";
        Advisor().ClearAll();
    }
}

TEST_F(HUDAssistantQueueTest, ShowMessageNowInterruptsAndTheInterruptedMessageReturnsWithItsTimeLeft) {
    Advisor().QueueMessage("long", Mode::Tip, 3.0f, Overlay::Without, TextEntry::NewText);
    m_scenario.RunFrames(60);
    Advisor().ShowMessageNow("now", Mode::Danger, 1.0f, Overlay::Without);
    // The interrupted message is not dropped: it waits behind the new one.
    ASSERT_EQ(Advisor().MessageQueue().size(), 2u);
    EXPECT_FALSE(Advisor().IsInUse()) << "the advisor goes out first";
    ASSERT_TRUE(m_scenario.RunUntil([] { return ShowsText("now"); }, 30));
    EXPECT_EQ(Advisor().CurrentMode(), Mode::Danger);
    ASSERT_TRUE(m_scenario.RunUntil([] { return ShowsText("long"); }, 120));
    // One of its three seconds was used up before the interruption, so about 2 s remain, and the
    // second spent on the other message is not charged to it. Time keeps the full 3 s while
    // TimeLeft counts down.
    EXPECT_NEAR(Advisor().MessageQueue().front().TimeLeft, 2.0f, 0.1f);
    EXPECT_EQ(Advisor().MessageQueue().front().Time, 3.0f);
}

TEST_F(HUDAssistantQueueTest, ClearAlertRemovesOnlyItsMessageAndHidesOnlyWhenItWasOnScreen) {
    Advisor().QueueMessage("head", Mode::Tip, -1.0f, Overlay::Without, TextEntry::NewText);
    // This overload ties the message to an alert, which is what ClearAlert matches on.
    Advisor().QueueMessage("low food", Mode::Tip, Resource::AlertType::LowFood, 9.0f, Overlay::Without);
    m_scenario.RunFrames(1);
    // The match sits behind the head, so taking it out must leave the screen alone.
    Advisor().ClearAlert(Resource::AlertType::LowFood);
    ASSERT_EQ(Advisor().MessageQueue().size(), 1u);
    EXPECT_TRUE(ShowsText("head"));
    Advisor().ClearAlert(Resource::AlertType::LowPower);
    EXPECT_EQ(Advisor().MessageQueue().size(), 1u) << "no match changes nothing";

    Advisor().ClearAll();
    Advisor().QueueMessage("low power", Mode::Tip, Resource::AlertType::LowPower, 9.0f, Overlay::Without);
    m_scenario.RunFrames(1);
    ASSERT_TRUE(ShowsText("low power"));
    // Now the match is the message on screen, so it leaves the queue and the hide starts within
    // the same call.
    Advisor().ClearAlert(Resource::AlertType::LowPower);
    EXPECT_TRUE(Advisor().MessageQueue().empty());
    EXPECT_FALSE(Advisor().IsInUse());
}

TEST_F(HUDAssistantQueueTest, AnEmptyMessageIsRefusedAndTheOneBehindItStillShows) {
    Advisor().QueueMessage("", Mode::Tip, 1.0f, Overlay::Without, TextEntry::NewText);
    EXPECT_TRUE(m_scenario.Log().Contains(platform::LogLevel::Error, "Attempted to show empty message"));
    EXPECT_TRUE(Advisor().MessageQueue().empty());
    EXPECT_FALSE(Advisor().IsOnScreen());

    Advisor().QueueMessage("first", Mode::Tip, 0.5f, Overlay::Without, TextEntry::NewText);
    // Placed between two messages that can show: if it were neither shown nor dropped, it would
    // hold up the third for good. The first needs 30 frames plus its hide, well within the 120
    // allowed.
    Advisor().QueueMessage("", Mode::Tip, 1.0f, Overlay::Without, TextEntry::NewText);
    Advisor().QueueMessage("third", Mode::Tip, -1.0f, Overlay::Without, TextEntry::NewText);
    EXPECT_TRUE(m_scenario.RunUntil([] { return ShowsText("third"); }, 120));
}

TEST_F(HUDAssistantQueueTest, ATapTakesTheMessageAwayAndTheBackgroundOverlayWithIt) {
    Advisor().QueueMessage("tap me", Mode::Tip, -1.0f, Overlay::With, TextEntry::NewText);
    // Ten seconds, to show that a time of -1 sets no limit.
    m_scenario.RunFrames(600);
    EXPECT_TRUE(ShowsText("tap me")) << "no time: it stays";
    EXPECT_TRUE(Advisor().m_backgroundOverlay->IsInUse());
    Advisor().OnAssistantClicked();
    // Queue, advisor and overlay are checked without a frame in between, so the tap itself must
    // release them together.
    EXPECT_TRUE(Advisor().MessageQueue().empty());
    EXPECT_FALSE(Advisor().IsInUse());
    EXPECT_FALSE(Advisor().m_backgroundOverlay->IsInUse());
    // The queue is empty by now, so the tap has no front message to remove and must cope with
    // that.
    Advisor().OnAssistantClicked();
    EXPECT_FALSE(Advisor().IsInUse()) << "a tap on nothing does nothing";
}

} // namespace
