/*
 * Checks the dialogs that interrupt or end a session: the inactivity countdown, the options with
 * their pause and sound switches, and the end of the game. Dialogs are shown and closed inside a
 * frame through RunFrameCalling, and time then passes as counted frames, 60 to the second, so
 * delays are checked as frame numbers. Time scale, volumes and the game state are global, so what
 * one step leaves there is what the next one sees. The last fixture writes its own save, since the
 * end of the game appears on entering a finished city.
 */
#include "core/GameSettings.h"
#include "dialogs/DialogGameFinished.h"
#include "dialogs/DialogInactiveQuit.h"
#include "dialogs/DialogOptions.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/UIController.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/MenuScenario.h"
#include "support/SaveFiles.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

DialogInactiveQuit& Inactivity() {
    return *DialogInactiveQuit::Instance;
}

DialogOptions& Options() {
    // The cast is unchecked: it relies on the menu of this name being a DialogOptions.
    return *static_cast<DialogOptions*>(UIController::Instance->GetMenu("DialogOptions"));
}

class SessionDialogsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scenario.EnterCityAfterTutorial()); }

    // The frames, counted from the show, at which the countdown text changed, with the new text; and the
    // frame at which the dialog hid.
    std::vector<std::pair<int, std::string>> RunCountdown(int frames, int& hiddenAt) {
        std::vector<std::pair<int, std::string>> changes;
        // Stops at the frame limit or once the dialog is gone, whichever comes first.
        for (int frame = 1; frame <= frames && Inactivity().IsInUse(); ++frame) {
            m_scenario.RunFrames(1);
            // Stays 0 while the dialog is open, so a result of 0 means it did not hide within the
            // limit.
            hiddenAt = Inactivity().IsInUse() ? 0 : frame;
            const std::string text = Inactivity().m_leavingText->GetText();
            // The first frame is recorded even though the text has not changed since the show, so
            // the list starts with the opening number. The text is also read on the hiding frame,
            // so a further number there would add an entry.
            if (changes.empty() || changes.back().second != text) {
                changes.emplace_back(frame, text);
            }
        }
        return changes;
    }

    std::string Count(int number) const { return Inactivity().m_timerPrefix + std::to_string(number); }

    MenuScenario m_scenario;
};

TEST_F(SessionDialogsTest, TheInactivityCountdownShowsFiveToOneAndLeavesTheCityEightSecondsAfterItAppeared) {
    m_scenario.RunFrameCalling([] { Inactivity().Show(); });
    ASSERT_TRUE(Inactivity().IsInUse());
    EXPECT_EQ(Inactivity().m_leavingText->GetText(), Count(5));
    int hiddenAt = 0;
    // Nine seconds leave one to spare beyond the expected eight.
    const auto changes = RunCountdown(9 * 60, hiddenAt);
    ASSERT_EQ(changes.size(), 5u);
    // The five stands for 120 frames and each later number for 90: 120, 210, 300, 390, and the end
    // at 390 + 90 = 480, which is eight seconds.
    const int expectedFrames[] = {1, 120, 210, 300, 390};
    for (size_t i = 0; i < changes.size(); ++i) {
        // Two frames of slack allow for rounding when the delays are added up from frame times.
        EXPECT_NEAR(changes[i].first, expectedFrames[i], 2) << i;
        EXPECT_EQ(changes[i].second, Count(5 - static_cast<int>(i)));
    }
    EXPECT_NEAR(hiddenAt, 480, 2) << "hidden at once when the count runs out";
    EXPECT_TRUE(m_scenario.RunUntil([] { return Game::State.IsTitleScreen(); }, 10));
}

TEST_F(SessionDialogsTest, ACancelledCountdownLeavesNothingBehindAndTheNextStartsAgainFromFive) {
    m_scenario.RunFrameCalling([] { Inactivity().Show(); });
    // Frame 240 lies between the changes at 210 and 300, so the text reads three.
    m_scenario.RunFrames(4 * 60);
    ASSERT_EQ(Inactivity().m_leavingText->GetText(), Count(3));
    m_scenario.RunFrameCalling([] { Inactivity().Close(); });
    EXPECT_FALSE(Inactivity().IsInUse());
    EXPECT_FALSE(Inactivity().IsCountingDown());
    // With the 240 frames before, this makes 540, well past the 480 at which the countdown would
    // have left the city.
    m_scenario.RunFrames(5 * 60);
    EXPECT_FALSE(Game::State.IsTitleScreen()) << "the cancelled countdown never leaves the city";

    m_scenario.RunFrameCalling([] { Inactivity().Show(); });
    EXPECT_EQ(Inactivity().m_leavingText->GetText(), Count(5));
    // Just past the first change at 120. A remainder of the cancelled countdown would have put the
    // text further on.
    m_scenario.RunFrames(130);
    EXPECT_EQ(Inactivity().m_leavingText->GetText(), Count(4));
}

