#include "content/GameScenes.h"
#include "core/Utils.h"
#include "dialogs/DialogWelcomeBack.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "map/Map.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/MemoryPreferences.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/CloudTime.h"
#include "vehicles/Vehicle.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

// A grown city: a few hundred buildings, roads, citizens and props, with the other records filled in.
GameState::Snapshot LargeCityRecord() {
    GameState::Snapshot s;
    s.Version = GameState::SaveGameVersion;
    s.GameLevel = 4;
    s.GameTime = {"12:34 Saturday, 1 June 2024", 5250000000000000000, 3456789.125, 123456.5};
    s.Map.Buildings.emplace();
    s.Map.Roads.emplace();
    s.Map.Vehicles.emplace();
    s.Map.Gizmos.emplace();
    int64_t spawnId = 1;
    for (int i = 0; i < 300; ++i)
        s.Map.Buildings->push_back({spawnId++,
                                    "House2",
                                    i % 3,
                                    1 + i % 5,
                                    -1,
                                    {30 + i % 70, 41 + i / 70},
                                    90 * (i % 4),
                                    0.5f,
                                    1.25f});
    for (int i = 0; i < 600; ++i)
        s.Map.Roads->push_back({spawnId++, {30 + i % 70, 60 + i / 70}});
    for (int i = 0; i < 200; ++i) {
        Vehicle::Snapshot v;
        v.SpawnId = spawnId++;
        v.EntityType = "House2";
        v.DriveType = "Commute";
        v.BuildingSpawnIdWork = 1 + i;
        v.BuildingSpawnIdRest = 2 + i;
        v.Happiness = 0.8f;
        s.Map.Vehicles->push_back(v);
    }
    for (int i = 0; i < 50; ++i)
        s.Map.Gizmos->push_back({spawnId++, "Gizmo1", {30 + i, 80}, 0});
    s.Shop.Cards.emplace();
    s.Shop.Cards->Set(EntityType::House2, 12);
    s.SpawnerCitizenVehicles.Arrivals = {{"House2", 3456800.0}, {"House2", 3456810.0}};
    s.WelcomeBack = DialogWelcomeBack::Snapshot{1, 2};
    return s;
}

const GameState::Snapshot& Record() {
    static const GameState::Snapshot record = LargeCityRecord();
    return record;
}

const std::string& RecordText() {
    static const std::string text = platform::DumpJson(platform::ToJson(Record()));
    return text;
}

// What saving and loading a city costs: the record to text and the text back to a record.
void SaveAndLoad() {
    std::string text = platform::DumpJson(platform::ToJson(Record()));
    std::optional<platform::Json> json = platform::ParseJsonObject(text);
    auto check = platform::FromJson<GameState::SnapshotCheck>(*json);
    auto read = platform::FromJson<GameState::Snapshot>(*json);
    benchmark::DoNotOptimize(check);
    benchmark::DoNotOptimize(read);
}

// The floor: the same text parsed and dumped by the JSON library alone.
void RawParseAndDump() {
    platform::Json json = platform::Json::parse(RecordText());
    std::string text = json.dump(4);
    benchmark::DoNotOptimize(text);
}

void BM_SaveLoadLargeCity(benchmark::State& state) {
    for (auto _ : state)
        SaveAndLoad();
    state.counters["bytes"] = static_cast<double>(RecordText().size());
}
BENCHMARK(BM_SaveLoadLargeCity)->Unit(benchmark::kMicrosecond);

void BM_RawJsonParseDump(benchmark::State& state) {
    for (auto _ : state)
        RawParseAndDump();
}
BENCHMARK(BM_RawJsonParseDump)->Unit(benchmark::kMicrosecond);

