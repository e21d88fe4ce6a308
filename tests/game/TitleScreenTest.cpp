/*
 * Plays the title screen in a booted menu scenario, with scripted taps, a network that can be
 * switched off and a clock that can be moved on. A typical test sets the network, permission or
 * feature state, calls Show if that state must be picked up, taps, runs a few frames and checks
 * the mode with ExpectPanels. Show starts a new clock measurement, so tests that need the city
 * slots wait for CloudTime to be ready before they touch. The text builders for the connect panel
 * and the slot summaries are tested on their own without a scenario.
 */
#include "dialogs/Permission.h"
#include "dialogs/PermissionDenied.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/ResetSaveGame.h"
#include "game/UITitleScreen.h"
#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "services/CloudTime.h"
#include "support/MenuScenario.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;
using Mode = UITitleScreen::Mode;

// An empty reference counts as inactive. For game objects this overload is preferred to the
// template below, which asks a component for its object.
bool Active(const platform::Ref<platform::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

template <class T>
bool Active(const platform::Ref<T>& component) {
    return component && component->GetGameObject()->ActiveInHierarchy();
}

class TitleScreenTest : public testing::Test {
protected:
    // A failed boot is fatal, so the test body is skipped and does not run against a missing title
    // screen.
    void SetUp() override { ASSERT_TRUE(m_scenario.Boot()); }
    // Both overrides are static and would otherwise carry over into the next test.
    void TearDown() override {
        Permission::OverrideAnswer(std::nullopt);
        Game::OverrideTestFeatures(std::nullopt);
    }

    // Looked up at each call, because Instance may refer to a different object once a city has
    // been played and left.
    static UITitleScreen& Title() { return *UITitleScreen::Instance; }

    // A touch on the screen beside the slot cards.
    void TouchBackground() {
        // The frames after the tap give the script time to play the touch and the screen time to
        // react.
        m_scenario.Script().Tap(MenuScenario::Corner());
        m_scenario.RunFrames(4);
    }

    // The tap goes to a position on the screen, not to the button itself, so an inactive button
    // has to be caught first. A failed assertion leaves this helper only; the calling test goes
    // on.
    void Press(const platform::Ref<platform::GameObject>& button) {
        ASSERT_TRUE(Active(button));
        m_scenario.Script().Tap(MenuScenario::ScreenCentre(*button->GetComponent<platform::Button>()));
        m_scenario.RunFrames(4);
    }

    // A missing button gives an empty reference, which Active reports as false, so Press fails
    // with a message and does not dereference null.
    static platform::Ref<platform::GameObject> DialogButton(std::string_view name) {
        platform::Transform* button =
            ResetSaveGame::Instance->GetTransform()->Find("Panel/" + std::string(name));
        return platform::Ref<platform::GameObject>(button != nullptr ? button->GetGameObject() : nullptr);
    }

    // Slots are numbered from 1, as in the names of the card objects. Returns null when the card
    // is not found.
    static platform::GameObject* StartButton(int slot) {
        platform::GameObject* card = platform::GameObject::Find("Slot" + std::to_string(slot));
        return card != nullptr ? card->GetTransform()->Find("StartButton")->GetGameObject() : nullptr;
    }

    // Compares each panel with the expected mode in both directions, so a panel left visible fails
    // just like one that is missing. The version number goes with the slot menu and is hidden in
    // the other modes.
    void ExpectPanels(Mode mode) {
        EXPECT_EQ(Title().CurrentMode(), mode);
        EXPECT_EQ(Active(Title().m_titleRoot), mode == Mode::Title);
        EXPECT_EQ(Active(Title().m_connectRoot), mode == Mode::Connecting);
        EXPECT_EQ(Active(Title().m_menuRoot), mode == Mode::GameSelect);
        EXPECT_EQ(Active(Title().m_versionNumber), mode == Mode::GameSelect);
    }

    // Plays a new city in the slot for a while, then returns to the title screen through its quit path.
    void SaveCityIn(GameSlot slot) {
        // The slots are offered only when the clock is ready, so wait for that before entering
        // one.
        ASSERT_TRUE(m_scenario.RunUntil([] { return CloudTime::IsReady(); }));
        ASSERT_TRUE(m_scenario.EnterSlot(slot));
        m_scenario.RunFrames(30);
        Game::Instance->QuitToTitleScreen();
        // Leaving takes several frames. All three conditions are needed before the title screen
        // can be used again.
        ASSERT_TRUE(m_scenario.RunUntil(
            [&] { return m_scenario.IsSettled() && Game::State.IsTitleScreen() && Title().IsShown(); }));
        // Without this wait, the caller's next touch could lead to the connect panel and not to
        // the slots.
        ASSERT_TRUE(m_scenario.RunUntil([] { return CloudTime::IsReady(); }))
            << "the return restarts a measurement";
    }

    MenuScenario m_scenario;
};

TEST_F(TitleScreenTest, ShowsTheTitleWithTheVersionHidden) {
    EXPECT_TRUE(Title().IsShown());
    ExpectPanels(Mode::Title);
    // The text is already set although the label is still inactive.
    EXPECT_EQ(Title().m_versionNumber->GetText(), "0.1.1535");
    EXPECT_TRUE(CloudTime::instance().HasBooted()) << "the first show starts the network clock";
}

TEST_F(TitleScreenTest, ClockNotReadyConnectsUntilItIsThenOffersTheSlots) {
    m_scenario.SetOnline(false);
    // Showing again while offline starts a measurement that cannot succeed, which makes the clock
    // not ready whatever it was after boot.
    Title().Show();
    ASSERT_FALSE(CloudTime::IsReady());
    TouchBackground();
    ExpectPanels(Mode::Connecting);

    // Sixty frames are one second, so the icon should be on in 0.8 * 60 = 48 of them. The
    // tolerance of 2 allows for where in its cycle the count begins.
    int iconFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        m_scenario.RunFrames(1);
        iconFrames += Active(Title().m_connectIcon) ? 1 : 0;
    }
    EXPECT_NEAR(iconFrames, 48, 2) << "the icon blinks: on for 0.8 of every second";
    ExpectPanels(Mode::Connecting);

    m_scenario.SetOnline(true);
    // No touch is made here: the connect panel moves on by itself once the clock is ready.
    ASSERT_TRUE(
        m_scenario.RunUntil([] { return UITitleScreen::Instance->CurrentMode() == Mode::GameSelect; }));
    ExpectPanels(Mode::GameSelect);
    EXPECT_TRUE(Title().IsConnected());
}

