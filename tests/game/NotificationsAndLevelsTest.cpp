/*
 * Drives the game headless through a Scenario and checks three areas: the reminders scheduled when
 * a city is left, the level thresholds, and the intro of a new city. The PlayTest cases share a
 * booted game plus a recorder that stands in for the device's notifications, so scheduled and
 * cancelled ids can be read back. The intro cases start a new game in slot 2, step it frame by
 * frame and read the state of GameIntro, CameraController and HUDAssistant. Game objects are
 * reached through static Instance pointers, so Boot has to succeed before they are used. Frame
 * counts assume 60 frames to a simulated second.
 */
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameLevelManager.h"
#include "game/GameState.h"
#include "game/Notifications.h"
#include "game/ResetSaveGame.h"
#include "hud/HUDAssistant.h"
#include "platform/device/NotificationsRecorder.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "render/CameraController.h"
#include "services/GameTime.h"
#include "support/AdvisorTaps.h"
#include "support/MenuScenario.h"
#include "support/Scenario.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

struct Expected {
    int Id;
    long long DelayMilliseconds;
    const char* Message;
};

// One row of the schedule table: the level and slot to leave with, the notifications expected in
// scheduling order, and the slot that should then be remembered as their owner, 0 when nothing was
// scheduled.
struct ScheduleCase {
    int Level;
    int Slot;
    std::vector<Expected> Notifications;
    int StoredSlot;
};

class PlayTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the singletons
    // without checking Boot again.
    void SetUp() override { ASSERT_TRUE(m_scenario.Boot()); }

    Scenario m_scenario;
    platform::NotificationsRecorder m_device;
    // Declared after m_device because it holds on to the recorder: members are destroyed in
    // reverse order, so the scope ends while the recorder still exists. Both are built before
    // SetUp, so the recorder is in place when the game boots.
    platform::ScopedNotifications m_deviceScope{m_device};
};

TEST_F(PlayTest, LeavingACitySchedulesTheSeriesForItsLevel) {
    // Delays are multiples of 86700000 ms, which is 24 hours and 5 minutes: times 2 is 173400000,
    // times 4 is 346800000. The last is seven times that, 606900000, but the expected value is
    // 606899968, the result of single-precision rounding, where neighbouring values of that size
    // lie 64 apart. Changing the arithmetic to integers or doubles would break this row. The first
    // message of the level 3 row also carries the slot number, "Game 2".
    const std::vector<ScheduleCase> cases = {
        {0, 1, {{100, 86700000, "Mayor abandons new city. Citizens upset!"}}, 1},
        {3,
         2,
         {{201, 86700000, "Deliveries have arrived in Game 2!"},
          {202, 173400000, "Come and see how your city is going!"},
          {203, 260100000, "Mayor has been reported missing!"},
          {204, 346800000, "Citizens begin search for missing Mayor!"},
          {207, 606899968, "Mayor still missing. City in chaos!"}},
         2},
        {6, 3, {}, 0},
    };
    Notifications& notifications = Scenario::TheGame().LocalNotifications();
    // The rows run in order on one Notifications object. The size check therefore also shows that
    // a new series replaces the previous one: the level 6 row expects nothing pending right after
    // the level 3 row left five.
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.Level));
        Scenario::TheGame().SetGameLvl(c.Level);
        notifications.SetForGame(c.Slot);
        // Fatal, since the loop below indexes Pending() by the expected count.
        ASSERT_EQ(m_device.Pending().size(), c.Notifications.size());
        for (size_t i = 0; i < c.Notifications.size(); ++i) {
            const platform::LocalNotification& sent = m_device.Pending()[i];
            EXPECT_EQ(sent.Id, c.Notifications[i].Id);
            EXPECT_EQ(sent.DelayMilliseconds, c.Notifications[i].DelayMilliseconds);
            EXPECT_EQ(sent.Message, c.Notifications[i].Message);
            EXPECT_EQ(sent.BackgroundColor, (std::array<int, 4>{0, 255, 0, 255}));
            EXPECT_EQ(sent.Channel, "default");
            EXPECT_EQ(sent.LargeIcon, "app_icon");
        }
        EXPECT_EQ(notifications.GetActiveGameSlot(), c.StoredSlot);
    }
    // Every id is cancelled before each series, the unscheduled ones too, in declaration order.
    const std::vector<int> allIds = {100, 101, 102, 103, 201, 202, 203, 204, 207, 300, 301, 302, 400};
    // The list of cancelled ids grows across all the rows, so only its last 13 entries are
    // compared. They belong to the level 6 row, which cancels although it schedules nothing. The
    // size check must come first, or the iterator arithmetic would step before the beginning.
    ASSERT_GE(m_device.Cancelled().size(), allIds.size());
    EXPECT_EQ(std::vector<int>(m_device.Cancelled().end() - allIds.size(), m_device.Cancelled().end()),
              allIds);
}