// Both in turn; "ratio" is save + load over raw parse + dump (the target is at most 1.5).
void BM_SaveLoadOverRawJson(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration record{};
    Clock::duration raw{};
    for (auto _ : state) {
        const auto start = Clock::now();
        SaveAndLoad();
        const auto middle = Clock::now();
        RawParseAndDump();
        raw += Clock::now() - middle;
        record += middle - start;
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(record).count() / std::chrono::duration<double>(raw).count();
}
BENCHMARK(BM_SaveLoadOverRawJson)->Unit(benchmark::kMicrosecond);

// A city filled to the grid: 3,000 roads over the game grid, each with a road prop.
GameState::Snapshot FilledCityRecord() {
    GameState::Snapshot s;
    s.Version = GameState::SaveGameVersion;
    s.GameLevel = 4;
    s.Map.Roads.emplace();
    s.Map.Gizmos.emplace();
    const char* const props[] = {"Gizmo1", "Gizmo2", "Gizmo3", "Gizmo4", "Gizmo5"};
    int64_t spawnId = 1;
    for (int i = 0; i < 3000; ++i) {
        const Vector2i tile{30 + i % 70, 41 + i / 70};
        s.Map.Roads->push_back({spawnId++, tile});
        s.Map.Gizmos->push_back({spawnId++, props[i % 5], tile, 90 * (i % 4)});
    }
    return s;
}

// The game's scenes headless, on the title screen, with the filled city in slot 1's file. The network
// clock never runs: loading and saving do not need it.
class FilledCityScene {
public:
    FilledCityScene() {
        char folder[] = "/tmp/citybuilder-bench-XXXXXX";
        m_folder = ::mkdtemp(folder);
        platform::Paths::SetPersistentDataPath(m_folder.string());
        platform::PlayerPrefs::SetStore(&m_preferences);
        platform::Log::SetConsoleEnabled(std::getenv("BENCH_LOG") != nullptr);
        CloudTime::SetAttemptRunner([](const std::function<void()>&) {});
        m_engine = std::make_unique<platform::Engine>();
        GameScenes::Register();
        platform::SceneManager::LoadScene(GameScenes::kBootScene);
        for (int i = 0; i < 600 && !IsOnTitleScreen(); ++i)
            m_engine->RunFrame();
        const std::string text = platform::DumpJson(platform::ToJson(FilledCityRecord()));
        (void)Utils::WriteStringToFile(text, GameState::GetGameFile(GameSlot::User1));
    }
    ~FilledCityScene() {
        Game::State.FinishWrites();
        m_engine.reset();
        platform::PlayerPrefs::SetStore(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // As the session switch does: the current session saved and its world cleared, a frame (which frees
    // that world), the city restored.
    void LoadCity() {
        UnloadCity();
        RestoreCity();
    }
    void UnloadCity() {
        GameState::Unload1();
        Game::State.SaveBeforeUnload();
        GameState::Unload2();
        m_engine->RunFrame();
    }
    void RestoreCity() {
        Game::State = GameState::City(GameSlot::User1, false);
        Game::State.Load();
    }

private:
    static bool IsOnTitleScreen() {
        return Game::Instance != nullptr && !Game::Instance->IsLoading() && Game::State.IsTitleScreen();
    }

    std::filesystem::path m_folder;
    platform::MemoryPreferences m_preferences;
    std::unique_ptr<platform::Engine> m_engine;
};

// Reading, checking and restoring the slot file of the filled city; the unload before is not counted.
void BM_LoadFilledCitySlot(benchmark::State& state) {
    FilledCityScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.UnloadCity();
        state.ResumeTiming();
        scene.RestoreCity();
    }
    state.counters["roads"] = static_cast<double>(Map::Instance->AllRoads().size());
    state.counters["props"] = static_cast<double>(Game::State.TakeSnapshot().Map.Gizmos->size());
}
BENCHMARK(BM_LoadFilledCitySlot)->Unit(benchmark::kMillisecond);

// The main thread's part of a save of the filled city: the snapshot, its text and the hand-over to the
// writer, which writes and syncs while the next frames run.
void BM_SaveFilledCityOnTheMainThread(benchmark::State& state) {
    FilledCityScene scene;
    scene.LoadCity();
    for (auto _ : state) {
        Game::State.Save();
        Game::State.ProcessSave(false);
    }
    Game::State.FinishWrites();
}
BENCHMARK(BM_SaveFilledCityOnTheMainThread)->Unit(benchmark::kMillisecond);

// A forced save of the filled city, which waits for the write and its syncs.
void BM_ForcedSaveOfTheFilledCity(benchmark::State& state) {
    FilledCityScene scene;
    scene.LoadCity();
    for (auto _ : state)
        Game::State.ProcessSave(true);
}
BENCHMARK(BM_ForcedSaveOfTheFilledCity)->Unit(benchmark::kMillisecond);

} // namespace
