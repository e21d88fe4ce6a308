/*
 * Checks the Analytics component of the game: which events it sends, with which parameters, which
 * of them wait for a user game, and how it keeps play time, game count and the end of the last
 * game in PlayerPrefs. AnalyticsEventsTest builds a small scene with fixed level, slot and clocks,
 * so expected values are plain numbers, and a recorder collects what is sent. GameStart opens a
 * user game, and GameOver or quitting the engine closes it. AnalyticsBookkeepingTest adds a fixed
 * frame step to play whole games, and the last two tests call static functions without a scene.
 */
#include "AnalyticsTestSupport.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "services/GameTime.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using analytics_test::AnalyticsTest;
using Call = analytics_test::RecordingService::Call;

constexpr int kLevel = 3;
// 1 day 01:01:01 of city life, 01:02:05 of city play; truncated toward zero when sent.
constexpr double kCityLifeTime = 90061.9;
// 90061 is 86400 + 3600 + 60 + 1 and 3725 is 3600 + 120 + 5. The .9 above is there to tell
// truncation from rounding, which would give 90062.
constexpr double kCityPlayTime = 3725.4;

// Puts game_version in front, as the component does with its events, so a case lists just its own
// parameters. The version is a fixed text here: when the game's version changes, this must change
// too.
AnalyticsEventData Expected(std::vector<std::pair<std::string, AnalyticsEventData::Value>> parameters) {
    AnalyticsEventData data;
    data.Set("game_version", "0.1.1535");
    for (auto& [name, value] : parameters) {
        data.Set(name, value);
    }
    return data;
}

// A city session of slot 2 at level 3 with known clocks, and the analytics singleton, without the rest of
// the scene. The controller is disabled so it never starts a session of its own.
class AnalyticsEventsTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        m_game = platform::GameObject::Create("Game")->AddComponent<Game>();
        m_game->SetEnabled(false);
        m_game->SetGameLvl(kLevel);
        // Slot User2 is what the game_start event later reports as game_slot 2.
        Game::State = GameState::City(GameSlot::User2, false);
        m_gameTime = platform::GameObject::Create("GameTime")->AddComponent<GameTime>();
        m_analytics = platform::GameObject::Create("Analytics")->AddComponent<Analytics>();
        m_engine->RunFrame();
        // Set after the frame, so the clocks stand at exactly the two constants when a test
        // begins.
        m_gameTime->Reset(kCityLifeTime, kCityPlayTime);
        // Registered last, so a test starts with nothing recorded from the set-up frame.
        RegisterRecorder();
    }

    void TearDown() override {
        // The state is static and outlives the fixture. Without this the next test would begin
        // inside a city.
        Game::State = GameState::TitleScreen();
        AnalyticsTest::TearDown();
    }

    // Created through AddComponent on their game objects; the fixture deletes none of them itself.
    Game* m_game = nullptr;
    GameTime* m_gameTime = nullptr;
    Analytics* m_analytics = nullptr;
};

struct EventCase {
    std::string Id;
    std::function<void(Analytics&)> Send;
    std::vector<std::pair<std::string, AnalyticsEventData::Value>> Parameters;
    // True for events that go out just between GameStart and the end of that game; outside it they
    // are dropped without being kept for later.
    bool UserGameOnly;
};

