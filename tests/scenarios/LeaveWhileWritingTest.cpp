/*
 * Checks that a city left while its slot file is still being written is neither lost nor confused
 * with the older file. A gate takes the place of the slot file write and can hold it, so the old
 * file stays on disk while the newer city is still on its way there. The fixture installs the gate
 * before boot and removes it before the scenario is destroyed. Tests close the gate, leave the
 * city, look at the summary or enter the slot again, then open the gate and call FinishWrites
 * before judging what the file finally holds.
 */
#include "game/Game.h"
#include "game/GameState.h"
#include "game/ResetSaveGame.h"
#include "platform/storage/Files.h"
#include "services/GameTime.h"
#include "support/Scenario.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using scenario::Scenario;

// Stands between the game and the disk for slot files: while closed it holds every write, so a test can
// act while the leave's write is known to be under way. It lives as long as the process, because the game
// keeps its writer after a test; a write held longer than any test needs goes through and is counted, so a
// leave that waits for its write fails instead of hanging.
class SlotWriteGate {
public:
    static SlotWriteGate& Get() {
        static SlotWriteGate gate;
        return gate;
    }

    void Install() {
        GameState::SetSlotFileWriteForTests(
            [this](const fs::path& path, std::string_view text) { return Write(path, text); });
    }
    // Opening comes first so that a write still held goes on, and because Open's default also
    // clears a failure asked for by the test. The gate outlives the test, so the next one starts
    // with it open.
    void Uninstall() {
        Open();
        GameState::SetSlotFileWriteForTests(nullptr);
    }
    void Close() {
        std::lock_guard lock(m_mutex);
        // The timeout mark is cleared here and not in Open, because TearDown reads it after
        // Uninstall has already opened the gate.
        m_closed = true;
        m_timedOut = false;
    }
    // The writes let through from now on fail when `fail` is set.
    void Open(bool fail = false) {
        {
            std::lock_guard lock(m_mutex);
            m_closed = false;
            m_fail = fail;
        }
        // Notifying after the lock is released lets a woken writer take the mutex at once.
        m_opened.notify_all();
    }
    // True only while a write really waits: with the gate open, the wait in Write never gives up
    // the mutex, so the raised count cannot be seen from here.
    bool IsHolding() {
        std::lock_guard lock(m_mutex);
        return m_held > 0;
    }
    bool TimedOut() {
        std::lock_guard lock(m_mutex);
        return m_timedOut;
    }

private:
    // A held write blocks the thread that called it, so the gate must be closed only when the
    // writing happens away from the test's own thread.
    platform::Status Write(const fs::path& path, std::string_view text) {
        bool fail = false;
        {
            std::unique_lock lock(m_mutex);
            ++m_held;
            // The predicate covers a gate that is already open and wakeups without cause. The wait
            // gives false only if 20 seconds pass with the gate still closed; the write then goes
            // ahead and is marked for TearDown.
            if (!m_opened.wait_for(lock, std::chrono::seconds(20), [this] { return !m_closed; }))
                m_timedOut = true;
            --m_held;
            // Copied under the lock, since a later Open may change m_fail. The disk write itself
            // runs outside the lock, so IsHolding and Open never wait for file work.
            fail = m_fail;
        }
        // A failed write does not touch the file, so whatever was there before stays whole.
        return fail ? platform::Status::Error("disk full") : platform::Files::WriteText(path, text);
    }

    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_closed = false;
    bool m_fail = false;
    bool m_timedOut = false;
    int m_held = 0;
};

// Goes by the file on disk, unlike GetCityInfo, which the tests expect to tell of the city still
// being written. Empty when the file gives no record.
std::optional<double> LifeTimeInFile(const fs::path& file) {
    platform::LogCapture quiet;
    const std::optional<GameState::Snapshot> record = GameState::LoadUserGame(file.string());
    return record ? std::optional<double>(record->GameTime.CityLifeTime) : std::nullopt;
}

class LeaveWhileWritingTest : public testing::Test {
protected:
    void SetUp() override {
        // The gate is in place before boot, so no slot write of the scenario can slip past it.
        SlotWriteGate::Get().Install();
        ASSERT_TRUE(m_scenario.Boot());
    }
    // Before the scenario ends: its quit waits for the held write.
    void TearDown() override {
        SlotWriteGate::Get().Uninstall();
        EXPECT_FALSE(SlotWriteGate::Get().TimedOut()) << "something waited for a held write";
    }

    // Enters the slot, lets the city age with its writes on disk, then leaves it with the gate closed; the
    // title screen must come up while the leave's write is held.
    void LeaveWithTheWriteHeld(GameSlot slot) {
        ASSERT_TRUE(m_scenario.EnterSlot(slot));
        m_scenario.RunFrames(120);
        // Lands the writes made so far, leaving a complete but older city in the file; the next
        // write to reach the closed gate then belongs to the leave.
        Game::State.FinishWrites();
        SlotWriteGate::Get().Close();
        Scenario::TheGame().StartTitleScreen(false);
        ASSERT_TRUE(
            m_scenario.RunUntil([this] { return m_scenario.IsSettled() && Game::State.IsTitleScreen(); }));
        // The title screen may be up before the writer has reached the gate, so being held is
        // waited for separately.
        ASSERT_TRUE(m_scenario.RunUntil([] { return SlotWriteGate::Get().IsHolding(); }));
        EXPECT_TRUE(Game::State.HasWritesInFlight());
    }

    static Scenario::Options WritesOverlapFrames() {
        Scenario::Options options;
        // Saves must be able to outlast a frame here: a frame that waited for them would block on
        // the closed gate until its time limit.
        options.SettleSavesEachFrame = false;
        return options;
    }