TEST_F(TitleScreenTest, OfflineTheConnectPanelSaysWhoIsAskedWhyAndHowOftenItFailed) {
    m_scenario.SetOnline(false);
    Title().Show();
    TouchBackground();
    ExpectPanels(Mode::Connecting);
    // No server has been asked yet, so the heading names none.
    EXPECT_EQ(Title().m_connectStatus->GetText(), "Connecting to the time server...");
    EXPECT_EQ(Title().m_connectDetails->GetText(),
              "The game needs an internet connection to keep its cities' time honest.\n\nTouch to go back.");

    ASSERT_TRUE(m_scenario.RunUntil([] { return CloudTime::instance().FailedAttempts() == 1; }));
    // One more frame, so the panel can show the failure that was just counted.
    m_scenario.RunFrames(1);
    EXPECT_EQ(Title().m_connectStatus->GetText(), "No answer from the time server time.scenario.test");
    const std::string first = Title().m_connectDetails->GetText();
    // A search from position 0 that must return 0 is a test for a prefix. It stops before the
    // number of seconds, which depends on the frame.
    EXPECT_EQ(first.rfind("The game needs an internet connection to keep its cities' time honest.\n"
                          "1 attempt has failed; the next starts in ",
                          0),
              0u)
        << first;

    // Offline for ten minutes: the waits between rounds have grown to their cap.
    for (int step = 0; step < 120; ++step) {
        // 120 steps of 5 seconds make the ten minutes, with one frame in each for the clock and
        // the panel to update.
        m_scenario.Clock().AdvanceSeconds(5.0);
        m_scenario.RunFrames(1);
    }
    ExpectPanels(Mode::Connecting);
    const std::string later = Title().m_connectDetails->GetText();
    EXPECT_NE(later.find(" attempts have failed; "), std::string::npos) << later;
    EXPECT_GT(CloudTime::instance().FailedAttempts(), 10);
    EXPECT_TRUE(later.ends_with("\n\nTouch to go back.")) << later;

    m_scenario.SetOnline(true);
    // The limit is 70 seconds of 60 frames, a little more than the longest wait between rounds.
    EXPECT_TRUE(m_scenario.RunUntil([] { return UITitleScreen::Instance->CurrentMode() == Mode::GameSelect; },
                                    70 * 60))
        << "a network that comes back is found by itself within about a minute";
}

