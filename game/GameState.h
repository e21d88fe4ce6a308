#pragma once

#include "buildings/ResourceRecord.h"
#include "core/GameSlot.h"
#include "core/Session.h"
#include "dialogs/ShopRecord.h"
#include "dialogs/WelcomeBackRecord.h"
#include "hud/AssistantRecord.h"
#include "map/MapRecord.h"
#include "platform/scene/DateTime.h"
#include "platform/storage/JsonRecord.h"
#include "progression/CardManagerRecord.h"
#include "progression/CurrencyRecord.h"
#include "progression/DeliveryHistoryRecord.h"
#include "progression/DeliverySelectorRecord.h"
#include "progression/GoalManagerRecord.h"
#include "services/GameTimeRecord.h"
#include "vehicles/SpawnerAutoDeliveriesRecord.h"
#include "vehicles/SpawnerCitizenVehiclesRecord.h"
#include "vehicles/SpawnerRewardDeliveriesRecord.h"

#include <optional>
#include <string>
#include <string_view>

// One session: the title screen with its backdrop city, the intro, or a city in a save slot. It owns the
// save system of the session: the pending-save flag that managers raise after every change that must
// persist, the write of the slot file (at most once per frame, atomically), the reading and checking of a
// slot file, the built-in savegames, the restore of every manager in a fixed order and the two unload
// passes between sessions.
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

    static int GameOverAtLevel() { return kGameOverAtLevel; }

    // Writes the session when a save is due. Unforced, it waits while nothing is pending, saving is paused,
    // a session loads, or a failed write's retry delay runs. A failed write logs an error and keeps the save
    // pending. Sessions without a save slot only clear the flag.
    void ProcessSave(bool forced);

    // The slot's file in the save folder; empty for None or any other value.
    static std::string GetGameFile(GameSlot slot);

    // Restores the session's city: the slot's file, or a built-in savegame for the title screen, the intro
    // and a new city. A slot file that cannot be used is first moved aside so nothing overwrites it. False
    // only when the built-in savegame cannot be read (then nothing is restored).
    bool Load();

    Snapshot TakeSnapshot() const;
    // Reads and checks a slot file; every failure is logged with the path.
    static std::optional<Snapshot> LoadUserGame(std::string_view fullPath);
    static std::optional<Snapshot> LoadInternalGame(int index);
    static bool IsValid(const Snapshot& record);
    void Restore(const Snapshot& data, bool resetGame);

    // Before the forced save of a switch: tools, dialogs and HUD panels over the city.
    static void Unload1();
    // After it: the world itself.
    static void Unload2();

    // Null for a slot that holds no usable city.
    static std::optional<CityInfo> GetCityInfo(GameSlot slot);

private:
    // The saved level, clamped to the levels that exist (with a warning).
    static int ClampGameLevel(int level);
    bool WriteSlotFile(const std::string& path);
    bool MoveRejectedFileAside();
    void NoteWriteFailure();
    void RestoreNewCity(const Snapshot& data);
    void RestoreSavedCity(const Snapshot& data);
    void FinishRestore(bool resetGame);

    // A rejected slot file that could not be moved aside yet: no write may replace it.
    std::string m_rejectedFile;
    // The number of bought expansion zones, carried from the restore to the next save until the expansion
    // tiers own it.
    int m_expansionsLevel = 0;
    int m_failedWrites = 0;
    double m_nextWriteAttempt = 0.0;
};
