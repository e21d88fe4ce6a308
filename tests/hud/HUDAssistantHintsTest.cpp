/*
 * Drives the hints the advisor starts by itself in a simulated city, then reads back which tip
 * runs and which shown-once flags were set. The fixture enters a city past the tutorial, puts four
 * hint timers out of reach and restores a blank history, so a test shortens just the timer it is
 * about. Advisor, helping hand, shop and currency are reached through their Instance pointers,
 * which is why entering the city comes first. Time passes through RunFrames at 60 frames a second,
 * while calls such as OnResourceDipped or CollectedResource take effect without a frame.
 */
#include "buildings/Building.h"
#include "buildings/BuildingLevel.h"
#include "dialogs/UIShop.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDHelpingHand.h"
#include "progression/Currency.h"
#include "support/MenuScenario.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Shortage = HUDAssistant::RoleShortage;

HUDAssistant& Advisor() {
    return *HUDAssistant::Instance;
}

// Gives the text of the step at TipIndex, or an empty string when no sequence runs. The queue is
// tested before it is indexed, so a hint that fails to start shows up as a text mismatch instead
// of an out-of-range read.
std::string RunningTip() {
    return HUDAssistant::TipSequenceRunning && !Advisor().TipQueue().empty()
               ? Advisor().TipQueue()[static_cast<size_t>(Advisor().TipIndex())].m_message
               : "";
}

class HUDAssistantHintsTest : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT returns from SetUp and gtest then skips the test body, so Advisor() is
        // not dereferenced without a city.
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        // 1e9 seconds is more than thirty years, so none of the four timers can run out during a
        // test; a test that wants one sets a short length afterwards.
        Advisor().m_taskReminderLength = 1e9f;
        Advisor().m_needsMetLength = 1e9f;
        Advisor().m_deliveryTruckCheckLength = 1e9f;
        Advisor().m_checkCitizensWaitingLength = 1e9f;
        // A default history marks no hint as shown, which keeps flags set on the way into the city
        // from silencing a once-only hint under test.
        const HUDAssistant::Snapshot fresh;
        Advisor().Restore(&fresh);
        Advisor().ClearAll();
    }

    // Taps until the sequence is over.
    void TapThrough() {
        // Five taps bound the loop, so a sequence that refuses to end fails the test's next check
        // instead of hanging it.
        for (int taps = 0; taps < 5 && HUDAssistant::TipSequenceRunning; ++taps) {
            m_scenario.RunFrames(20);
            Advisor().OnAssistantClicked();
        }
        // Lets the advisor finish going out before the test posts or waits for something else.
        m_scenario.RunFrames(20);
    }

    menutest::MenuScenario m_scenario;
};

TEST_F(HUDAssistantHintsTest, TheNeedsCheckNamesTheOneShortRoleOrAllOfThemTogether) {
    struct Case {
        // Initialised in the order jobs, homes, fun, as the expected texts show.
        Shortage Short;
        const char* Step;
    };
    // One short role gets its own text; the four combinations of two or three share a single one.
    const Case cases[] = {
        {{false, true, false}, "More people want to live here! Build another house so everyone has a home."},
        {{true, false, false},
         "Your citizens need jobs! Build a workplace so everyone has somewhere to work."},
        {{false, false, true}, "Your citizens want some fun! Build a park or a place to play."},
        {{true, true, false},
         "Your town is growing fast! Build more homes, workplaces and fun places to keep up."},
        {{false, true, true},
         "Your town is growing fast! Build more homes, workplaces and fun places to keep up."},
        {{true, false, true},
         "Your town is growing fast! Build more homes, workplaces and fun places to keep up."},
        {{true, true, true},
         "Your town is growing fast! Build more homes, workplaces and fun places to keep up."},
    };
    for (const Case& c : cases) {
        const HUDAssistant::TipStep* step = Advisor().NeedsStepFor(c.Short);
        ASSERT_NE(step, nullptr) << c.Step;
        EXPECT_EQ(step->m_message, c.Step);
    }
    // A null step is how the advisor says that nothing is short, so the result has to be tested
    // before use, as the ASSERT_NE in the loop does.
    EXPECT_EQ(Advisor().NeedsStepFor({}), nullptr) << "nothing short, nothing said";
}

TEST_F(HUDAssistantHintsTest, ARefusalNamesTheOneShortRoleOrAllFacilities) {
    struct Case {
        Shortage Short;
        const char* Text;
    };
    // Two shortages already switch to the general text, as the row for jobs and fun shows.
    const Case cases[] = {
        {{}, ""},
        {{true, false, false}, "There's no job for a new citizen yet. Build another workplace first!"},
        {{false, true, false}, "There's no home for a new citizen yet. Build another house first!"},
        {{false, false, true}, "There's nowhere fun for a new citizen yet. Build a park first!"},
        {{true, false, true},
         "Your town needs more homes, jobs and fun places before anyone new can move in."},
        {{true, true, true},
         "Your town needs more homes, jobs and fun places before anyone new can move in."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Advisor().DeniedMessageFor(c.Short), c.Text);
    }
}