// The heading depends on the server name and on whether a request is under way. The details take
// the number of failures and the seconds until the next round: no failures gives no count, one is
// singular, and zero seconds replaces the countdown with a general sentence.
TEST(ConnectTextTest, TheHeadingNamesTheServerAndTheDetailsCountTheFailures) {
    EXPECT_EQ(UITitleScreen::ConnectStatus("", false), "Connecting to the time server...");
    EXPECT_EQ(UITitleScreen::ConnectStatus("0.pool.ntp.org", true),
              "Asking the time server 0.pool.ntp.org...");
    EXPECT_EQ(UITitleScreen::ConnectStatus("0.pool.ntp.org", false),
              "No answer from the time server 0.pool.ntp.org");

    const std::string why = "The game needs an internet connection to keep its cities' time honest.";
    EXPECT_EQ(UITitleScreen::ConnectDetails(0, 0), why + "\n\nTouch to go back.");
    EXPECT_EQ(UITitleScreen::ConnectDetails(1, 2),
              why + "\n1 attempt has failed; the next starts in 2 s.\n\nTouch to go back.");
    EXPECT_EQ(UITitleScreen::ConnectDetails(7, 0),
              why + "\n7 attempts have failed; the game keeps trying by itself.\n\nTouch to go back.");
}

TEST_F(TitleScreenTest, TouchesMoveBetweenTheModes) {
    m_scenario.SetOnline(false);
    Title().Show();
    TouchBackground();
    ExpectPanels(Mode::Connecting);
    // A touch while connecting goes back to the title, as the panel's last line promises.
    TouchBackground();
    ExpectPanels(Mode::Title);

    m_scenario.SetOnline(true);
    ASSERT_TRUE(m_scenario.RunUntil([] { return CloudTime::IsReady(); }));
    // With the clock ready, the touch skips the connect panel and opens the slots directly.
    TouchBackground();
    ExpectPanels(Mode::GameSelect);
    TouchBackground();
    ExpectPanels(Mode::Title);
}