TEST_F(SessionDialogsTest, TheOptionsDialogPausesPlayWhileOpenAndGivesBackTheSpeedItHad) {
    // Half speed tells giving back the old speed from simply setting it to 1.
    for (const float speed : {1.0f, 0.5f}) {
        platform::Time::SetTimeScale(speed);
        m_scenario.RunFrameCalling([] { Game::Instance->OnButtonOption(); });
        ASSERT_TRUE(Options().IsInUse()) << speed;
        EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.0f) << speed;
        // The scale must hold over later frames too, not just on the one that opened the dialog.
        m_scenario.RunFrames(10);
        EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.0f) << speed;
        m_scenario.RunFrameCalling([] { Options().OnButtonClose(); });
        m_scenario.RunFrames(30);
        EXPECT_FALSE(Options().IsInUse()) << speed;
        EXPECT_FLOAT_EQ(platform::Time::TimeScale(), speed) << "play goes on at its speed";
    }
    // The scale is global and the last round leaves it at 0.5, so it is put back to normal.
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(SessionDialogsTest, TheSwitchesAreOnWhileMutedAndStoreZeroOrAHundred) {
    // Set before the dialog opens, so that the switches can be compared with known volumes: 0
    // shows as on, 100 as off.
    GameSettings::MusicVolume = 0;
    GameSettings::SoundVolume = 100;
    m_scenario.RunFrameCalling([] { Game::Instance->OnButtonOption(); });
    ASSERT_TRUE(Options().IsInUse());
    EXPECT_TRUE(Options().uiMusicToggle->IsOn()) << "music off shows the music switch on";
    EXPECT_FALSE(Options().uiSoundToggle->IsOn());
    // Each step flips its switch from where it stood: music starts on and sound off. Both pairs
    // end where they began, which is why the volumes checked last are 0 and 100 again.
    const struct {
        platform::Toggle* Toggle;
        bool On;
        std::string_view Key;
        int Stored;
    } steps[] = {
        {Options().uiMusicToggle.Get(), false, GameSettings::kMusicVolumeKey, 100},
        {Options().uiMusicToggle.Get(), true, GameSettings::kMusicVolumeKey, 0},
        {Options().uiSoundToggle.Get(), true, GameSettings::kSoundVolumeKey, 0},
        {Options().uiSoundToggle.Get(), false, GameSettings::kSoundVolumeKey, 100},
    };
    for (const auto& step : steps) {
        m_scenario.RunFrameCalling([&step] { step.Toggle->SetIsOn(step.On); });
        // The fallback of -1 keeps a key that was not stored apart from a stored 0.
        EXPECT_EQ(platform::PlayerPrefs::GetInt(step.Key, -1), step.Stored) << step.Key << " " << step.On;
    }
    EXPECT_EQ(GameSettings::MusicVolume, 0);
    EXPECT_EQ(GameSettings::SoundVolume, 100);
}

// A user city at level 6 opens with the end of the game.
class GameFinishedTest : public testing::Test {
protected:
    void SetUp() override {
        const auto path = m_scenario.SlotFile(GameSlot::User1);
        scenario::WriteCityAfterTutorial(path);
        std::optional<GameState::Snapshot> record =
            platform::FromJsonText<GameState::Snapshot>(test_support::ReadBytes(path));
        ASSERT_TRUE(record.has_value());
        // Level numbers start at 0, so 6 is the last of the seven.
        record->GameLevel = 6;
        std::ofstream(path, std::ios::binary) << platform::ToJsonText(*record);
        ASSERT_TRUE(m_scenario.Boot());
        // Boot has to come first, as the dialog must exist to be given the confetti. Entering the
        // slot has to come last, because the dialog opens on entry and starts its party then.
        m_confetti = platform::GameObject::Create("Confetti")->AddComponent<platform::ParticleSystem>();
        DialogGameFinished::Instance->m_partyParticles = {m_confetti};
        ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
        ASSERT_TRUE(DialogGameFinished::Instance->IsInUse());
    }

    MenuScenario m_scenario;
    // Declared after the scenario, so the reference is released before the scenario is torn down.
    platform::Ref<platform::ParticleSystem> m_confetti;
};

TEST_F(GameFinishedTest, ThePartyPlaysUnlessTheButtonEndsItAndTheButtonReturnsToTheTitleScreen) {
    DialogGameFinished& dialog = *DialogGameFinished::Instance;
    ASSERT_TRUE(dialog.IsPartying());
    // Shown again so that the party starts at a known frame and the 0.7 s can be counted from
    // here.
    m_scenario.RunFrameCalling([&dialog] { dialog.Show(); });
    // 30 frames are 0.5 s, short of the 0.7 s at which the confetti starts.
    m_scenario.RunFrames(30);
    EXPECT_FALSE(m_confetti->IsPlaying()) << "not before 0.7 s";
    m_scenario.RunFrameCalling([&dialog] { dialog.OnButton(); });
    EXPECT_FALSE(dialog.IsPartying());
    ASSERT_TRUE(m_scenario.RunUntil([] { return Game::State.IsTitleScreen(); }, 60));
    EXPECT_FALSE(dialog.IsInUse());
    // Four seconds pass the 0.7 s mark by far, so a party that had merely been hidden would show
    // itself.
    m_scenario.RunFrames(4 * 60);
    EXPECT_FALSE(m_confetti->IsPlaying()) << "the stopped party plays nothing later";

    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    ASSERT_TRUE(dialog.IsInUse()) << "the finished city shows the end again";
    // 45 frames are 0.75 s, just past the confetti's start.
    m_scenario.RunFrames(45);
    EXPECT_TRUE(m_confetti->IsPlaying()) << "the fanfare's confetti at 0.7 s";
}

} // namespace