TEST_F(PlayTest, DeletingTheSlotThatOwnsTheNotificationsCancelsThemAndOtherSlotsLeaveThem) {
    Notifications& notifications = Scenario::TheGame().LocalNotifications();
    // Level 2 in slot 2 gives a series of five, which is the count expected to survive the
    // deletion of slot 1.
    Scenario::TheGame().SetGameLvl(2);
    notifications.SetForGame(2);
    ResetSaveGame* dialog = ResetSaveGame::Instance;
    ASSERT_NE(dialog, nullptr);
    dialog->Show(1);
    dialog->OnDelete();
    EXPECT_EQ(m_device.Pending().size(), 5u);
    EXPECT_EQ(notifications.GetActiveGameSlot(), 2);
    // Deleting the owning slot also resets the remembered slot to 0, the same value a level
    // without notifications leaves.
    dialog->Show(2);
    dialog->OnDelete();
    EXPECT_TRUE(m_device.Pending().empty());
    EXPECT_EQ(notifications.GetActiveGameSlot(), 0);
}

TEST_F(PlayTest, ADeletionIsReportedOnlyWhenAFileWasReallyDeleted) {
    ResetSaveGame* dialog = ResetSaveGame::Instance;
    ASSERT_NE(dialog, nullptr);
    // Drops what booting logged, so the search for the analytics message sees only what the
    // deletions write. No second clear is needed further down: the prefix is shown to be absent
    // after the first deletion, so a later match must come from the second.
    m_scenario.ClearLog();
    dialog->Show(3);
    dialog->OnDelete();
    EXPECT_FALSE(m_scenario.Log().ContainsPrefix("Engine Analytics Message sent: game_delete"))
        << "an empty slot deletes nothing";

    const std::filesystem::path file = m_scenario.SlotFile(GameSlot::User3);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the dialog looks for the file.
    std::ofstream(file) << "{}";
    dialog->Show(3);
    dialog->OnDelete();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(m_scenario.Log().ContainsPrefix("Engine Analytics Message sent: game_delete"));

    // Show stores the slot to act on and cancelling has to forget it, with -1 meaning that no slot
    // is chosen.
    dialog->Show(2);
    dialog->OnCancel();
    EXPECT_EQ(dialog->Slot(), -1);
}

TEST_F(PlayTest, AManagerWithoutLevelsLogsAnErrorInsteadOfRecursing) {
    platform::GameObject* object = platform::GameObject::Create("EmptyLevels");
    // The booted game already has a GameLevelManager, so this is an extra one with no levels. It
    // is called through the returned pointer rather than through Instance, and no frame runs in
    // between.
    auto* manager = object->AddComponent<GameLevelManager>();
    // Called twice so that a repeated update on an empty list is covered too. With no levels there
    // is no next one, and the distance to it is reported as 0 instead of being read from a null
    // level.
    manager->UpdateLevel();
    manager->UpdateLevel();
    EXPECT_EQ(manager->LevelCount(), 0);
    EXPECT_EQ(manager->GetNextLevel(), nullptr);
    EXPECT_EQ(manager->CitizensUntilNextLvl(), 0);
    EXPECT_TRUE(m_scenario.Log().Contains(platform::LogLevel::Error, "GameLevelManager has no city levels"));
}

