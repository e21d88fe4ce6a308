/*
 * Checks how GameTime keeps a city's clocks: real age, play time and a simulated time of day, plus
 * the time away that is added when a save is restored. The fixture replaces the device clock,
 * preferences and session state, so a test moves time either by running fixed-length engine frames
 * or by setting the manual clock. Restore, Reset and TakeSnapshot are then compared with
 * hand-worked seconds. The save moment is carried from one call to the next, so several tests
 * depend on the order of their restores and snapshots.
 */
#include "services/GameTime.h"

#include "core/TimeString.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/render/ImageEffectSettings.h"
#include "platform/scene/DateTime.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/MemoryPreferences.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::LogCapture;
using platform::LogLevel;

constexpr double kFrame = 1.0 / 60.0;

// The result of FromParts is dereferenced unchecked, so the parts must form a valid date.
DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *DateTime::FromParts(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
}

// A headless engine with a manual device clock (which the trusted clock follows), its own preferences and a
// city session, with one GameTime that has taken its first frame.
class GameTimeTest : public testing::Test {
protected:
    // The manual clock, the preferences store and the city session are all in place before
    // GameTime is created, so its first frame already sees them. That frame counts: a test that
    // wants one full second at 60 frames per second runs only 59 more.
    explicit GameTimeTest(double frameTime = kFrame)
        : m_clock(Utc(2024, 1, 1, 12)), m_scopedClock(m_clock), m_engine(MakeOptions(frameTime)) {
        platform::PlayerPrefs::SetStore(&m_prefs);
        Game::State = GameState(false, false, GameSlot::User1, GameSlot::User1, false);
        m_time = platform::GameObject::Create("GameTime")->AddComponent<GameTime>();
        m_engine.RunFrame();
    }
    // This body runs before the members are destroyed. Clearing the store here means PlayerPrefs
    // no longer points at m_prefs when that member goes away, and the static session state does
    // not leak into the next test.
    ~GameTimeTest() override {
        Game::State = GameState();
        platform::PlayerPrefs::SetStore(nullptr);
    }

    static platform::EngineOptions MakeOptions(double frameTime) {
        platform::EngineOptions options;
        options.FixedDeltaTime = frameTime;
        return options;
    }

    // Builds a record whose UTC stamp is the given moment. The local time is deliberately not a
    // date, because the tests using this helper take the time away from the UTC stamp alone.
    GameTime::Snapshot SavedAt(DateTime moment, double lifeTime = 1000.0, double playTime = 400.0) const {
        GameTime::Snapshot snapshot;
        snapshot.SaveTimeLocal = "ignored";
        snapshot.SaveTimeUTC = moment.ToBinary();
        snapshot.CityLifeTime = lifeTime;
        snapshot.CityPlayTime = playTime;
        return snapshot;
    }

    // Declaration order matters. The scoped clock is built from m_clock, so it must come after it,
    // and since members are destroyed in reverse, the engine goes first while the preferences and
    // clock still exist.
    platform::ManualDeviceClock m_clock;
    platform::ScopedDeviceClock m_scopedClock;
    platform::MemoryPreferences m_prefs;
    platform::Engine m_engine;
    GameTime* m_time = nullptr;
};

TEST(GameTimeCompressionTest, TimeAwayIsCompressedFromTheThresholdOn) {
    struct Case {
        double Seconds, Expected, Tolerance;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {60.0, 60.0, 0.0},
        {129.98, 129.98, 0.0},
        {GameTime::kCompressionThreshold, GameTime::kCompressionThreshold, 1e-3},
        {130.0, 129.987, 1e-3},
        {3600.0, 185.111, 1e-3},
        {86400.0, 259.626, 1e-3},
        {7 * 86400.0, 319.0, 0.5},
        {365 * 86400.0, 487.0, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GameTime::AdjustTimeAway(c.Seconds), c.Expected, c.Tolerance) << c.Seconds;
    }
}