// The order of the rows matters for the ungated ones, since their identifiers are compared as a
// list in sending order. The rows rely on the fixture: times come from its clocks cut to whole
// seconds, levels from kLevel, and new_population is 0 as the scene has no citizens.
std::vector<EventCase> EventCases() {
    // Three different numbers, so swapped fields in goal_complete would show: level 2, bucket 1,
    // index 5.
    const GoalId goal{2, 1, 5};
    return {
        {"tutorial_start", [](Analytics& a) { a.TutorialStart(); }, {}, false},
        {"tutorial_step",
         [](Analytics& a) { a.TutorialStep(4); },
         {{"step_index", 4}, {"city_play_time", 3725}, {"city_life_time", 90061}},
         false},
        {"tutorial_complete",
         [](Analytics& a) { a.TutorialComplete(); },
         {{"city_play_time", 3725}, {"city_life_time", 90061}},
         false},
        {"cutscene_start", [](Analytics& a) { a.CutsceneStart(); }, {{"scene_name", "game_intro"}}, false},
        {"cutscene_skip", [](Analytics& a) { a.CutsceneSkip(); }, {{"scene_name", "game_intro"}}, false},
        {"game_timeout", [](Analytics& a) { a.GameTimeout(); }, {}, false},
        {"game_delete", [](Analytics& a) { a.GameDelete(3); }, {{"game_slot", 3}}, false},
        {"level_up",
         [](Analytics& a) { a.LevelUp(); },
         {{"new_level_index", kLevel}, {"city_play_time", 3725}, {"city_life_time", 90061}},
         true},
        {"goal_complete",
         [goal](Analytics& a) { a.GoalComplete(goal); },
         {{"goal_level", 2}, {"goal_bucket", 1}, {"goal_index", 5}},
         true},
        {"building_create",
         [](Analytics& a) { a.BuildingCreate("House1"); },
         {{"building_type", "House1"}},
         true},
        {"building_upgrade",
         [](Analytics& a) { a.BuildingUpgrade("House1", 2); },
         {{"building_type", "House1"}, {"building_level", 2}},
         true},
        {"building_destroy",
         [](Analytics& a) { a.BuildingDestroy("Farm1"); },
         {{"building_type", "Farm1"}},
         true},
        {"road_edit", [](Analytics& a) { a.RoadEdit(); }, {}, true},
        {"map_expansion", [](Analytics& a) { a.MapExpansion(); }, {}, true},
        {"citizen_enter", [](Analytics& a) { a.CitizenEnter(); }, {{"new_population", 0}}, true},
        {"citizen_unhappy", [](Analytics& a) { a.CitizenUnhappy(); }, {}, true},
        {"citizen_leave", [](Analytics& a) { a.CitizenLeave(); }, {{"new_population", 0}}, true},
        {"citizen_evict", [](Analytics& a) { a.CitizenEvict(); }, {{"new_population", 0}}, true},
        {"spend_standard_currency",
         [](Analytics& a) { a.SpendStandardCurrency(150, 850, "building_upgrade"); },
         {{"spent", 150}, {"remaining", 850}, {"reason", "building_upgrade"}, {"game_level", kLevel}},
         true},
        {"spend_premium_currency",
         [](Analytics& a) { a.SpendPremiumCurrency(5, 20, "delivery_speedup"); },
         {{"spent", 5}, {"remaining", 20}, {"reason", "delivery_speedup"}, {"game_level", kLevel}},
         true},
        {"ufo_start", [](Analytics& a) { a.UfoStart(); }, {}, true},
        {"ufo_end", [](Analytics& a) { a.UfoEnd(true); }, {{"defeated", true}}, true},
        {"delivery_request",
         [](Analytics& a) { a.DeliveryRequest(EntityType::DeliveryTruckReward2); },
         {{"delivery_type", EntityType::DeliveryTruckReward2}, {"game_level", kLevel}},
         true},
        {"delivery_speedup",
         [](Analytics& a) { a.DeliverySpeedUp(EntityType::DeliveryTruckReward3); },
         {{"delivery_type", EntityType::DeliveryTruckReward3}, {"game_level", kLevel}},
         true},
        {"delivery_open",
         [](Analytics& a) { a.DeliveryOpen(EntityType::DeliveryTruckReward1); },
         {{"delivery_type", EntityType::DeliveryTruckReward1}, {"game_level", kLevel}},
         true},
        {"supercharge_start",
         [](Analytics& a) { a.SuperchargeStart("Farm1"); },
         {{"building_type", "Farm1"}},
         true},
        {"supercharge_end",
         [](Analytics& a) { a.SuperchargeEnd("Farm1", false); },
         {{"building_type", "Farm1"}, {"success", false}},
         true},
    };
}