    Scenario m_scenario{WritesOverlapFrames()};
};

TEST_F(LeaveWhileWritingTest, TheTitleScreenAndTheNextEntryUseTheCityBeingWrittenAndTheFileGetsItLater) {
    const fs::path file = m_scenario.SlotFile(GameSlot::User1);
    ASSERT_NO_FATAL_FAILURE(LeaveWithTheWriteHeld(GameSlot::User1));
    const std::optional<double> before = LifeTimeInFile(file);
    ASSERT_TRUE(before.has_value());

    const std::optional<GameState::CityInfo> info = GameState::GetCityInfo(GameSlot::User1);
    ASSERT_TRUE(info.has_value());
    EXPECT_GT(info->cityAgeAtSaveTime, *before) << "the summary is of the city as it was left";
    EXPECT_EQ(LifeTimeInFile(file), before) << "the file is replaced only by the held write";

    m_scenario.ClearLog();
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    EXPECT_TRUE(m_scenario.Log().Contains("loaded user savegame: " + file.string() +
                                          " (as saved, while it is written)"));
    // At least, not equal: the city may go on aging in the frames run while the slot is entered.
    EXPECT_GE(GameTime::Instance->CityLifeTime(), info->cityAgeAtSaveTime);

    SlotWriteGate::Get().Open();
    Game::State.FinishWrites();
    const std::optional<double> after = LifeTimeInFile(file);
    ASSERT_TRUE(after.has_value());
    EXPECT_GE(*after, info->cityAgeAtSaveTime) << "the newest city reached the file";
}

TEST_F(LeaveWhileWritingTest, ANewCityLeftBeforeItsFirstWriteLandsIsSummarisedAndEnteredAgain) {
    const fs::path file = m_scenario.SlotFile(GameSlot::User2);
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User2));
    Game::State.FinishWrites();
    // Puts the slot in the state of a city in play that has no file yet, so only the held write
    // can tell of it.
    fs::remove(file);
    // The city's next save lands nowhere before the leave.
    SlotWriteGate::Get().Close();
    Game::State.Save();
    ASSERT_TRUE(m_scenario.RunUntil([] { return SlotWriteGate::Get().IsHolding(); }));
    Scenario::TheGame().StartTitleScreen(false);
    ASSERT_TRUE(
        m_scenario.RunUntil([this] { return m_scenario.IsSettled() && Game::State.IsTitleScreen(); }));
    ASSERT_FALSE(fs::exists(file));

    EXPECT_TRUE(GameState::GetCityInfo(GameSlot::User2).has_value()) << "the slot is not shown empty";
    m_scenario.ClearLog();
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User2));
    EXPECT_TRUE(m_scenario.Log().Contains("loaded user savegame: " + file.string() +
                                          " (as saved, while it is written)"));
    EXPECT_FALSE(m_scenario.Log().ContainsPrefix("loaded internal savegame: NewGame"))
        << "the city left is not replaced by a new one";
}

TEST_F(LeaveWhileWritingTest, AFailedWriteOfTheLeaveSendsTheTitleScreenBackToTheWholeFileItLeftInPlace) {
    const fs::path file = m_scenario.SlotFile(GameSlot::User1);
    ASSERT_NO_FATAL_FAILURE(LeaveWithTheWriteHeld(GameSlot::User1));
    const std::optional<double> before = LifeTimeInFile(file);
    ASSERT_TRUE(before.has_value());

    // The writer already held at the gate reads the failure flag when it wakes, so this fails the
    // leave's own write.
    SlotWriteGate::Get().Open(true);
    Game::State.FinishWrites();
    EXPECT_TRUE(m_scenario.Log().ContainsPrefix("failed to save user savegame (frame "));
    EXPECT_FALSE(Game::State.HasFailedWrite()) << "the title screen has no city of its own to save";
    const std::optional<GameState::CityInfo> info = GameState::GetCityInfo(GameSlot::User1);
    ASSERT_TRUE(info.has_value());
    // Equal, not just close: with the write failed, the summary must come from the same record
    // that LifeTimeInFile read.
    EXPECT_EQ(info->cityAgeAtSaveTime, *before);

    SlotWriteGate::Get().Open();
    m_scenario.ClearLog();
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    // This prefix also fits the message for a city still in memory, so the check after it rules
    // that one out by its ending.
    EXPECT_TRUE(m_scenario.Log().ContainsPrefix("loaded user savegame: " + file.string()));
    EXPECT_FALSE(m_scenario.Log().Contains("loaded user savegame: " + file.string() +
                                           " (as saved, while it is written)"));
}

TEST_F(LeaveWhileWritingTest, DeletingTheCityWhileItsLeaveIsWrittenLeavesTheSlotEmpty) {
    const fs::path file = m_scenario.SlotFile(GameSlot::User1);
    ASSERT_NO_FATAL_FAILURE(LeaveWithTheWriteHeld(GameSlot::User1));
    ASSERT_TRUE(GameState::GetCityInfo(GameSlot::User1).has_value());

    // The disk comes back a moment after the player confirms.
    std::thread disk([] {
        // The gate has to open from another thread, as OnDelete may wait for the held write on
        // this one. The pause gives the deletion time to begin while the write is still held.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SlotWriteGate::Get().Open();
    });
    ResetSaveGame::Instance->Show(1);
    ResetSaveGame::Instance->OnDelete();
    disk.join();
    // Any write that could bring the file back has landed by now, so its absence below is final.
    Game::State.FinishWrites();
    EXPECT_FALSE(fs::exists(file)) << "the held write does not bring the city back";
    EXPECT_FALSE(GameState::GetCityInfo(GameSlot::User1).has_value());
}

} // namespace
