/*
 * Checks how the game moves between title screen, intro and city by driving a scripted engine and
 * reading the log it leaves. The tests put the scenario in a starting state, trigger a switch or a
 * pause, and then compare the captured lines with an expected order and frame spacing. Log and
 * game state complement each other: the lines show when a phase ran, while `Game::State` and the
 * UI singletons show where the game ended up. Where earlier lines could satisfy a check by
 * accident, the log is cleared just before the action under test.
 */
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameState.h"
#include "game/UITitleScreen.h"
#include "hud/HUDManager.h"
#include "platform/scene/Time.h"
#include "render/CameraController.h"
#include "support/Scenario.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using scenario::FrameOf;
using scenario::Scenario;

// One expected log line of a switch: its start and the frame it must carry, relative to the first line.
struct Step {
    std::string Prefix;
    // Ignored for a line in which `FrameOf` finds no frame; such a step checks order only.
    int FrameOffset;
};

// Checks that the steps appear in this order (other lines may lie between them) and that the session
// lines among them carry the expected frames.
void ExpectTimeline(const std::vector<std::string>& messages, const std::vector<Step>& steps) {
    size_t next = 0;
    int firstFrame = -1;
    for (const Step& step : steps) {
        // The search resumes behind the previous match, so one line cannot satisfy two steps and a
        // line that came too early counts as missing.
        auto it = std::find_if(messages.begin() + static_cast<std::ptrdiff_t>(next), messages.end(),
                               [&](const std::string& m) { return m.starts_with(step.Prefix); });
        // A failure here returns from this helper only; the calling test carries on with its next
        // statement.
        ASSERT_NE(it, messages.end()) << "missing, or out of order: " << step.Prefix;
        next = static_cast<size_t>(it - messages.begin()) + 1;
        const int frame = FrameOf(*it);
        if (frame < 0)
            continue;
        // The first line with a frame sets the base, so it passes by definition and later ones are
        // measured against it. If "game pre-unload" carries frame 120 at offset 0, the base is 120
        // and "game load" at offset 1 must carry 121.
        if (firstFrame < 0)
            firstFrame = frame - step.FrameOffset;
        EXPECT_EQ(frame - firstFrame, step.FrameOffset) << *it;
    }
}

bool AnyStartsWith(const std::vector<std::string>& messages, std::string_view prefix) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.starts_with(prefix); });
}

class SessionSwitchTest : public testing::Test {
protected:
    // A fatal failure in `SetUp` makes gtest skip the test body, so no test runs against a
    // scenario that did not boot.
    void SetUp() override { ASSERT_TRUE(m_scenario.Boot()); }

    Scenario m_scenario;
};

TEST_F(SessionSwitchTest, TheFirstSessionIsTheTitleScreenLoadedWithoutASwitch) {
    // The log is not cleared first, because the lines wanted here are those written during boot.
    const auto messages = m_scenario.Messages();
    EXPECT_TRUE(Game::State.IsTitleScreen());
    EXPECT_TRUE(AnyStartsWith(messages, "LOAD REQUEST: Title Screen"));
    EXPECT_TRUE(AnyStartsWith(messages, "loaded internal savegame: TitleScreen"));
    EXPECT_FALSE(AnyStartsWith(messages, "game pre-unload"));
    EXPECT_TRUE(UITitleScreen::Instance->IsShown());
    EXPECT_EQ(Scenario::TheGame().GetShopType(), ShopType::Normal);
}