// The 59 frames plus the one run by the fixture make 60, which is one second. The simulated clock
// stays at 43200, noon, until its timer is enabled. At speed 480 the next 60 frames then add 480
// simulated seconds, or eight minutes.
TEST_F(GameTimeTest, ClocksAdvanceByTheFrameTime) {
    m_engine.RunFrames(59);

    EXPECT_NEAR(m_time->CityLifeTime(), 1.0, 1e-6);
    EXPECT_NEAR(m_time->CityPlayTime(), 1.0, 1e-6);
    EXPECT_NEAR(m_time->SessionPlayTime(), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(m_time->CityDeltaTime(), static_cast<float>(kFrame));
    EXPECT_EQ(m_time->CitySimTime(), 43200.0) << "the simulated clock stands at noon until switched on";
    EXPECT_FLOAT_EQ(m_time->DefaultSimSpeed(), 480.0f);

    m_time->EnableSimulationTimer(true);
    m_engine.RunFrames(60);
    EXPECT_NEAR(m_time->CitySimTime(), 43200.0 + 480.0, 1e-3);
    m_time->EnableSimulationTimer(false);
    EXPECT_EQ(m_time->SimulationSpeed(), 0.0f);
}

// The age 90061.75 is 86400 + 3600 + 60 + 1.75. One more frame brings it to about 90061.77, and
// the fraction is dropped rather than rounded, which gives one day and 01:01:01.
TEST_F(GameTimeTest, LifeTimeTextShowsTheWholeSecondsOfTheCityAge) {
    auto* text = platform::GameObject::Create("HUDRealTime")->AddComponent<platform::Text>();
    m_time->SetHudRealTime(text);
    m_time->Reset(90061.75, 0.0);

    m_engine.RunFrame();

    EXPECT_EQ(text->GetText(), "1 day 01:01:01");
}

// Ten days are 864000 s, which is 120 slices of 7200 s. Each of the first 120 frames therefore
// carries one slice on top of its own frame time, and frame 121 is back to the plain frame time.
// The skip reaches the city delta and the life time, while play time grows by the 121 frames
// alone.
TEST_F(GameTimeTest, DebugSkipIsAddedInTwoHourSlices) {
    m_time->Reset(0.0, 0.0);
    m_time->Add_10_Days();
    std::vector<float> deltas;
    for (int i = 0; i < 121; ++i) {
        m_engine.RunFrame();
        deltas.push_back(m_time->CityDeltaTime());
    }

    for (int i = 0; i < 120; ++i) {
        ASSERT_FLOAT_EQ(deltas[i], 7200.0f + static_cast<float>(kFrame)) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(deltas[120], static_cast<float>(kFrame));
    EXPECT_NEAR(m_time->CityLifeTime(), 864000.0 + 121 * kFrame, 1e-6);
    EXPECT_NEAR(m_time->CityPlayTime(), 121 * kFrame, 1e-6) << "a skip ages the city only";
}

// The real time away goes into the city's age in full; only the adjusted value is compressed. For
// an hour away the life time becomes 1000 + 3600 = 4600, while the adjusted time is about 185 s.
// The log text drops fractions, so 129.987 s reads 00:02:09. The manual clock stands still
// throughout, and each Restore sets the clocks anew from its record, so the cases do not add up.
TEST_F(GameTimeTest, RestoreAddsTheTimeAwayAndCompressesItForTheCatchUp) {
    struct Case {
        double Away, Adjusted;
        const char* AwayText;
        const char* AdjustedText;
    };
    const Case cases[] = {{60.0, 60.0, "00:01:00", "00:01:00"},
                          {130.0, 129.987, "00:02:10", "00:02:09"},
                          {3600.0, 185.111, "01:00:00", "00:03:05"},
                          {86400.0, 259.626, "1 day 00:00:00", "00:04:19"}};
    for (const Case& c : cases) {
        const DateTime saved = m_clock.UtcNow().AddSeconds(-c.Away);
        LogCapture log;

        m_time->Restore(SavedAt(saved));

        EXPECT_NEAR(m_time->SecsSinceLastPlayedCity(), c.Away, 1e-6);
        EXPECT_NEAR(m_time->AdjustedSecsSinceLastPlayedCity(), c.Adjusted, 1e-3);
        EXPECT_NEAR(m_time->CityLifeTime(), 1000.0 + c.Away, 1e-6);
        EXPECT_EQ(m_time->CityPlayTime(), 400.0);
        EXPECT_EQ(m_time->SessionPlayTime(), 0.0);
        EXPECT_EQ(m_time->LatestSaveTimeUTC(), saved);
        const std::string expected = platform::Format(
            "utc saved: {0}\nutc now: {1}\ntime since last played city: {2}\nadjusted time since last played "
            "city: {3} (for production/consumption)\n",
            saved.ToIsoUtcText(), m_clock.UtcNow().ToIsoUtcText(), c.AwayText, c.AdjustedText);
        EXPECT_TRUE(log.Contains(LogLevel::Info, expected)) << expected;
    }
}

// A stamp ahead of the clock is kept, because moving it back would let the same period be counted
// as time away later. The clock first advances to one second before the stamp, where nothing
// counts yet. The further 3601 s put it 3600 s past the stamp, and exactly that hour is counted.
// The second pass starts from the advanced clock and works out its own future moment.
TEST_F(GameTimeTest, ASaveMomentInTheFutureCountsNoTimeAwayAndStaysUntilTheClockPassesIt) {
    // A few minutes of clock trouble, and a server reply thirty years ahead.
    for (const double ahead : {5000.0, 30.0 * 365.25 * 86400.0}) {
        const DateTime future = m_clock.UtcNow().AddSeconds(ahead);
        const DateTime now = m_clock.UtcNow();
        LogCapture log;

        m_time->Restore(SavedAt(future));

        EXPECT_EQ(m_time->SecsSinceLastPlayedCity(), 0.0) << ahead;
        EXPECT_EQ(m_time->CityLifeTime(), 1000.0) << ahead;
        EXPECT_EQ(m_time->LatestSaveTimeUTC(), future) << ahead;
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning,
                         platform::Format("saved moment {0} is later than the trusted time {1}: counting "
                                          "no time away, keeping the saved moment",
                                          future.ToIsoUtcText(), now.ToIsoUtcText())))
            << ahead;
        EXPECT_FALSE(log.ContainsPrefix("utc saved: ")) << ahead;
        const GameTime::Snapshot saved = m_time->TakeSnapshot();
        EXPECT_EQ(saved.SaveTimeUTC, future.ToBinary()) << ahead << ": the stamp never moves back";

        m_clock.AdvanceSeconds(ahead - 1.0);
        m_time->Restore(saved);
        EXPECT_EQ(m_time->SecsSinceLastPlayedCity(), 0.0) << ahead << ": still before the stamp";
        m_clock.AdvanceSeconds(3601.0);
        m_time->Restore(saved);
        EXPECT_NEAR(m_time->SecsSinceLastPlayedCity(), 3600.0, 1e-6)
            << ahead << ": counted from the stamp once the clock passed it";
    }
}