TEST_F(PlayTest, TheAuthoredLevelsRiseAndTheLastHasNoNextThreshold) {
    GameLevelManager* levels = GameLevelManager::Instance;
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->LevelCount(), 7);
    // Starts at 1 because each level is compared with the one before it. Equal thresholds fail as
    // well, since the rise has to be strict.
    for (int i = 1; i < levels->LevelCount(); ++i)
        EXPECT_GT(levels->GetLevel(i)->m_numCars, levels->GetLevel(i - 1)->m_numCars) << i;
    Scenario::TheGame().SetGameLvl(0);
    EXPECT_EQ(levels->CitizensUntilNextLvl(), levels->GetLevel(1)->m_numCars);
    // Index 6 is the last of the seven levels, so a null next level has to be turned into 0
    // citizens to go.
    Scenario::TheGame().SetGameLvl(6);
    EXPECT_EQ(levels->GetNextLevel(), nullptr);
    EXPECT_EQ(levels->CitizensUntilNextLvl(), 0);
}

} // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so the Scenario alias declared
// further up still applies here.
TEST(IntroTest, SkippingDuringTheFirstWaitCutsToTheNewCityOneFrameLater) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    Scenario::TheGame().StartGame(GameSlot::User2, true, false);
    ASSERT_TRUE(scenario.RunUntil([] { return GameIntro::Instance->IsRunning(); }));
    // 120 frames are 2 seconds, well inside the 7 second wait.
    scenario.RunFrames(120);
    ASSERT_TRUE(GameIntro::Instance->IsRunning()) << "still in the 7 s wait";
    ASSERT_TRUE(GameIntro::Instance->m_skipButton->ActiveSelf());
    scenario.ClearLog();
    GameIntro::Instance->UICallback_OnSkip();
    // The skip takes effect over two frames. The first hides the button and moves the camera to
    // the top-down view, state -1; the second sends the analytics message and ends the sequence.
    // Running both frames at once would hide that order.
    scenario.RunFrames(1);
    EXPECT_FALSE(GameIntro::Instance->m_skipButton->ActiveSelf());
    EXPECT_EQ(CameraController::Instance->IntroState(), -1) << "the top-down view";
    EXPECT_FALSE(scenario.Log().ContainsPrefix("Engine Analytics Message sent: cutscene_skip"));
    scenario.RunFrames(1);
    EXPECT_TRUE(scenario.Log().ContainsPrefix("Engine Analytics Message sent: cutscene_skip"));
    EXPECT_FALSE(GameIntro::Instance->IsRunning());
    ASSERT_TRUE(scenario.RunUntil([&] { return scenario.IsSettled(); }));
    EXPECT_FALSE(Game::State.IsGameIntro());
    EXPECT_EQ(Game::State.SaveSlot(), GameSlot::User2);
}

// The intro of a new city in slot 2, running.
class RunningIntroTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.Boot());
        Scenario::TheGame().StartGame(GameSlot::User2, true, false);
        ASSERT_TRUE(m_scenario.RunUntil([] { return GameIntro::Instance->IsRunning(); }));
    }

    static bool FakeSceneryShown() { return GameIntro::Instance->m_fakeScenery->ActiveSelf(); }

    Scenario m_scenario;
};

TEST_F(RunningIntroTest, SkipWhileTheAdvisorIsOnScreenClearsItAtOnce) {
    // A message with no time stays until it is cleared, so the first tip step waits on it.
    HUDAssistant::Instance->QueueMessage("tip", HUDAssistant::Mode::Tip, -1.0f,
                                         HUDAssistant::Overlay::Without, HUDAssistant::TextEntry::NewText);
    // Nine seconds take the sequence past its 7 second wait and up to the tip step, where the
    // untimed message holds it.
    m_scenario.RunFrames(9 * 60);
    ASSERT_TRUE(GameIntro::Instance->IsRunning());
    ASSERT_TRUE(HUDAssistant::Instance->IsOnScreen()) << "the sequence waits on the advisor";
    ASSERT_TRUE(FakeSceneryShown());
    GameIntro::Instance->UICallback_OnSkip();
    m_scenario.RunFrames(1);
    EXPECT_FALSE(HUDAssistant::Instance->IsOnScreen());
    EXPECT_TRUE(FakeSceneryShown()) << "a skip passes over the city shots";
    ASSERT_TRUE(m_scenario.RunUntil([&] { return m_scenario.IsSettled() && !Game::State.IsGameIntro(); }));
    EXPECT_EQ(Game::State.SaveSlot(), GameSlot::User2);
}

TEST_F(RunningIntroTest, TappingTheSkipButtonSkips) {
    m_scenario.RunFrames(90);
    ASSERT_TRUE(GameIntro::Instance->m_skipButton->ActiveSelf());
    // Goes through scripted input at the button's place on the screen, whereas the other skip
    // tests call the callback directly. It therefore also covers the button being reachable by a
    // tap, and needs a few frames for the tap to play out.
    m_scenario.Script().Tap(
        menutest::MenuScenario::ScreenCentre(*GameIntro::Instance->m_skipButton->GetTransform()));
    m_scenario.RunFrames(4);
    EXPECT_TRUE(GameIntro::Instance->IsSkipped());
    EXPECT_FALSE(GameIntro::Instance->m_skipButton->ActiveSelf());
}

TEST_F(RunningIntroTest, TriggerWhileRunningStartsTheSequenceAgain) {
    // The predicate acts as well as tests: it taps the advisor's tip away whenever it is polled,
    // because the sequence waits on the advisor before it reaches the city shots.
    ASSERT_TRUE(m_scenario.RunUntil([] {
        scenario::TapAdvisorTip();
        return CameraController::Instance->IntroState() == 0;
    })) << "the first city shot";
    ASSERT_FALSE(FakeSceneryShown());
    m_scenario.ClearLog();
    GameIntro::Instance->Trigger();
    EXPECT_TRUE(m_scenario.Log().Contains("Starting game intro"));
    // After one frame the scenery is already back, but the camera still reports shot 0 from the
    // interrupted run. It changes only after the first step's one second wait: 1 + 61 = 62 frames,
    // just over the 60 of that second.
    m_scenario.RunFrames(1);
    EXPECT_TRUE(FakeSceneryShown()) << "back to the fake scenery of the first step";
    EXPECT_EQ(CameraController::Instance->IntroState(), 0) << "the first second's wait";
    m_scenario.RunFrames(61);
    EXPECT_EQ(CameraController::Instance->IntroState(), -1) << "the top-down view after a second";
    EXPECT_TRUE(GameIntro::Instance->IsRunning());
}