TEST_F(SessionSwitchTest, CityToTitleScreenSavesBeforeUnloadingAndSpreadsOverThreeFrames) {
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    // Entering the slot is a switch too, and its lines would otherwise match the steps below.
    m_scenario.ClearLog();
    int hudModeBetween = 0;
    m_scenario.RunFrameCalling([] { Scenario::TheGame().StartTitleScreen(false); });
    // Must be read between the first frame and the next two: the load ends in the last of them,
    // and the loading mode is expected only until then.
    hudModeBetween = HUDManager::Instance->HUDMode();
    EXPECT_TRUE(Scenario::TheGame().IsLoading());
    m_scenario.RunFrames(2);

    ExpectTimeline(m_scenario.Messages(), {
                                              {"setting device notifications for game 1", 0},
                                              {"game pre-unload (frame ", 0},
                                              {"game save (frame ", 0},
                                              {"game unload (frame ", 0},
                                              {"game load (frame ", 1},
                                              {"LOAD REQUEST: Title Screen", 1},
                                              {"********** GAME SESSION START (0.1.1535) **********", 1},
                                              {"game IsLoading=false (frame ", 2},
                                          });
    EXPECT_EQ(hudModeBetween, HUDManager::kModeLoading);
    EXPECT_FALSE(Scenario::TheGame().IsLoading());
    EXPECT_TRUE(Game::State.IsTitleScreen());
    EXPECT_TRUE(UITitleScreen::Instance->IsShown());

    // The leave did not wait for the disk: the title screen reports the write of the save it handed over.
    ASSERT_TRUE(m_scenario.RunUntil([] { return !Game::State.HasWritesInFlight(); }));
    // Offset 0 requires the "saved" line to carry the same frame as the "game save" line, however
    // long the wait for the write took.
    ExpectTimeline(m_scenario.Messages(), {
                                              {"game save (frame ", 0},
                                              {"saved user savegame (frame ", 0},
                                          });
}

TEST_F(SessionSwitchTest, ANewCityGoesThroughTheIntroAndItsCityFadesInWithoutALoadingFrame) {
    m_scenario.ClearLog();
    m_scenario.RunFrameCalling([] { Scenario::TheGame().StartGame(GameSlot::User2, true, false); });
    m_scenario.RunFrames(2);
    ExpectTimeline(m_scenario.Messages(), {
                                              {"game pre-unload (frame ", 0},
                                              {"game save (frame ", 0},
                                              {"game unload (frame ", 0},
                                              {"game load (frame ", 1},
                                              {"LOAD REQUEST: New Game Intro", 1},
                                              {"Starting game intro", 2},
                                              {"game IsLoading=false (frame ", 2},
                                          });
    EXPECT_FALSE(AnyStartsWith(m_scenario.Messages(), "saved user savegame"))
        << "the title screen has no slot to write";
    ASSERT_TRUE(Game::State.IsGameIntro());
    // During the intro the chosen slot is known only as the one to load. The save slot stays
    // `None` until the city itself is loaded.
    EXPECT_EQ(Game::State.LoadSlot(), GameSlot::User2);
    EXPECT_EQ(Game::State.SaveSlot(), GameSlot::None);

    m_scenario.ClearLog();
    GameIntro::Instance->UICallback_OnSkip();
    // Both conditions are needed: the timeline below has the load one frame ahead of
    // `IsLoading=false`, so leaving the intro does not yet mean that loading is over.
    ASSERT_TRUE(
        m_scenario.RunUntil([] { return !Game::State.IsGameIntro() && !Scenario::TheGame().IsLoading(); }));
    const auto messages = m_scenario.Messages();
    // Unload and load share frame 0 here, whereas the switch into the intro put the load one frame
    // later.
    ExpectTimeline(messages, {
                                 {"game pre-unload (frame ", 0},
                                 {"game unload (frame ", 0},
                                 {"game load (frame ", 0},
                                 {"LOAD REQUEST: GameSlot User2", 0},
                                 {"loaded internal savegame: NewGame", 0},
                                 {"game IsLoading=false (frame ", 1},
                             });
    EXPECT_FALSE(AnyStartsWith(messages, "HUDMode=-1"));
    EXPECT_EQ(Game::State.SaveSlot(), GameSlot::User2);
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 0);
    EXPECT_GT(CameraController::Instance->FadeAmount(), 0.0f) << "the city fades in after a 1 s delay";
}

