/*
 * Saves a session to its slot file and restores one from a record in memory, a slot file or a
 * built-in savegame. Saving takes a snapshot on the game's side and hands it to a SaveWriter,
 * whose outcomes come back through CollectWrites and set the retry and failure state. When
 * sessions change, SaveBeforeUnload keeps the last snapshot, TakeOverFrom moves it to the next
 * state together with the writer, and Load prefers it to the file. A slot file that cannot be read
 * is moved aside before a new save may take its place.
 */
#include "game/GameState.h"

#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameLevelManager.h"
#include "game/InternalSaveGames.h"
#include "hud/UIMessage.h"
#include "platform/math/Color32.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/JsonTextWriter.h"
#include "platform/text/EnumNames.h"
#include "progression/GoalManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

const platform::Color kSavedLogColor = platform::Color32(100, 100, 100, 255);

bool IsGameLoading() {
    return Game::Instance != nullptr && Game::Instance->IsLoading();
}

// No slot gives an empty name, which GetGameFile passes on and Load takes as having no file to
// look for.
std::string SlotFileName(GameSlot slot) {
    switch (slot) {
    case GameSlot::User1:
        return "Game1.json";
    case GameSlot::User2:
        return "Game2.json";
    case GameSlot::User3:
        return "Game3.json";
    case GameSlot::None:
        break;
    }
    return {};
}

// "failed to load user savegame (<kind>): <path>", then what exactly was wrong when known.
void LogRejected(platform::LogLevel level, std::string_view kind, std::string_view fullPath,
                 std::string_view detail = {}) {
    std::string line = "failed to load user savegame (" + std::string(kind) + "): " + std::string(fullPath);
    if (!detail.empty())
        line += ": " + std::string(detail);
    platform::Log::Write(level, line);
}

// A FIFO, device or folder at the slot path holds no city; opening a FIFO to read it would block the game.
bool IsThereButNotAFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // status follows links, so a link to a regular file passes. A failed query counts as no
    // objection, which leaves the error to the code that opens the file.
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

bool RefuseIfNotAFile(const std::string& path) {
    if (!IsThereButNotAFile(path))
        return false;
    LogRejected(platform::LogLevel::Error, "not a regular file", path);
    return true;
}

// On the save writer's thread. A data folder removed while the game runs is made again, so that this save
// and the quit's keep the city.
platform::Status WriteSlotFile(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (!folder.empty() && !platform::Files::DirectoryExists(folder)) {
        // A folder that cannot be made becomes the result of the write, and so reaches the retry
        // logic like any other failed save.
        if (platform::Status made = platform::Files::CreateDirectories(folder); !made)
            return made;
        platform::Log::Warning("the save folder " + folder.string() + " was missing: created it again");
    }
    return platform::Files::WriteText(path, text);
}

platform::SaveWriter::WriteFunction& SlotFileWriteForTests() {
    // A local static, so the function exists from its first use on. WriteSession passes it on when
    // it creates a writer; a later change does not reach a writer that already exists, even in the
    // next session.
    static platform::SaveWriter::WriteFunction write;
    return write;
}

} // namespace

GameState::GameState(bool isTitleScreen, bool isGameIntro, GameSlot loadSlot, GameSlot saveSlot,
                     bool forceGreybox)
    : Session(isTitleScreen, isGameIntro, loadSlot, saveSlot, forceGreybox) {}

GameState GameState::Intro(GameSlot slot, bool forceGreybox) {
    // The save slot is None, so WriteSession writes nothing for an intro although it belongs to a
    // slot.
    return GameState(false, true, slot, GameSlot::None, forceGreybox);
}

GameState GameState::City(GameSlot slot, bool forceGreybox) {
    return GameState(false, false, slot, slot, forceGreybox);
}

std::string GameState::GetGameFile(GameSlot slot) {
    const std::string name = SlotFileName(slot);
    // Returned early so that an empty name is not turned into a path.
    if (name.empty())
        return {};
    return Utils::GetSaveFullPath(name);
}