// Sends the whole table twice. The first pass runs before GameStart and lets the seven ungated
// events through; the second runs inside a user game, where every row must send exactly one event.
TEST_F(AnalyticsEventsTest, EachEventCarriesItsParametersInOrderAndWorldEventsWaitForAUserGame) {
    const std::vector<EventCase> cases = EventCases();
    for (const EventCase& c : cases) {
        c.Send(*m_analytics);
    }
    std::vector<std::string> outside;
    for (const Call& call : Events()) {
        outside.push_back(call.EventId);
    }
    std::vector<std::string> ungated;
    for (const EventCase& c : cases) {
        if (!c.UserGameOnly) {
            ungated.push_back(c.Id);
        }
    }
    EXPECT_EQ(outside, ungated) << "outside a user game only the ungated events go out";

    m_analytics->GameStart();
    ASSERT_TRUE(m_analytics->InUserGame());
    for (const EventCase& c : cases) {
        // Removes the previous row's event, and before the first row the game_start that GameStart
        // itself sent.
        m_calls.clear();
        c.Send(*m_analytics);
        const std::vector<Call> sent = Events();
        ASSERT_EQ(sent.size(), 1u) << c.Id;
        EXPECT_EQ(sent[0].EventId, c.Id);
        EXPECT_EQ(sent[0].Data, Expected(c.Parameters)) << c.Id;
    }
}

TEST_F(AnalyticsEventsTest, TheHooksSendNothingAndTheFirstInteractionGoesOutOncePerRun) {
    m_analytics->GameStart();
    // GameStart has sent its own event, which would make the check for silence below fail.
    m_calls.clear();
    m_analytics->ScreenVisit("shop");
    m_analytics->BuildingEdit("House1");
    m_analytics->LowPowerResources();
    m_analytics->LowFoodResources();
    m_analytics->LowRoadResources();
    EXPECT_TRUE(Events().empty());

    // Three touches give one event, as the component remembers that it has sent it.
    for (int touch = 0; touch < 3; ++touch) {
        m_analytics->FirstInteraction();
    }
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].EventId, "first_interaction");
    EXPECT_EQ(Events()[0].Data, Expected({}));

    // The next run has an analytics object of its own.
    platform::DestroyImmediate(m_analytics->GetGameObject());
    // The memory goes with the destroyed component: a new one sends again, which makes two events
    // in total.
    platform::GameObject::Create("Analytics")->AddComponent<Analytics>()->FirstInteraction();
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(AnalyticsEventsTest, ALevelUpLogsItsWarningWithTheClockTexts) {
    platform::LogCapture log;
    m_analytics->LevelUp();
    // Has to be checked before GameStart, because the capture keeps its entries and the warning
    // expected below starts with the same prefix.
    EXPECT_FALSE(log.ContainsPrefix("[ANALYTICS] LevelUp")) << "nothing outside a user game";
    m_analytics->GameStart();
    m_analytics->LevelUp();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "[ANALYTICS] LevelUp:  CityLevel=[3]  CityPlayTime=[01:02:05]  "
                             "CityLifeTime=[1 day 01:01:01]"));
}

TEST_F(AnalyticsEventsTest, EveryEventIsCountedAlsoWithoutAService) {
    // A fresh manager, not a withdrawn recorder: once a service has been registered, a manager
    // drops events silently, and the two error messages expected below would not come.
    AnalyticsManager::Instance() = AnalyticsManager();
    platform::LogCapture log;
    m_analytics->TutorialStart();
    m_analytics->GameTimeout();
    // The count rises with each event even though neither reached a service.
    EXPECT_EQ(Analytics::EventCount, 2);
    EXPECT_EQ(log.Messages(platform::LogLevel::Error),
              std::vector<std::string>(2, std::string(AnalyticsManager::kNoServicesMessage)));
}

// Two games in a row with a known play time each: the totals, and the gap from the first game's end (its
// start plus its played time) to the second's start.
class AnalyticsBookkeepingTest : public AnalyticsEventsTest {
protected:
    platform::EngineOptions EngineOptions() const override {
        platform::EngineOptions options;
        // A quarter second is exact in binary, so four frames add up to a whole second with no
        // rounding error that could turn 10 s into 9 after truncation.
        options.FixedDeltaTime = 0.25;
        return options;
    }

    // Plays `seconds` of session time in frames of 1/4 s, the device clock moving with them.
    void Play(int seconds) {
        // Play(10) runs 40 frames. The factor 4, the 250 ms and FixedDeltaTime belong together: if
        // one changes alone, game time and device clock drift apart.
        for (int frame = 0; frame < seconds * 4; ++frame) {
            m_engine->RunFrame();
            m_clock.AdvanceMilliseconds(250);
        }
    }