TEST_F(GameTimeTest, UndecodableSaveTimeCountsAsNoSaveMoment) {
    struct Case {
        const char* Name;
        int64_t Binary;
    };
    // The top two bits of the binary form hold the kind, and the value 1 there means UTC, so the
    // first case has a valid kind and fails on its tick count alone.
    const int64_t utcKind = int64_t{1} << 62;
    const Case cases[] = {
        {"ticks beyond year 9999", utcKind | (DateTime::kMaxTicks + 1)},
        {"all bits set", -1},
        {"the zero moment", 0},
    };
    // Only the stamp is unusable, so the stored life and play times must still come back
    // unchanged. The valid stamp set by SavedAt, an hour ago, is overwritten; if it were still
    // read, the life time would be 4377 instead of 777.
    for (const Case& c : cases) {
        GameTime::Snapshot snapshot = SavedAt(m_clock.UtcNow().AddSeconds(-3600.0), 777.0, 55.0);
        snapshot.SaveTimeUTC = c.Binary;
        LogCapture log;

        m_time->Restore(snapshot);

        EXPECT_EQ(m_time->SecsSinceLastPlayedCity(), 0.0) << c.Name;
        EXPECT_EQ(m_time->AdjustedSecsSinceLastPlayedCity(), 0.0) << c.Name;
        EXPECT_EQ(m_time->CityLifeTime(), 777.0) << c.Name;
        EXPECT_EQ(m_time->CityPlayTime(), 55.0) << c.Name;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, platform::Format("unreadable save time SaveTimeUTC={0}: "
                                                                     "counting no time away",
                                                                     c.Binary)))
            << c.Name;
        EXPECT_EQ(m_time->TakeSnapshot().SaveTimeUTC, m_clock.UtcNow().ToBinary())
            << c.Name << ": the next save records the trusted time";
    }
}