// Outcomes are collected first, because a failed write can make a new one due in this same call. A
// forced save ignores both the pending flag and the retry delay, and blocks until the writer is
// idle.
void GameState::ProcessSave(bool forced) {
    CollectWrites();
    // During a switch the world is partly unloaded or not yet loaded, and a snapshot of it would
    // overwrite the good city.
    if (IsBetweenSessions()) {
        if (forced && m_saveSlot != GameSlot::None)
            platform::Log::Info(Utils::Format("no save while a session loads or unloads (frame {0})",
                                              platform::Time::FrameCount()));
    } else {
        ShowWriteFailureIfDue();
        if (forced || IsWriteDue())
            WriteSession();
    }
    // Applies between sessions too: no new snapshot is taken then, but those already submitted
    // still reach their end.
    if (forced)
        FinishWrites();
}

void GameState::SaveBeforeUnload() {
    CollectWrites();
    std::shared_ptr<const Snapshot> written;
    // Runs whether or not a save is pending. The record stays null when there is no save slot or a
    // rejected file could not be moved.
    WriteSession(&written);
    // From here on ProcessSave takes no more snapshots of this session.
    m_isUnloaded = true;
    // The title screen that follows summarises this slot and entering it restores it: both take the
    // record just handed to the writer instead of reading the file back, while the file stays as written.
    if (written && !m_writes.Submitted.empty())
        KeepRecordBeingWritten(GetGameFile(m_saveSlot), m_writes.Submitted.back().Ticket, std::move(written));
}

void GameState::TakeOverFrom(GameState& previous) {
    m_keptRecords = std::exchange(previous.m_keptRecords, {});
    m_writes.Writer = std::move(previous.m_writes.Writer);
    m_writes.Submitted = std::exchange(previous.m_writes.Submitted, {});
    // Marks the earlier session's writes, whose results are still logged and settle kept records
    // but must not count as failures of the new session.
    for (SubmittedWrite& write : m_writes.Submitted)
        write.IsTakenOver = true;
}

void GameState::SetSlotFileWriteForTests(platform::SaveWriter::WriteFunction write) {
    SlotFileWriteForTests() = std::move(write);
}

void GameState::FinishWrites() {
    // Waiting alone changes nothing in this state: the results take effect when CollectWrites
    // handles them. A write that failed is left pending, not retried here.
    if (m_writes.Writer)
        m_writes.Writer->WaitUntilIdle();
    CollectWrites();
}

bool GameState::IsBetweenSessions() const {
    return m_isUnloaded || IsGameLoading();
}

bool GameState::IsWriteDue() const {
    if (!m_isSavePending || !m_isSavingEnabled)
        return false;
    // Without failures a pending save is due at once; after one it waits for the time set by
    // NoteWriteFailure.
    return m_failedWrites == 0 || platform::Time::RealtimeSinceStartupAsDouble() >= m_nextWriteAttempt;
}

void GameState::WriteSession(std::shared_ptr<const Snapshot>* written) {
    if (m_saveSlot == GameSlot::None) {
        m_isSavePending = false;
        return;
    }
    // Writing now would replace the unreadable file, so the save is put off until that file has
    // been moved or has vanished.
    if (!m_rejectedFile.empty() && !MoveRejectedFileAside()) {
        NoteWriteFailure("the unreadable savegame " + m_rejectedFile + " cannot be moved aside");
        return;
    }
    // The record is plain data and never changes once taken, so the writer formats it while frames run.
    auto snapshot = std::make_shared<const Snapshot>(TakeSnapshot());
    // Shares the one record with the caller instead of copying the city.
    if (written != nullptr)
        *written = snapshot;
    if (!m_writes.Writer) {
        const platform::SaveWriter::WriteFunction& forTests = SlotFileWriteForTests();
        // Created with the first save, so a session that has none, and took none over, has no
        // writer.
        m_writes.Writer = std::make_unique<platform::SaveWriter>(forTests ? forTests : WriteSlotFile);
    }
    std::string path = GetGameFile(m_saveSlot);
    // The path is passed before it is moved into the list below, where OnWriteFinished needs it to
    // match outcomes.
    const std::uint64_t ticket = m_writes.Writer->Submit(
        path, [snapshot = std::move(snapshot)] { return platform::StreamJsonText(*snapshot); });
    m_writes.Submitted.push_back({ticket, platform::Time::FrameCount(), std::move(path)});
    // Cleared on submission, not on success; OnWriteFinished sets it again if the write fails.
    m_isSavePending = false;
}

void GameState::CollectWrites() {
    if (!m_writes.Writer)
        return;
    for (const platform::SaveWriter::Outcome& outcome : m_writes.Writer->TakeOutcomes())
        OnWriteFinished(outcome);
}