TEST_F(HUDAssistantHintsTest, TheNeedsCheckCountsOnlyIdleAdvisorTime) {
    // Two seconds are 120 frames. The queued message has no time limit (-1) and outlasts 300
    // frames, yet the check stays quiet; after ClearAll, 100 frames are still too few and 130 are
    // enough. Had the timer kept running behind the message, the hint would have come within those
    // 100 frames.
    Advisor().m_needsMetLength = 2.0f;
    // Worked out from the city itself, since the short roles depend on the scenario; null means
    // the check has nothing to say and the else branch below applies.
    const HUDAssistant::TipStep* expected = Advisor().NeedsStepFor(HUDAssistant::CityShortage());
    Advisor().QueueMessage("busy", HUDAssistant::Mode::Tip, -1.0f, HUDAssistant::Overlay::Without,
                           HUDAssistant::TextEntry::NewText);
    m_scenario.RunFrames(5 * 60);
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning) << "no hint while a message is queued";
    Advisor().ClearAll();
    m_scenario.RunFrames(100);
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning);
    m_scenario.RunFrames(30);
    if (expected != nullptr) {
        EXPECT_EQ(RunningTip(), expected->m_message);
    } else {
        EXPECT_FALSE(HUDAssistant::TipSequenceRunning) << "nothing short: it waits another period";
    }
}

TEST_F(HUDAssistantHintsTest, OnceOnlyHintsRunOnceAndOnlyWhenNothingElseIsSaying) {
    Advisor().QueueMessage("busy", HUDAssistant::Mode::Tip, -1.0f, HUDAssistant::Overlay::Without,
                           HUDAssistant::TextEntry::NewText);
    Advisor().OnResourceDipped(Resource::AlertType::LowPower);
    // A hint that is held back must leave its flag unset, or it would count as shown and not
    // appear later.
    EXPECT_FALSE(Advisor().TakeSnapshot().LowPowerTipShown) << "held back by the queued message";
    Advisor().ClearAll();

    Advisor().OnResourceDipped(Resource::AlertType::LowPower);
    EXPECT_EQ(RunningTip(), "Uh oh, power is running low!");
    EXPECT_TRUE(Advisor().TakeSnapshot().LowPowerTipShown);
    Advisor().OnAddRoad();
    EXPECT_FALSE(Advisor().TakeSnapshot().RoadsTipShown) << "not over a running sequence";
    TapThrough();

    Advisor().OnAddRoad();
    EXPECT_EQ(RunningTip(), "Great road! Citizens drive on roads to get to work, home and fun.");
    TapThrough();
    // Nothing is queued or running by now, so it is the two flags that keep these calls quiet.
    Advisor().OnAddRoad();
    Advisor().OnResourceDipped(Resource::AlertType::LowPower);
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning) << "each shows once per city";
}

TEST_F(HUDAssistantHintsTest, TheFirstCollectionPointsTheHandAtThatResourcesBar) {
    struct Case {
        ResourceType Type;
        int HandMode;
    };
    for (const Case c : {Case{ResourceType::Power, 100}, Case{ResourceType::Food, 102},
                         Case{ResourceType::Roads, 104}, Case{ResourceType::Attraction, 0}}) {
        // Clears the mark left by the previous case, which would otherwise keep this resource from
        // counting as the first one collected.
        Advisor().Reset();
        // No case expects 55, so even the 0 for Attraction proves that the call wrote the hand's
        // mode.
        HUDHelpingHand::Instance->Mode = 55;
        Advisor().CollectedResource(c.Type);
        EXPECT_EQ(HUDHelpingHand::Instance->Mode, c.HandMode) << platform::EnumToString(c.Type);
        // A second collection must not move the sequence on, so the index stays at the first step.
        Advisor().CollectedResource(c.Type);
        EXPECT_EQ(Advisor().TipIndex(), 0);
        Advisor().ClearAll();
    }
}

TEST_F(HUDAssistantHintsTest, OpeningTheTasksCancelsTheReminderForGood) {
    Advisor().m_taskReminderLength = 1.0f;
    Advisor().OnTasksOpened();
    EXPECT_EQ(RunningTip(), "These are your tasks. Finish them to earn rewards and grow your town!");
    TapThrough();
    // Two seconds, twice the reminder's length, with nothing on screen that could hold it back.
    m_scenario.RunFrames(120);
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning);

    // Reset wipes the flags, so they are copied out first. Restore then puts them back as for a
    // saved city, and the reminder has to stay quiet on their strength alone.
    const HUDAssistant::Snapshot saved = Advisor().TakeSnapshot();
    Advisor().Reset();
    Advisor().Restore(&saved);
    m_scenario.RunFrames(120);
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning) << "nor in a later session of the city";
}