// The first restore plants a save moment one hour back. Restoring outside a running city then
// zeroes the clocks despite the 5000 and 3000 in the record, and must not take over the record's
// newer stamp, 100 s back. A null record in a city session also starts from zero. After
// ResetForNewGame the snapshot takes the current time, which is later than the planted moment.
TEST_F(GameTimeTest, TitleScreenIntroAndMissingRecordStartTheClocksAtZero) {
    const DateTime saved = m_clock.UtcNow().AddSeconds(-3600.0);
    m_time->Restore(SavedAt(saved));
    ASSERT_EQ(m_time->LatestSaveTimeUTC(), saved);

    const GameState sessions[] = {GameState(),
                                  GameState(false, true, GameSlot::User2, GameSlot::None, false)};
    for (const GameState& session : sessions) {
        Game::State = session;
        m_time->Restore(SavedAt(m_clock.UtcNow().AddSeconds(-100.0), 5000.0, 3000.0));
        EXPECT_EQ(m_time->CityLifeTime(), 0.0);
        EXPECT_EQ(m_time->CityPlayTime(), 0.0);
        EXPECT_EQ(m_time->SecsSinceLastPlayedCity(), 0.0);
        EXPECT_EQ(m_time->LatestSaveTimeUTC(), saved) << "the city's last save moment stays in place";
    }

    Game::State = GameState(false, false, GameSlot::User3, GameSlot::User3, false);
    m_time->Restore(nullptr);
    EXPECT_EQ(m_time->CityLifeTime(), 0.0);
    EXPECT_EQ(m_time->SecsSinceLastPlayedCity(), 0.0);

    m_time->ResetForNewGame();
    EXPECT_EQ(m_time->TakeSnapshot().SaveTimeUTC, m_clock.UtcNow().ToBinary())
        << "the first save of a new city replaces the moment with the later trusted time";
}

// With an offset of 3600 s, 13:05:09 UTC is written locally as 14:05, while the UTC stamp ignores
// the offset. Setting the clock back ten minutes leaves the next stamp equal to the previous one,
// since a snapshot never records an earlier moment than the last.
TEST_F(GameTimeTest, SnapshotRecordsTheClocksAndTheSaveMoments) {
    m_clock.SetUtcNow(Utc(2024, 1, 1, 13, 5, 9));
    m_clock.SetLocalUtcOffsetSeconds(3600);
    m_time->Reset(1234.5, 678.25);

    const GameTime::Snapshot snapshot = m_time->TakeSnapshot();

    EXPECT_EQ(snapshot.SaveTimeLocal, "14:05 Monday, 01 January 2024");
    EXPECT_EQ(snapshot.SaveTimeUTC, Utc(2024, 1, 1, 13, 5, 9).ToBinary());
    EXPECT_EQ(static_cast<uint64_t>(snapshot.SaveTimeUTC) >> 62, 1u) << "kind UTC";
    EXPECT_EQ(snapshot.CityLifeTime, 1234.5);
    EXPECT_EQ(snapshot.CityPlayTime, 678.25);

    m_clock.AdvanceUtcSeconds(-600.0);
    EXPECT_EQ(m_time->TakeSnapshot().SaveTimeUTC, snapshot.SaveTimeUTC) << "the moment never moves back";
}