bool GameState::HasOwnWritesInFlight() const {
    // Writes taken over from the previous session say nothing about whether this city is on disk.
    return std::any_of(m_writes.Submitted.begin(), m_writes.Submitted.end(),
                       [](const SubmittedWrite& write) { return !write.IsTakenOver; });
}

void GameState::OnWriteFinished(const platform::SaveWriter::Outcome& outcome) {
    const std::string path = outcome.Path.string();
    int frame = 0;
    bool isTakenOver = false;
    // The frame and origin are looked up before the entry is erased below. A ticket that is not
    // found leaves frame 0 and counts as this session's own.
    for (const SubmittedWrite& write : m_writes.Submitted) {
        if (write.Ticket == outcome.Ticket) {
            frame = write.Frame;
            isTakenOver = write.IsTakenOver;
        }
    }
    // Writes of the same file replaced before they started never report; this one settles them too.
    std::erase_if(m_writes.Submitted, [&](const SubmittedWrite& write) {
        // With tickets 3, 4 and 5 for one file, the outcome of 4 removes 3 and 4 and leaves 5.
        // Entries for other slots are untouched.
        return write.Path == path && write.Ticket <= outcome.Ticket;
    });
    if (!outcome.Result)
        platform::Log::Error(Utils::Format("failed to save user savegame (frame {0}): {1}: {2}", frame, path,
                                           outcome.Result.Message()));
    else
        platform::Log::Info(Utils::ConsoleRichTextColor(
            Utils::Format("saved user savegame (frame {0}): {1}", frame, path), kSavedLogColor));
    // Comes before the early return, because the record of a session's last save is usually
    // settled after the next session has taken it over.
    SettleKeptRecord(outcome);
    if (isTakenOver)
        return;
    if (!outcome.Result) {
        // A newer snapshot still on its way decides whether the city is saved.
        if (!HasOwnWritesInFlight()) {
            m_isSavePending = true;
            NoteWriteFailure(outcome.Result.Message());
        }
        return;
    }
    // The run of failures ends when the newest write has succeeded. Clearing m_isFailureShown lets
    // a later run show its message again.
    if (!HasOwnWritesInFlight()) {
        m_failedWrites = 0;
        m_hasFailedWrite = false;
        m_isFailureShown = false;
    }
}

// The record kept of a session's last save: written, it now stands for the file as it is; failed or
// replaced, it is dropped, and the slot is read from the file, which holds a whole city.
void GameState::SettleKeptRecord(const platform::SaveWriter::Outcome& outcome) {
    const std::string path = outcome.Path.string();
    std::erase_if(m_keptRecords, [&](KeptRecord& kept) {
        // Take a record kept with ticket 5: the outcome of 4 leaves it alone, that of 5 gives it
        // the file's stamp, and that of 6 drops it. Ticket 0 means it no longer waits for a write.
        if (kept.Path != path || kept.WriteTicket == 0 || kept.WriteTicket > outcome.Ticket)
            return false;
        if (kept.WriteTicket < outcome.Ticket || !outcome.Result || !outcome.Stamp)
            return true;
        kept.Stamp = *outcome.Stamp;
        kept.WriteTicket = 0;
        return false;
    });
}

void GameState::NoteWriteFailure(std::string reason) {
    // The delay doubles with each failure: the first waits the base time, the second twice that,
    // the third four times, up to the maximum. Capping the shift at 16 keeps the int from
    // overflowing in a long run.
    const double delay =
        std::min(kMaxRetryDelaySeconds,
                 kFirstRetryDelaySeconds * static_cast<double>(1 << std::min(m_failedWrites, 16)));
    ++m_failedWrites;
    m_nextWriteAttempt = platform::Time::RealtimeSinceStartupAsDouble() + delay;
    m_hasFailedWrite = true;
    m_failureReason = std::move(reason);
}

// Once per run of failures: the player keeps playing, but must know that nothing reaches the disk.
void GameState::ShowWriteFailureIfDue() {
    UIMessage* messageBox = UIMessage::Instance;
    // While another message is open this one waits, and a later ProcessSave tries again with the
    // newest reason.
    if (!m_hasFailedWrite || m_isFailureShown || messageBox == nullptr || messageBox->IsInUse())
        return;
    m_isFailureShown = true;
    UIMessage::Show(Utils::Format("City {0} cannot be saved: {1}.\n\nThe game keeps trying. Until a save "
                                  "works, what you build is lost when the game ends.",
                                  static_cast<int>(m_saveSlot), m_failureReason),
                    "OK", "Cannot Save", nullptr, nullptr);
}