TEST_F(RunningIntroTest, EachCityShotLooksDownOnTheDemonstrationTown) {
    for (int shot = 0; shot < 3; ++shot) {
        // Shots are awaited in the order 0, 1, 2, since a state that has already passed would not
        // come round again in this run.
        ASSERT_TRUE(m_scenario.RunUntil([&] {
            scenario::TapAdvisorTip();
            return CameraController::Instance->IntroState() == shot;
        }));
        m_scenario.RunFrames(2 * 60);
        const CameraController::CameraTransform& view = CameraController::Instance->GetCameraTransform();
        // The town's ring road, entrance road and highway lie within these world bounds.
        EXPECT_GT(view.lookPosition.x, -10.0f) << shot;
        EXPECT_LT(view.lookPosition.x, 10.0f) << shot;
        EXPECT_GT(view.lookPosition.z, 5.0f) << shot;
        EXPECT_LT(view.lookPosition.z, 26.0f) << shot;
        EXPECT_GT(view.lookDistance, 10.0f) << shot;
        EXPECT_GT(view.pitch, 20.0f) << shot << " looks down";
    }
}

// Opacity of the full-screen fade cover: 1 is black, 0 is clear. It reads the live value, so it
// can be polled from RunUntil.
float FadeCoverAlpha() {
    return CameraController::Instance->m_screenFadeImage->GetColor().a;
}

TEST_F(RunningIntroTest, TheScreenOpensOnBlackAndFadesIn) {
    EXPECT_FLOAT_EQ(FadeCoverAlpha(), 1.0f);
    // One second of black and a 4 second fade end at 300 frames; 360 leave a second to spare.
    m_scenario.RunFrames(6 * 60);
    EXPECT_FLOAT_EQ(FadeCoverAlpha(), 0.0f) << "faded in over 4 s after the first second";
}

TEST_F(RunningIntroTest, LeavingWhileTheScreenIsDarkLeavesTheTitleScreenClear) {
    // Back on the title screen once the game's first fade-in is over, then into the intro again.
    ASSERT_TRUE(m_scenario.LeaveToTitleScreen());
    ASSERT_TRUE(m_scenario.RunUntil([] { return FadeCoverAlpha() == 0.0f; }));
    struct Moment {
        const char* Name;
        bool InFirstShotFadeOut;
    };
    for (const Moment moment : {Moment{"in the first second, black before the first fade-in", false},
                                Moment{"halfway through the first shot's fade-out", true}}) {
        Scenario::TheGame().StartGame(GameSlot::User2, true, false);
        ASSERT_TRUE(m_scenario.RunUntil([] { return GameIntro::Instance->IsRunning(); })) << moment.Name;
        if (moment.InFirstShotFadeOut) {
            ASSERT_TRUE(m_scenario.RunUntil([] {
                scenario::TapAdvisorTip();
                return CameraController::Instance->IntroState() == 0;
            }));
            // 330 frames, or 5.5 seconds, into the first shot.
            m_scenario.RunFrames(5 * 60 + 30);
        }
        // Confirms the premise: if the cover were already clear at this moment, finding it clear
        // after leaving would prove nothing.
        ASSERT_GT(FadeCoverAlpha(), 0.2f) << moment.Name;
        ASSERT_TRUE(m_scenario.LeaveToTitleScreen()) << moment.Name;
        m_scenario.RunFrames(2);
        EXPECT_FLOAT_EQ(FadeCoverAlpha(), 0.0f) << moment.Name;
    }
}

TEST(IntroResetTest, WithoutARunningSequenceNothingIsTouched) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // The scenery and the border are set by hand just before Reset, so a Reset that hid the one or
    // changed the other with no sequence running would show in the checks.
    GameIntro::Instance->m_fakeScenery->SetActive(true);
    GameTime::Instance->SetScreenBorder(GameTime::ScreenBorder::WhiteFrame);
    GameIntro::Instance->Reset();
    EXPECT_TRUE(GameIntro::Instance->m_fakeScenery->ActiveSelf());
    EXPECT_EQ(GameTime::Instance->CurrentScreenBorder(), GameTime::ScreenBorder::WhiteFrame);
}

} // namespace