    // Searches from the end, so the newest event of that name is found. Events() is held in a
    // local here, so the match is copied into m_last to keep the returned reference valid; the
    // next call overwrites it. If nothing matches, the test is marked failed and the earlier value
    // comes back.
    const Call& Last(std::string_view id) {
        const std::vector<Call> events = Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->EventId == id) {
                m_last = *it;
                return m_last;
            }
        }
        ADD_FAILURE() << "no " << id;
        return m_last;
    }

    Call m_last;
};

TEST_F(AnalyticsBookkeepingTest, TwoGamesAddUpTheirTimeCountTheGamesAndMeasureTheGapFromTheLastEnd) {
    const platform::DateTime firstStart = m_clock.UtcNow();
    m_gameTime->Reset(0.0, 0.0);
    m_analytics->GameStart();
    // No end of an earlier game is stored yet, and the gap is then sent as 0.
    EXPECT_EQ(*Last("game_start").Data.Find("time_since_last_game"), AnalyticsEventData::Value(0));
    EXPECT_EQ(*Last("game_start").Data.Find("game_slot"), AnalyticsEventData::Value(2));
    Play(10);
    // An hour in the background does not count as play: the game ends 10 s after its start.
    m_clock.AdvanceSeconds(3600);
    m_analytics->GameOver();
    EXPECT_FALSE(m_analytics->InUserGame());
    EXPECT_EQ(*Last("game_over").Data.Find("game_play_time"), AnalyticsEventData::Value(10));
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Analytics::PrefsGlobalPlayTime), 10);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Analytics::PrefsGlobalGameCount), 1);
    // The stored end is 10 s after the start, not the device time at GameOver, which is 3610 s
    // after it.
    EXPECT_EQ(Analytics::StoredLastGameEnd(), firstStart.AddSeconds(10));
    EXPECT_EQ(Analytics::StoredLastGameEnd()->Kind(), platform::DateTimeKind::Utc);

    m_calls.clear();
    m_analytics->GameOver();
    EXPECT_TRUE(Events().empty()) << "a game ends once";

    m_clock.AdvanceSeconds(90);
    m_gameTime->Reset(0.0, 0.0);
    m_analytics->GameStart();
    // The second game starts 10 + 3600 + 90 = 3700 s after the first start. The first ended at 10
    // s, which leaves a gap of 3690 s, the hour in the background included.
    EXPECT_EQ(*Last("game_start").Data.Find("time_since_last_game"), AnalyticsEventData::Value(3600 + 90));
    Play(6);
    m_analytics->GameOver();
    // 10 s and 6 s. This total and the count of 2 also show that the repeated GameOver added
    // nothing.
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Analytics::PrefsGlobalPlayTime), 16);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Analytics::PrefsGlobalGameCount), 2);
}

// One more game and 3 more seconds would overflow an int, so both totals must stay at the maximum.
TEST_F(AnalyticsBookkeepingTest, StoredTotalsAtTheirLimitSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max();
    platform::PlayerPrefs::SetInt(Analytics::PrefsGlobalGameCount, kMax);
    platform::PlayerPrefs::SetInt(Analytics::PrefsGlobalPlayTime, kMax);
    m_analytics->GameStart();
    Play(3);
    m_analytics->GameOver();
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Analytics::PrefsGlobalGameCount), kMax);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Analytics::PrefsGlobalPlayTime), kMax);
}

TEST_F(AnalyticsBookkeepingTest, ANegativeStoredPlayTimeIsReportedAndCountsAsNone) {
    platform::PlayerPrefs::SetInt(Analytics::PrefsGlobalGameCount, 4);
    platform::PlayerPrefs::SetInt(Analytics::PrefsGlobalPlayTime, -500);
    platform::LogCapture log;
    m_analytics->GameStart();
    Play(3);
    m_analytics->GameOver();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "stored GlobalPlayTime -500 is negative: using 0"));
    // 0 + 3, where adding to the stored value would give -497.
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Analytics::PrefsGlobalPlayTime), 3);
}