// These values expose lossy number text: 0.1 + 0.2 needs all its digits to come back equal, 1e-300
// needs an exponent or a very long fraction, and the stamp carries ticks below a second.
TEST_F(GameTimeTest, SnapshotJsonKeepsFieldOrderAndExactValues) {
    GameTime::Snapshot snapshot = SavedAt(Utc(2023, 6, 30, 23, 59, 59).AddTicks(1234567), 0.1 + 0.2, 1e-300);

    const std::string text = platform::ToJsonText(snapshot);
    std::optional<GameTime::Snapshot> back = platform::FromJsonText<GameTime::Snapshot>(text);

    const std::size_t local = text.find("\"SaveTimeLocal\"");
    const std::size_t utc = text.find("\"SaveTimeUTC\"");
    const std::size_t life = text.find("\"CityLifeTime\"");
    const std::size_t play = text.find("\"CityPlayTime\"");
    EXPECT_LT(local, utc);
    EXPECT_LT(utc, life);
    EXPECT_LT(life, play);
    // A missing key makes find return npos, the largest size value. For one of the first three
    // keys the ordering checks would then fail by themselves, but a missing last key would pass
    // them, so it needs this check.
    ASSERT_NE(play, std::string::npos);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->SaveTimeUTC, snapshot.SaveTimeUTC);
    EXPECT_EQ(back->CityLifeTime, snapshot.CityLifeTime);
    EXPECT_EQ(back->CityPlayTime, snapshot.CityPlayTime);
}

// From noon to 18:00 is 21600 s, spread over two real seconds, so 60 frames cover 10800 s. The
// other 61 frames include one beyond the 120 needed, which absorbs rounding in the summed frame
// times; the clock must still end on 64800 without overshooting.
TEST_F(GameTimeTest, TimedAdvanceWalksTheSimulatedClockToItsTarget) {
    m_time->AdvanceSimulationTo(18, 0, 0, 2.0f);
    EXPECT_TRUE(m_time->IsAdvancingSimTime());

    m_engine.RunFrames(60);
    EXPECT_NEAR(m_time->CitySimTime(), 43200.0 + 10800.0, 1.0) << "halfway after one second";
    m_engine.RunFrames(61);

    EXPECT_FALSE(m_time->IsAdvancingSimTime());
    EXPECT_EQ(m_time->CitySimTime(), 64800.0) << "stops exactly on the target";
    m_engine.RunFrames(10);
    EXPECT_EQ(m_time->CitySimTime(), 64800.0) << "and stands while the timer is off";
}

// A duration of zero moves the clock within the call, so no frame is run before the check. Inputs
// become a second of the day: -3600 wraps to 82800, 13:30:15 is 48615 and the fraction 0.75 is
// 64800.
TEST_F(GameTimeTest, AdvanceOverloadsReduceToSecondsInTheDay) {
    struct Case {
        const char* Name;
        void (*Advance)(GameTime&);
        double SecondOfDay;
    };
    const Case cases[] = {
        {"seconds", [](GameTime& t) { t.AdvanceSimulationTo(50000, 0.0f); }, 50000.0},
        {"negative seconds wrap", [](GameTime& t) { t.AdvanceSimulationTo(-3600, 0.0f); }, 82800.0},
        {"hours minutes seconds", [](GameTime& t) { t.AdvanceSimulationTo(13, 30, 15, 0.0f); }, 48615.0},
        {"hours minutes message",
         [](GameTime& t) { t.AdvanceSimulationTo(6, 45, std::string("dawn"), 0.0f); }, 24300.0},
        {"day fraction", [](GameTime& t) { t.AdvanceSimulationTo(0.75f, 0.0f); }, 64800.0},
    };
    for (const Case& c : cases) {
        m_time->Reset(0.0, 0.0);
        // The expected value is measured from the clock as Reset left it, so the check does not
        // assume which simulated day that is. For 06:45, which is 24300, the target lies before
        // noon and a full day is added.
        const double noon = m_time->CitySimTime();
        c.Advance(*m_time);
        // Forward only: a time of day before noon is reached on the next simulated day.
        const double expected = noon - 43200.0 + c.SecondOfDay + (c.SecondOfDay < 43200.0 ? 86400.0 : 0.0);
        EXPECT_EQ(m_time->CitySimTime(), expected) << c.Name;
        EXPECT_FALSE(m_time->IsAdvancingSimTime()) << c.Name;
    }
}