TEST_F(SessionSwitchTest, LosingFocusInACitySavesAndLoadsTheTitleScreenInsideThePauseCallback) {
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    m_scenario.ClearLog();
    m_scenario.Engine().SetPaused(true);

    // Copied before another frame is run, so whatever it holds was logged during the `SetPaused`
    // call.
    const auto inCallback = m_scenario.Messages();
    // The "saved" line must come before the unload, so the write is complete inside the callback;
    // the ordinary leave to the title screen reports it later.
    ExpectTimeline(inCallback, {
                                   {"lost focus (frame ", 0},
                                   {"game pre-unload (frame ", 0},
                                   {"game save (frame ", 0},
                                   {"saved user savegame (frame ", 0},
                                   {"game unload (frame ", 0},
                                   {"game load (frame ", 0},
                                   {"LOAD REQUEST: Title Screen", 0},
                               });
    EXPECT_TRUE(Game::State.IsTitleScreen());
    // The session is loaded, but the loading flag drops only in a frame run after the resume.
    EXPECT_TRUE(Scenario::TheGame().IsLoading());
    EXPECT_FALSE(UITitleScreen::Instance->IsShown()) << "shown only once the application resumes";

    m_scenario.Engine().SetPaused(false);
    m_scenario.RunFrames(1);
    EXPECT_FALSE(Scenario::TheGame().IsLoading());
    EXPECT_TRUE(UITitleScreen::Instance->IsShown());
    EXPECT_TRUE(AnyStartsWith(m_scenario.Messages(), "game IsLoading=false (frame "));
}

TEST_F(SessionSwitchTest, LosingFocusDuringASwitchOrOnTheTitleScreenStartsNoSwitch) {
    // One frame starts the switch but does not finish it, so the pause below arrives while the
    // session is loading.
    m_scenario.RunFrameCalling([] { Scenario::TheGame().StartGame(GameSlot::User1, false, false); });
    m_scenario.ClearLog();
    m_scenario.Engine().SetPaused(true);
    m_scenario.Engine().SetPaused(false);
    EXPECT_FALSE(AnyStartsWith(m_scenario.Messages(), "lost focus")) << "ignored while a session loads";
    // The interrupted switch must still complete by itself before the scenario can leave for the
    // title screen.
    ASSERT_TRUE(m_scenario.RunUntil([this] { return m_scenario.IsSettled(); }));

    ASSERT_TRUE(m_scenario.LeaveToTitleScreen());
    m_scenario.ClearLog();
    m_scenario.Engine().SetPaused(true);
    m_scenario.Engine().SetPaused(false);
    const auto messages = m_scenario.Messages();
    // Unlike during a load, the loss of focus is handled and logged here, yet no session is
    // unloaded.
    EXPECT_TRUE(AnyStartsWith(messages, "lost focus (frame "));
    EXPECT_FALSE(AnyStartsWith(messages, "game pre-unload"));
    EXPECT_TRUE(UITitleScreen::Instance->IsShown());
}

TEST_F(SessionSwitchTest, ASecondSwitchWhileOneRunsDoesNothing) {
    // All three requests fall into the same frame, so the second and third arrive while the first
    // is still running.
    m_scenario.RunFrameCalling([] {
        Scenario::TheGame().StartGame(GameSlot::User1, false, false);
        Scenario::TheGame().StartGame(GameSlot::User3, false, false);
        Scenario::TheGame().StartTitleScreen(false);
    });
    ASSERT_TRUE(m_scenario.RunUntil([this] { return m_scenario.IsSettled(); }));
    // The log still includes the boot, which adds no "game pre-unload" line, so the count of 1
    // belongs to the switch. The slot check that follows shows that the first request won.
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("game pre-unload"), 1);
    EXPECT_EQ(Game::State.SaveSlot(), GameSlot::User1);
}

} // namespace