TEST_F(HUDAssistantHintsTest, TheTaskReminderRunsAfterItsIdleTimeOnce) {
    Advisor().m_taskReminderLength = 1.0f;
    Advisor().QueueMessage("busy", HUDAssistant::Mode::Tip, -1.0f, HUDAssistant::Overlay::Without,
                           HUDAssistant::TextEntry::NewText);
    // Two seconds pass behind the message without using up the one-second wait; the 70 frames
    // after ClearAll, about 1.17 s, do use it up.
    m_scenario.RunFrames(120);
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning) << "held back while the advisor is talking";
    Advisor().ClearAll();
    m_scenario.RunFrames(70);
    EXPECT_EQ(RunningTip(), "Psst! Tap the Tasks button to see what to do next. Tasks give great rewards.");
    EXPECT_TRUE(Advisor().TakeSnapshot().TasksReminderTipShown);
    TapThrough();
    m_scenario.RunFrames(120);
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning);
}

TEST_F(HUDAssistantHintsTest, ASingleLookBuildingsFirstLandingTellsTheAdvisor) {
    Building* greenhouse = Building::Spawn(EntityType::WorkplaceFood1, 0, 1, false);
    // The test is about a level with a single variant; the ASSERT keeps changed building data from
    // quietly turning it into another case.
    ASSERT_EQ(greenhouse->m_buildingLevel->m_variants.size(), 1u);
    const BuildingLevel::Cost& price = greenhouse->m_buildingLevel->m_cost;
    // Adds the cards and coins the level costs on top of what the city holds, so the price cannot
    // stand in the way of the landing.
    UIShop::Instance->AddCards(EntityType::WorkplaceFood1, price.m_priceCards);
    Currency::Instance->SetCoins(Currency::Instance->Coins() + price.m_priceCoins, true);
    greenhouse->MoveToVacant();
    greenhouse->SetLanded(Landing::Landed, Motion::Instant);
    ASSERT_TRUE(greenhouse->Landed());
    // No frame has run since SetLanded, so the hint has to start within that call.
    EXPECT_EQ(RunningTip(), "Your houses need power to keep their lights on!");
    EXPECT_TRUE(Advisor().TakeSnapshot().PowerTipShown);
}

TEST_F(HUDAssistantHintsTest, TheHistoryRoundTripsExactlyTheElevenFlagsAndResetClearsThemAll) {
    // The two patterns are opposites, so each of the eleven flags makes the trip once as true and
    // once as false. A field added to Snapshot needs a value in both rows to be covered.
    const HUDAssistant::Snapshot patterns[] = {
        {true, false, true, false, true, false, true, false, true, false, true},
        {false, true, false, true, false, true, false, true, false, true, false},
    };
    for (const HUDAssistant::Snapshot& pattern : patterns) {
        Advisor().Restore(&pattern);
        EXPECT_EQ(Advisor().TakeSnapshot(), pattern);
        Advisor().Restore(nullptr);
        EXPECT_EQ(Advisor().TakeSnapshot(), pattern) << "no record changes nothing";
        Advisor().Reset();
        EXPECT_EQ(Advisor().TakeSnapshot(), HUDAssistant::Snapshot{})
            << "a city without a record starts fresh";
    }
}

TEST_F(HUDAssistantHintsTest, ResetStopsWhatTheAdvisorStartedAndEmptiesBothQueues) {
    HUDAssistant::TipStep first;
    first.m_message = "first";
    HUDAssistant::TipStep second;
    second.m_message = "second";
    Advisor().ShowTipSequence({first, second});
    m_scenario.RunFrames(20);
    Advisor().OnAssistantClicked();
    // Without a pending call here, the last check after Reset would pass even if Reset cancelled
    // nothing. A swap that survived would run against empty queues.
    ASSERT_TRUE(Advisor().IsInvoking()) << "the second step's text swap is on its way";
    Advisor().Reset();
    EXPECT_FALSE(HUDAssistant::TipSequenceRunning);
    EXPECT_TRUE(Advisor().MessageQueue().empty());
    EXPECT_TRUE(Advisor().TipQueue().empty());
    EXPECT_FALSE(Advisor().IsOnScreen());
    EXPECT_EQ(Advisor().RunningRoutineCount(), 0u);
    EXPECT_FALSE(Advisor().IsInvoking());
}

} // namespace