TEST_F(TitleScreenTest, FirstTouchIsReportedOnce) {
    TouchBackground();
    // This touch changes the mode as well, but it must not be reported a second time.
    TouchBackground();
    int sent = 0;
    for (const std::string& message : m_scenario.Log().Messages()) {
        sent += message.find("first_interaction") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(sent, 1);
}

TEST_F(TitleScreenTest, SavedCitySummaryDeleteButtonAndContinue) {
    SaveCityIn(GameSlot::User2);
    // Read from the slot directly, so the label can be compared with what was really saved.
    const std::optional<GameState::CityInfo> saved = GameState::GetCityInfo(GameSlot::User2);
    ASSERT_TRUE(saved.has_value());
    TouchBackground();
    ExpectPanels(Mode::GameSelect);

    EXPECT_EQ(Title().m_infoText1->GetText(), "New city");
    EXPECT_EQ(Title().m_infoText3->GetText(), "New city");
    // Uses the same formatter that SummaryTest checks with set values, so what is tested here is
    // that the right slot reaches the right label.
    EXPECT_EQ(Title().m_infoText2->GetText(), UITitleScreen::InfoText(saved, CloudTime::UtcTime()));
    // Level 0 is shown as the tutorial and not as a number.
    EXPECT_TRUE(Title().m_infoText2->GetText().starts_with(saved->level == 0 ? "Tutorial, " : "Level "));
    EXPECT_FALSE(Active(Title().m_deleteButton1));
    EXPECT_TRUE(Active(Title().m_deleteButton2));
    EXPECT_FALSE(Active(Title().m_deleteButton3));

    m_scenario.Script().Tap(MenuScenario::ScreenCentre(*StartButton(2)->GetComponent<platform::Button>()));
    ASSERT_TRUE(m_scenario.RunUntil(
        [&] { return m_scenario.IsSettled() && Game::State.SaveSlot() == GameSlot::User2; }));
    EXPECT_FALSE(Game::State.IsGameIntro()) << "a saved city continues without the intro";
}

// Goes through the dialog twice: Cancel must leave the file in place, then Delete must remove it.
// Afterwards the slot's text and delete button have to change without the screen being shown
// again.
TEST_F(TitleScreenTest, DeletingASlotThroughTheDialog) {
    SaveCityIn(GameSlot::User1);
    TouchBackground();
    Press(Title().m_deleteButton1);
    ASSERT_TRUE(UIController::Instance->IsTopDialog("ResetSaveGame"));
    EXPECT_EQ(ResetSaveGame::Instance->Slot(), 1);
    EXPECT_EQ(ResetSaveGame::Instance->m_questionText->GetText(), "Delete City 1?");

    Press(DialogButton("Cancel"));
    EXPECT_EQ(UIController::Instance->StackCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(GameState::GetGameFile(GameSlot::User1)));

    // Opened again from the menu, which also shows that cancelling left the delete button usable.
    Press(Title().m_deleteButton1);
    ASSERT_TRUE(UIController::Instance->IsTopDialog("ResetSaveGame"));
    Press(DialogButton("Delete"));
    EXPECT_FALSE(std::filesystem::exists(GameState::GetGameFile(GameSlot::User1)));
    EXPECT_EQ(Title().m_infoText1->GetText(), "New city");
    EXPECT_FALSE(Active(Title().m_deleteButton1));
    EXPECT_EQ(UIController::Instance->StackCount(), 0);
}

TEST_F(TitleScreenTest, NewCityStartsWithTheIntro) {
    ASSERT_TRUE(m_scenario.RunUntil([] { return CloudTime::IsReady(); }));
    TouchBackground();
    m_scenario.Script().Tap(MenuScenario::ScreenCentre(*StartButton(3)->GetComponent<platform::Button>()));
    // The intro has to begin within 30 frames of the tap.
    ASSERT_TRUE(m_scenario.RunUntil([] { return Game::State.IsGameIntro(); }, 30));
}

TEST_F(TitleScreenTest, RefusedPermissionShowsTheDialogAndKeepsTheMode) {
    ASSERT_TRUE(m_scenario.RunUntil([] { return CloudTime::IsReady(); }));
    TouchBackground();
    Permission::OverrideAnswer(Permission::Answer::Deny);
    // The callback is called directly, so the test does not depend on the position of a button.
    // The refusal must stop the start before the game leaves the title screen.
    Title().UICallback_StartGame(1);
    m_scenario.RunFrames(3);
    EXPECT_TRUE(UIController::Instance->IsTopDialog("PermissionDenied"));
    EXPECT_TRUE(Game::State.IsTitleScreen());
    ExpectPanels(Mode::GameSelect);

    // Closes the first dialog, so the check at the end can only be met by the one that the delete
    // request opens.
    PermissionDenied::Instance->OnButton();
    EXPECT_EQ(UIController::Instance->StackCount(), 0);
    // Deleting asks for permission too, and a lasting refusal leads to the same dialog as a plain
    // one.
    Permission::OverrideAnswer(Permission::Answer::DenyAndNeverAskAgain);
    Title().UICallback_DeleteGame(2);
    EXPECT_TRUE(UIController::Instance->IsTopDialog("PermissionDenied"));
}

TEST_F(TitleScreenTest, SlotNumbersOutsideOneToThreeDoNothing) {
    ASSERT_TRUE(m_scenario.RunUntil([] { return CloudTime::IsReady(); }));
    TouchBackground();
    // The two numbers just outside the range, and a negative one.
    for (int slot : {0, 4, -1}) {
        m_scenario.Log().Clear();
        Title().UICallback_StartGame(slot);
        Title().UICallback_DeleteGame(slot);
        m_scenario.RunFrames(3);
        EXPECT_TRUE(Game::State.IsTitleScreen()) << slot;
        EXPECT_EQ(UIController::Instance->StackCount(), 0) << slot;
        // One warning from each of the two callbacks. The log is cleared for each number, so the
        // count does not add up across the loop.
        EXPECT_EQ(m_scenario.Log().Count(platform::LogLevel::Warning), 2) << slot;
        EXPECT_TRUE(m_scenario.Log().Contains("Title screen: no city slot " + std::to_string(slot))) << slot;
    }
    EXPECT_FALSE(Title().SlotHasCity(0));
    EXPECT_FALSE(Title().SlotHasCity(4));
}

TEST_F(TitleScreenTest, GreyboxToggleOnlyInTestBuildsAndOffAfterEveryShow) {
    ASSERT_TRUE(m_scenario.RunUntil([] { return CloudTime::IsReady(); }));
    for (bool testFeatures : {false, true}) {
        Game::OverrideTestFeatures(testFeatures);
        // Shown again after the override is changed, so that the toggle's visibility follows the
        // new value.
        Title().Show();
        ASSERT_TRUE(m_scenario.RunUntil([] { return CloudTime::IsReady(); }));
        TouchBackground();
        ASSERT_EQ(Title().CurrentMode(), Mode::GameSelect);
        EXPECT_EQ(Active(Title().m_greyboxToggle), testFeatures);
    }
    // Test features are still on from the last pass of the loop. The next Show must therefore
    // clear the choice by itself, and the toggle is inactive afterwards because the screen is back
    // in title mode.
    Title().m_greyboxToggle->SetIsOn(true);
    EXPECT_TRUE(Title().ForceGreybox());
    Title().Show();
    EXPECT_FALSE(Title().ForceGreybox());
    EXPECT_FALSE(Title().m_greyboxToggle->IsOn());
    EXPECT_FALSE(Active(Title().m_greyboxToggle));
}

TEST_F(TitleScreenTest, ClockUpdateIsLoggedInUtc) {
    m_scenario.Log().Clear();
    // Raised by hand, so no new measurement is needed to get the message.
    CloudTime::CloudTimeHasUpdatedDelegate.Raise();
    bool found = false;
    for (const std::string& message : m_scenario.Log().Messages()) {
        // The match ends after the tens digit of the minutes, so any time from 12:00 to 12:09 is
        // accepted, however long booting took.
        found =
            found || message.find("CloudTime updated from NTP server: 2024/06/01 12:0") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

struct SummaryCase {
    // Becomes part of the test's name, so it must be unique and contain no spaces.
    const char* Title;
    std::optional<GameState::CityInfo> Info;
    // Negative for a save time that lies after the present, as when a clock was set back.
    double SecondsSinceSave;
    const char* Text;
};

// Leaves the save time unset; the test derives it from the case's SecondsSinceSave.
GameState::CityInfo City(int level, int citizens, int buildings, double age) {
    GameState::CityInfo info;
    info.level = level;
    info.numCitizens = citizens;
    info.numBuildings = buildings;
    info.cityAgeAtSaveTime = age;
    return info;
}

class SummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, Text) {
    // A set moment in UTC, so the results do not depend on when or where the test runs.
    const platform::DateTime now =
        *platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);
    std::optional<GameState::CityInfo> info = GetParam().Info;
    // An empty slot has no save time to fill in and is passed on as it is.
    if (info) {
        info->saveTimeUTC = now.AddSeconds(-GetParam().SecondsSinceSave);
    }
    EXPECT_EQ(UITitleScreen::InfoText(info, now), GetParam().Text);
}

// The age shown is the age at saving plus the time since: 86400 + 3600.5 seconds gives 1 day
// 01:00:00, with the half second dropped. At 3725 seconds it is 1 hour, 2 minutes and 5 seconds. A
// save in the future adds nothing, so 100 seconds stay 00:01:40, and the last-played line is left
// out, as it is when no time has passed. Ages too large for an int64_t end at one upper limit, and
// negative ones count as zero.
INSTANTIATE_TEST_SUITE_P(
    Slots, SummaryTest,
    testing::Values(
        SummaryCase{"Empty", std::nullopt, 0.0, "New city"},
        SummaryCase{"TutorialSingular", City(0, 1, 1, 3725.0), 0.0,
                    "Tutorial, 1 citizen, 1 building\nCity age: 0 days 01:02:05"},
        SummaryCase{"NoCitizensIsPlural", City(0, 0, 2, 60.0), 0.0,
                    "Tutorial, 0 citizens, 2 buildings\nCity age: 0 days 00:01:00"},
        SummaryCase{
            "AwayAddsToTheAge", City(3, 12, 7, 86400.0), 3600.5,
            "Level 3, 12 citizens, 7 buildings\nCity age: 1 day 01:00:00\nLast played: 0 days 01:00:00"},
        SummaryCase{"SavedInTheFuture", City(2, 4, 1, 100.0), -500.0,
                    "Level 2, 4 citizens, 1 building\nCity age: 0 days 00:01:40"},
        // Ages as a damaged slot file may hold them.
        SummaryCase{"AHugeAgeSaturates", City(1, 0, 0, 1e308), 0.0,
                    "Level 1, 0 citizens, 0 buildings\nCity age: 999 days 01:46:40"},
        SummaryCase{
            "AnAgeBeyondInt64Saturates", City(1, 0, 0, 9223372036854775808.0), 60.0,
            "Level 1, 0 citizens, 0 buildings\nCity age: 999 days 01:46:40\nLast played: 0 days 00:01:00"},
        SummaryCase{"ANegativeAgeCountsAsNone", City(1, 0, 0, -1e308), 0.0,
                    "Level 1, 0 citizens, 0 buildings\nCity age: 0 days 00:00:00"}),
    [](const auto& info) { return std::string(info.param.Title); });

} // namespace
