#pragma once

#include "buildings/ResourceRecord.h"
#include "core/GameSlot.h"
#include "core/Session.h"
#include "dialogs/ShopRecord.h"
#include "dialogs/WelcomeBackRecord.h"
#include "hud/AssistantRecord.h"
#include "map/MapRecord.h"
#include "platform/scene/DateTime.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonRecord.h"
#include "platform/storage/SaveWriter.h"
#include "progression/CardManagerRecord.h"
#include "progression/CurrencyRecord.h"
#include "progression/DeliveryHistoryRecord.h"
#include "progression/DeliverySelectorRecord.h"
#include "progression/GoalManagerRecord.h"
#include "services/GameTimeRecord.h"
#include "vehicles/SpawnerAutoDeliveriesRecord.h"
#include "vehicles/SpawnerCitizenVehiclesRecord.h"
#include "vehicles/SpawnerRewardDeliveriesRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One session: the title screen with its backdrop city, the intro, or a city in a save slot. It owns the
// save system of the session: the pending-save flag that managers raise after every change that must
// persist, the write of the slot file (at most once per frame, atomically, on the save writer's thread,
// which the next session takes over with the writes still under way),
// the reading and checking of a slot file, the built-in savegames, the restore of every manager in a
// fixed order and the two unload passes between sessions.
class GameState : public Session {
public:
    static constexpr int InternalLoadIndex_NewGame = 0;
    static constexpr int InternalLoadIndex_TitleScreen = 1;
    static constexpr int InternalLoadIndex_Demo = 2;
    static constexpr int SaveGameVersion = 11;
    static constexpr int kGameOverAtLevel = 6;
    // A failed write is retried after this delay, doubled on every further failure up to the maximum.
    static constexpr double kFirstRetryDelaySeconds = 1.0;
    static constexpr double kMaxRetryDelaySeconds = 60.0;
    // Slot files above this size are refused unread: a city that fills the grid takes a few megabytes.
    static constexpr std::uintmax_t kMaxSlotFileBytes = 64u << 20;

    // The whole content of a slot file and of each built-in savegame. Field order is the file's key order.
    struct Snapshot {
        int Version = 0;
        int GameLevel = 0;
        ::GameTimeRecord GameTime;
        ::CardManagerRecord CardManager;
        ::ShopRecord Shop;
        ::CurrencyRecord Currency;
        ::GoalManagerRecord GoalManager;
        ::ResourceRecord Resources;
        ::MapRecord Map;
        int ExpansionsLevel = 0;
        ::SpawnerAutoDeliveriesRecord SpawnerAutoDeliveries;
        ::SpawnerRewardDeliveriesRecord SpawnerRewardDeliveries;
        ::SpawnerCitizenVehiclesRecord SpawnerCitizenVehicles;
        ::DeliverySelectorRecord DeliverySelector;
        // Written only in builds with test features.
        std::optional<::DeliveryHistoryRecord> DeliveryHistory;
        ::AssistantRecord AssistantHistory;
        std::optional<::WelcomeBackRecord> WelcomeBack;

        PLATFORM_JSON_RECORD(Snapshot, Version, GameLevel, GameTime, CardManager, Shop, Currency, GoalManager,
                             Resources, Map, ExpansionsLevel, SpawnerAutoDeliveries, SpawnerRewardDeliveries,
                             SpawnerCitizenVehicles, DeliverySelector, DeliveryHistory, AssistantHistory,
                             WelcomeBack);
    };

    // The first pass over a file: only its version. A file without one has no version at all.
    struct SnapshotCheck {
        std::optional<int> Version;
        PLATFORM_JSON_RECORD(SnapshotCheck, Version);
    };

    // The title screen's summary of a slot.
    struct CityInfo {
        int level = 0;
        int numBuildings = 0;
        int numCitizens = 0;
        double cityAgeAtSaveTime = 0.0;
        platform::DateTime saveTimeUTC;
        std::string saveTimeLocal;
    };

    // The title screen.
    GameState() = default;
    GameState(bool isTitleScreen, bool isGameIntro, GameSlot loadSlot, GameSlot saveSlot, bool forceGreybox);

    static GameState TitleScreen() { return GameState(); }
    static GameState Intro(GameSlot slot, bool forceGreybox);
    static GameState City(GameSlot slot, bool forceGreybox);

    // The session's latest finished write failed and none has succeeded since.
    bool HasFailedWrite() const { return m_hasFailedWrite; }
    static int GameOverAtLevel() { return kGameOverAtLevel; }

    // Takes and serialises the session when a save is due and hands the text to the save writer. Unforced,
    // it waits while nothing is pending, saving is paused, or a failed write's retry delay runs; forced, it
    // then waits for the write to finish. Nothing is written while a session loads or after this one was
    // unloaded (its world is gone). A failed write logs an error, keeps the save pending and tells the
    // player once per run of failures. Sessions without a save slot only clear the flag.
    void ProcessSave(bool forced);
    // The forced save of a session switch, between its unload passes: the last write of this session. It
    // does not wait for the disk: the record handed to the writer is kept for the sessions that follow, so
    // the title screen summarises it and entering the slot restores it, even while it is being written.
    void SaveBeforeUnload();
    // Waits for the writes in flight, also those taken over from the sessions before, and reports them.
    void FinishWrites();
    // Writes handed to the writer whose outcome this session has not collected yet.
    bool HasWritesInFlight() const { return !m_writes.Submitted.empty(); }