// At 46800 the target 43200 has already passed today. The clock cannot run backwards, so it lands
// on noon of the following day, 129600.
TEST_F(GameTimeTest, AdvanceToNoonFromOneOClockGoesToTheNextDay) {
    m_time->AdvanceSimulationTo(13 * 3600, 0.0f);
    ASSERT_EQ(m_time->CitySimTime(), 46800.0);

    m_time->AdvanceSimulationTo(GameTime::kNoon, 0.0f);

    EXPECT_EQ(m_time->CitySimTime(), 86400.0 + 43200.0);
}

// Frames of 1/1200 s move the simulated clock by 0.4 s at the default speed.
class GameTimeShortFrameTest : public GameTimeTest {
protected:
    GameTimeShortFrameTest() : GameTimeTest(1.0 / 1200.0) {}
};

// The clock shows 43200.4, whose whole second equals the target. Comparing the fraction would make
// noon look already passed and send the clock almost a full day ahead. Both the instant and the
// timed call must do nothing, and the timed one must not leave an advance running.
TEST_F(GameTimeShortFrameTest, AdvanceToTheSecondItAlreadyShowsChangesNothing) {
    m_time->EnableSimulationTimer(true);
    m_engine.RunFrame();
    m_time->EnableSimulationTimer(false);
    const double before = m_time->CitySimTime();
    ASSERT_NEAR(before, 43200.4, 1e-6);

    m_time->AdvanceSimulationTo(GameTime::kNoon, 0.0f);
    m_time->AdvanceSimulationTo(GameTime::kNoon, 5.0f);

    EXPECT_EQ(m_time->CitySimTime(), before);
    EXPECT_FALSE(m_time->IsAdvancingSimTime());
}

// Ten frames at speed 480 move the clock 80 s past noon, so the return to noon is a real change.
// The modulo leaves the simulated day open. Reset picks the border from the session state: the
// vignette in a city, none on the title screen. The two effect flags follow the border, with at
// most one of them on.
TEST_F(GameTimeTest, ResetStopsTheSimulatedClockAtNoonAndSetsTheBorder) {
    auto* effect = platform::GameObject::Create("Camera")->AddComponent<platform::ImageEffectSettings>();
    m_time->SetImageEffect(effect);
    m_time->EnableSimulationTimer(true);
    m_engine.RunFrames(10);

    m_time->Reset(50.0, 20.0);
    EXPECT_EQ(m_time->SimulationSpeed(), 0.0f);
    EXPECT_EQ(Utils::Mod(static_cast<int64_t>(m_time->CitySimTime()), int64_t{86400}), 43200);
    EXPECT_EQ(m_time->CityDeltaTime(), 0.0f);
    EXPECT_EQ(m_time->SessionPlayTime(), 0.0);
    EXPECT_EQ(m_time->CurrentScreenBorder(), GameTime::ScreenBorder::Vignette);
    EXPECT_TRUE(effect->VignetteEnabled);
    EXPECT_FALSE(effect->FrameEnabled);

    m_time->SetScreenBorder(GameTime::ScreenBorder::WhiteFrame);
    EXPECT_FALSE(effect->VignetteEnabled);
    EXPECT_TRUE(effect->FrameEnabled);

    Game::State = GameState();
    m_time->Reset(0.0, 0.0);
    EXPECT_EQ(m_time->CurrentScreenBorder(), GameTime::ScreenBorder::None);
    EXPECT_FALSE(effect->VignetteEnabled);
    EXPECT_FALSE(effect->FrameEnabled);
}

// The first instance stays registered and the newcomer is gone after one frame. The Ref is what
// makes this checkable, as it reads null once its object is destroyed, while the raw pointer would
// dangle. Destroying the registered object clears Instance, and m_time must not be used after
// that.
TEST_F(GameTimeTest, SecondInstanceDestroysItself) {
    LogCapture log;
    auto* second = platform::GameObject::Create("GameTime2")->AddComponent<GameTime>();
    platform::Ref<GameTime> secondRef = second;

    m_engine.RunFrame();

    EXPECT_TRUE(log.Contains(LogLevel::Warning, "attempted to create more than one GameTime instance"));
    EXPECT_EQ(secondRef.Get(), nullptr);
    EXPECT_EQ(GameTime::Instance, m_time);
    platform::DestroyImmediate(m_time->GetGameObject());
    EXPECT_EQ(GameTime::Instance, nullptr);
}

} // namespace