// True means the slot path is free for a new save. On failure m_rejectedFile stays set, so the
// next WriteSession tries again before it writes.
bool GameState::MoveRejectedFileAside() {
    // Someone may have removed the file meanwhile; then there is nothing left to keep.
    if (!Utils::FileExists(m_rejectedFile)) {
        m_rejectedFile.clear();
        return true;
    }
    auto moved = platform::Files::MoveAside(m_rejectedFile, platform::DeviceClock::Current().UtcNow());
    if (!moved) {
        platform::Log::Error("cannot move the rejected savegame aside: " + m_rejectedFile + ": " +
                             moved.Error());
        return false;
    }
    platform::Log::Warning("rejected savegame kept as " + moved.Value().string());
    m_rejectedFile.clear();
    return true;
}

// Tries the kept record, then the slot file, then the new-game savegame. An unreadable slot
// therefore still gives a playable city, and false means that a built-in savegame was missing.
bool GameState::Load() {
    // Only this load may use them; a session that loads no slot file must not hold other cities, except
    // the title screen, which summarises the slots with them and hands them to the city entered next.
    std::vector<KeptRecord> kept = std::exchange(m_keptRecords, {});
    if (m_isTitleScreen)
        m_keptRecords = std::move(kept);
    if (m_isTitleScreen || m_isGameIntro) {
        platform::Log::Info(m_isTitleScreen ? "LOAD REQUEST: Title Screen" : "LOAD REQUEST: New Game Intro");
        auto data =
            LoadInternalGame(m_isTitleScreen ? InternalLoadIndex_TitleScreen : InternalLoadIndex_Demo);
        if (!data)
            return false;
        Restore(*data, false);
        return true;
    }
    platform::Log::Info("LOAD REQUEST: GameSlot " + std::string(platform::EnumToString(m_loadSlot)));
    const std::string path = GetGameFile(m_loadSlot);
    if (!path.empty() && !RefuseIfNotAFile(path)) {
        // Before the file: the record of a leave may still be on its way there.
        if (const std::shared_ptr<const Snapshot> data = TakeKeptRecord(path, kept)) {
            Restore(*data, false);
            return true;
        }
        // An absent file is an ordinary empty slot: nothing is logged as rejected and a new game
        // follows.
        if (Utils::FileExists(path)) {
            if (const std::optional<Snapshot> data = LoadUserGame(path)) {
                Restore(*data, false);
                return true;
            }
            // Noted before the attempt, whose result can be ignored here because WriteSession
            // repeats it.
            m_rejectedFile = path;
            MoveRejectedFileAside();
        }
    }
    auto data = LoadInternalGame(InternalLoadIndex_NewGame);
    if (!data)
        return false;
    // The true marks a new game; the other restores pass false.
    Restore(*data, true);
    return true;
}

std::optional<GameState::Snapshot> GameState::LoadUserGame(std::string_view fullPath) {
    const std::string path(fullPath);
    if (RefuseIfNotAFile(path))
        return std::nullopt;
    std::error_code sizeError;
    // Checked before reading, so that an oversized file is not pulled into memory. If the size
    // cannot be found, the read below decides.
    if (const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
        !sizeError && size > kMaxSlotFileBytes) {
        LogRejected(platform::LogLevel::Error,
                    Utils::Format("too large: {0} bytes, at most {1}", size, kMaxSlotFileBytes), path);
        return std::nullopt;
    }
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        LogRejected(platform::LogLevel::Error, "unreadable", path, text.Error());
        return std::nullopt;
    }
    if (text.Value().empty()) {
        LogRejected(platform::LogLevel::Error, "empty file", path);
        return std::nullopt;
    }
    return ReadRecord(text.Value(), path);
}