TEST_F(AnalyticsBookkeepingTest, GameOverSendsTheSessionValuesInOrder) {
    m_analytics->GameStart();
    Play(4);
    // 17 events over the 4.25 s the run has lasted (one frame of set-up): 14400 an hour. This game_over is
    // not counted yet.
    Analytics::EventCount = 17;
    m_analytics->GameOver();
    EXPECT_EQ(Last("game_over").Data, Expected({{"game_play_time", 4},
                                                {"game_level", kLevel},
                                                {"events_per_hour", 14400},
                                                {"reward_delivery", "none"},
                                                {"auto_delivery", 0},
                                                {"citizens_queued", 0},
                                                {"citizens_needing", 0},
                                                {"population", 0},
                                                {"disconnected", 0}}));
    EXPECT_EQ(Analytics::EventCount, 18);
}

// GameOver is not called here: the component has to close the game itself when the engine quits,
// otherwise the game would be missing from the stored count.
TEST_F(AnalyticsBookkeepingTest, QuittingInsideAUserGameEndsIt) {
    m_analytics->GameStart();
    m_engine->Quit();
    EXPECT_EQ(Events().back().EventId, "game_over");
    EXPECT_EQ(platform::PlayerPrefs::GetInt(Analytics::PrefsGlobalGameCount), 1);
}

TEST(AnalyticsGapTest, TheStoredEndDecodesOrCountsAsNoLastGameAndTheGapStaysAnInt) {
    // No fixture clears the preferences for this test, so it does so itself at both ends.
    platform::PlayerPrefs::DeleteAll();
    const platform::DateTime start =
        *platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);
    struct Case {
        std::string Stored;
        // Empty when the stored text must not decode to a date.
        std::optional<int> Gap;
    };
    // The kind is kept in the bits above the ticks. Setting it by hand gives a number that parses
    // well but holds one tick more than a date can have.
    const int64_t kUtcKind = int64_t{1} << 62;
    // Fractions are cut toward zero: an end 90.9 s before the start gives 90, one 30.5 s after it
    // gives -30. Tick 0 and kMaxTicks lie farther from the start than the 68 years an int can hold
    // in seconds, so the gap stops at the int limits. Digits followed by other text, or a number
    // beyond 64 bits, count as no last game.
    const std::vector<Case> cases = {
        {std::to_string(start.AddSeconds(-90.9).ToBinary()), 90},
        {std::to_string(start.AddSeconds(30.5).ToBinary()), -30},
        {std::to_string(platform::DateTime(0, platform::DateTimeKind::Utc).ToBinary()),
         std::numeric_limits<int>::max()},
        {std::to_string(
             platform::DateTime(platform::DateTime::kMaxTicks, platform::DateTimeKind::Utc).ToBinary()),
         std::numeric_limits<int>::min()},
        {std::to_string(kUtcKind | (platform::DateTime::kMaxTicks + 1)), std::nullopt},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
        {"12x", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        platform::PlayerPrefs::SetString(Analytics::PrefsLastGameEndUTC, c.Stored);
        const std::optional<platform::DateTime> end = Analytics::StoredLastGameEnd();
        // Fatal, so that the gap is compared just when both sides have a value.
        ASSERT_EQ(end.has_value(), c.Gap.has_value()) << c.Stored;
        if (end) {
            EXPECT_EQ(Analytics::SecondsBetween(*end, start), *c.Gap) << c.Stored;
        }
    }
    platform::PlayerPrefs::DeleteAll();
}

TEST(AnalyticsEventsPerHourTest, RoundsUpAndNeverDividesByZeroOrLeavesTheIntRange) {
    struct Case {
        int Events;
        float Seconds;
        int Expected;
    };
    // 30 events in 3599 s are 30.008 an hour, which rounds up to 31, while a full hour gives 30
    // exactly. Zero or negative time gives 0, and a huge rate stops at the int maximum.
    const std::vector<Case> cases = {
        {30, 3600.0f, 30}, {30, 3599.0f, 31},
        {0, 10.0f, 0},     {5, 0.0f, 0},
        {5, -1.0f, 0},     {std::numeric_limits<int>::max(), 0.001f, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Analytics::EventsPerHour(c.Events, c.Seconds), c.Expected)
            << c.Events << " in " << c.Seconds;
    }
}

} // namespace