    // The slot's file in the save folder; empty for None or any other value.
    static std::string GetGameFile(GameSlot slot);

    // Restores the session's city: the slot's file, or a built-in savegame for the title screen, the intro
    // and a new city. A slot file that cannot be used is first moved aside so nothing overwrites it. False
    // only when the built-in savegame cannot be read (then nothing is restored).
    bool Load();

    Snapshot TakeSnapshot() const;
    // Reads and checks a slot file; every failure is logged with the path.
    static std::optional<Snapshot> LoadUserGame(std::string_view fullPath);
    static std::shared_ptr<const Snapshot> LoadInternalGame(int index);
    static bool IsValid(const Snapshot& record);
    void Restore(const Snapshot& data, bool resetGame);

    // Before the switch raises its loading flag: an edit is put back, every drop in flight finishes and every
    // supercharge under way ends, so their driveway roads, relays, first-landing steps and rewards are in the
    // last save.
    static void FinishPendingBuildingWork();
    // Before the forced save of a switch: tools, dialogs and HUD panels over the city.
    static void Unload1();
    // After it: the world itself.
    static void Unload2();

    // Null for a slot that holds no usable city. The current session keeps the record it read, so that
    // entering the slot next does not read the file again while it is unchanged.
    static std::optional<CityInfo> GetCityInfo(GameSlot slot);
    // A new session takes the records kept by the session it replaces, and its writer with the writes
    // still under way, so that every write of a slot file goes through one writer in the order asked.
    void TakeOverFrom(GameState& previous);

    // Slot files are written with this instead of the disk's own write, by writers made from now on; null
    // for the disk. Tests hold a write with it.
    static void SetSlotFileWriteForTests(platform::SaveWriter::WriteFunction write);

private:
    struct SubmittedWrite {
        std::uint64_t Ticket = 0;
        int Frame = 0;
        std::string Path;
        // Submitted by a session before this one: its outcome only settles the record kept of it.
        bool IsTakenOver = false;
    };

    bool IsBetweenSessions() const;
    bool IsWriteDue() const;
    // Hands the session's snapshot to the writer, which also turns it into text; `written` receives that
    // snapshot when given.
    void WriteSession(std::shared_ptr<const Snapshot>* written = nullptr);
    void CollectWrites();
    void OnWriteFinished(const platform::SaveWriter::Outcome& outcome);
    void SettleKeptRecord(const platform::SaveWriter::Outcome& outcome);
    bool HasOwnWritesInFlight() const;
    void ShowWriteFailureIfDue();
    // A record read for a summary, with the file's stamp at that moment; or the record of the last save of
    // a session, which is the slot's newest city while its write is under way (a ticket and no stamp yet).
    struct KeptRecord {
        std::string Path;
        platform::Files::FileStamp Stamp;
        std::shared_ptr<const Snapshot> Record;
        std::uint64_t WriteTicket = 0;

        // Whether it still holds what the file at `stamp` holds, or will once written.
        bool Matches(const std::string& path, const std::optional<platform::Files::FileStamp>& stamp) const {
            return Path == path && (WriteTicket != 0 || (stamp && Stamp == *stamp));
        }
    };

    // The kept record of the slot file while the file is unchanged or being written with it, taken out of
    // `kept`; else null.
    static std::shared_ptr<const Snapshot> TakeKeptRecord(const std::string& path,
                                                          std::vector<KeptRecord>& kept);
    void KeepRecord(std::string path, platform::Files::FileStamp stamp, Snapshot record);
    void KeepRecordBeingWritten(std::string path, std::uint64_t ticket,
                                std::shared_ptr<const Snapshot> record);
    // The kept record of that file while the file is unchanged or being written with it, else null.
    std::shared_ptr<const Snapshot>
    KeptRecordOf(const std::string& path, const std::optional<platform::Files::FileStamp>& stamp) const;
    static CityInfo SummaryOf(const Snapshot& record);
    // The checks after the text is read; failures are logged with the path and the reason.
    static std::optional<Snapshot> ReadRecord(std::string_view text, const std::string& path);
    // The saved level, clamped to the levels that exist (with a warning).
    static int ClampGameLevel(int level);
    bool MoveRejectedFileAside();
    void NoteWriteFailure(std::string reason);
    void RestoreNewCity(const Snapshot& data);
    void RestoreSavedCity(const Snapshot& data);
    void FinishRestore(bool resetGame);

    // A rejected slot file that could not be moved aside yet: no write may replace it.
    std::string m_rejectedFile;
    int m_failedWrites = 0;
    double m_nextWriteAttempt = 0.0;
    bool m_isUnloaded = false;
    bool m_hasFailedWrite = false;
    bool m_isFailureShown = false;
    std::string m_failureReason;
    // The writes of this session object. A copy of a session starts with none of its own; dropping one
    // (also by assigning another) finishes its queued write first.
    struct Writes {
        Writes() = default;
        Writes(const Writes&) {}
        Writes& operator=(const Writes&) {
            Writer.reset();
            Submitted.clear();
            return *this;
        }
        Writes(Writes&&) = default;
        Writes& operator=(Writes&&) = default;
        ~Writes() = default;

        // Started with the first write, so sessions that never write have no thread.
        std::unique_ptr<platform::SaveWriter> Writer;
        // Handed to the writer and not reported yet, oldest first.
        std::vector<SubmittedWrite> Submitted;
    };
    Writes m_writes;
    std::vector<KeptRecord> m_keptRecords;
};