// Reads in stages: JSON syntax, then the version alone, then the whole record. The version comes
// first because another version may lay out its fields differently, and repairing it as this one
// would drop data.
std::optional<GameState::Snapshot> GameState::ReadRecord(std::string_view text, const std::string& path) {
    std::string reason;
    std::optional<platform::Json> json = platform::ParseJsonObject(text, &reason);
    if (!json) {
        LogRejected(platform::LogLevel::Error, "bad JSON", path, reason);
        return std::nullopt;
    }
    std::optional<SnapshotCheck> check = platform::FromJson<SnapshotCheck>(*json, &reason);
    if (!check || !check->Version) {
        LogRejected(platform::LogLevel::Error, "no version", path, check ? "no \"Version\" field" : reason);
        return std::nullopt;
    }
    // Both directions are refused: if the game read version 12, a file with 13 would be newer and
    // one with 11 old. Load then moves the file aside rather than overwriting it.
    if (*check->Version != SaveGameVersion) {
        const char* age = *check->Version > SaveGameVersion ? "newer" : "old";
        LogRejected(
            platform::LogLevel::Warning,
            Utils::Format("{0} version {1}, this game reads {2}", age, *check->Version, SaveGameVersion),
            path);
        return std::nullopt;
    }
    // A damaged value costs only itself: it is repaired or dropped with a line naming it.
    std::optional<Snapshot> record = platform::FromJsonRepairing<Snapshot>(*json, "saved", &reason);
    if (!record) {
        LogRejected(platform::LogLevel::Error, "deserialise", path, reason);
        return std::nullopt;
    }
    if (!IsValid(*record)) {
        LogRejected(platform::LogLevel::Error, "invalid", path, "the tutorial's goals do not match");
        return std::nullopt;
    }
    platform::Log::Info("loaded user savegame: " + path);
    return record;
}

std::shared_ptr<const GameState::Snapshot> GameState::LoadInternalGame(int index) {
    const InternalSaveGames* saveGames = InternalSaveGames::Instance;
    const std::string* name = saveGames != nullptr ? saveGames->Name(index) : nullptr;
    // Without a name the log shows the index, such as #2.
    const std::string label = name != nullptr ? *name : "#" + std::to_string(index);
    std::shared_ptr<const Snapshot> record = saveGames != nullptr ? saveGames->Record(index) : nullptr;
    if (!record) {
        platform::Log::Error("failed to load internal savegame: " + label);
        return nullptr;
    }
    platform::Log::Info("loaded internal savegame: " + label);
    return record;
}

std::shared_ptr<const GameState::Snapshot> GameState::TakeKeptRecord(const std::string& path,
                                                                     std::vector<KeptRecord>& kept) {
    const std::optional<platform::Files::FileStamp> stamp = platform::Files::Stamp(path);
    for (KeptRecord& record : kept) {
        if (record.Matches(path, stamp)) {
            platform::Log::Info("loaded user savegame: " + path +
                                (record.WriteTicket != 0 ? " (as saved, while it is written)"
                                                         : " (as read for the title screen)"));
            // Moving it out is fine because the list belongs to the Load in progress and is
            // discarded afterwards.
            return std::move(record.Record);
        }
    }
    return nullptr;
}

std::shared_ptr<const GameState::Snapshot>
GameState::KeptRecordOf(const std::string& path,
                        const std::optional<platform::Files::FileStamp>& stamp) const {
    for (const KeptRecord& record : m_keptRecords) {
        // Shares the record and leaves it in the list, so a summary can use it and the city
        // entered next can still take it.
        if (record.Matches(path, stamp))
            return record.Record;
    }
    return nullptr;
}

void GameState::KeepRecord(std::string path, platform::Files::FileStamp stamp, Snapshot record) {
    // One record per path: the older one goes before the new one is added, and before path is
    // moved from.
    std::erase_if(m_keptRecords, [&](const KeptRecord& kept) { return kept.Path == path; });
    m_keptRecords.push_back({std::move(path), stamp, std::make_shared<const Snapshot>(std::move(record))});
}

void GameState::KeepRecordBeingWritten(std::string path, std::uint64_t ticket,
                                       std::shared_ptr<const Snapshot> record) {
    std::erase_if(m_keptRecords, [&](const KeptRecord& kept) { return kept.Path == path; });
    // The stamp is empty because the file is not written yet; SettleKeptRecord fills it in when
    // this ticket succeeds.
    m_keptRecords.push_back({std::move(path), {}, std::move(record), ticket});
}

bool GameState::IsValid(const Snapshot& record) {
    // Without a GoalManager there is nothing to check the goals against, so the record is
    // accepted.
    return GoalManager::Instance == nullptr || GoalManager::Instance->IsSnapshotValid(&record.GoalManager);
}
