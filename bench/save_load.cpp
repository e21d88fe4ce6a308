#include "bench/support/BenchCity.h"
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

// The main thread's part of a save, loading and leaving the benchmark cities (see bench/support/BenchCity.h).
// Targets on the full city, with or without its citizens and trucks: load at most 50 ms (the living city at
// most 40 ms), the main thread's part of a save at most 3 ms, leaving the city at most 50 ms of wall time.
// Each prints its target in milliseconds beside its figure.

void ReportTarget(benchmark::State& state, double milliseconds) {
    state.counters["target_ms"] = milliseconds;
}

void Cities(benchmark::internal::Benchmark* b) {
    b->ArgName("city")
        ->Arg(static_cast<int>(bench::CityKind::Buildings))
        ->Arg(static_cast<int>(bench::CityKind::RoadsAndProps))
        ->Arg(static_cast<int>(bench::CityKind::Living))
        ->Unit(benchmark::kMillisecond);
}

// Reading, checking and restoring the city's slot file; the unload before is not counted.
void BM_LoadCitySlot(benchmark::State& state) {
    bench::BenchCity city(static_cast<bench::CityKind>(state.range(0)));
    if (!city.Check(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        city.UnloadCity();
        // The leave's write goes on after it; the load measured here starts when it is on disk.
        Game::State.FinishWrites();
        state.ResumeTiming();
        city.RestoreCity();
    }
    // A frame frees the unloaded world, so the counts are the loaded city's.
    city.Engine().RunFrame();
    city.ReportCounts(state);
    ReportTarget(state, city.Kind() == bench::CityKind::Living ? 40.0 : 50.0);
}
BENCHMARK(BM_LoadCitySlot)->Apply(Cities);

// Leaving the city through the game's own session switch until the title screen is up (both unload passes,
// the last save between them, the frames of the switch and the title's load); entering again is not counted.
// The save's write goes on on the writer's thread after the title is up, as in the game.
void BM_LeaveCity(benchmark::State& state) {
    bench::BenchCity city(static_cast<bench::CityKind>(state.range(0)));
    if (!city.Check(state)) {
        return;
    }
    for (auto _ : state) {
        if (!city.LeaveToTitle()) {
            state.SkipWithError("the title screen did not come up");
            return;
        }
        state.PauseTiming();
        const bool entered = city.EnterAgain();
        state.ResumeTiming();
        if (!entered) {
            state.SkipWithError("the city did not come up again");
            return;
        }
    }
    city.ReportCounts(state);
    ReportTarget(state, 50.0);
}
BENCHMARK(BM_LeaveCity)->Apply(Cities);

// The main thread's part of a save: the snapshot and the hand-over to the writer, which turns it into text,
// writes and syncs while the next frames run.
void BM_SaveCityOnTheMainThread(benchmark::State& state) {
    bench::BenchCity city(static_cast<bench::CityKind>(state.range(0)));
    if (!city.Check(state)) {
        return;
    }
    for (auto _ : state) {
        Game::State.Save();
        Game::State.ProcessSave(false);
    }
    Game::State.FinishWrites();
    city.ReportCounts(state);
    ReportTarget(state, 3.0);
}
BENCHMARK(BM_SaveCityOnTheMainThread)->Apply(Cities);

// A forced save, which waits for the write and its syncs.
void BM_ForcedSaveOfTheCity(benchmark::State& state) {
    bench::BenchCity city(static_cast<bench::CityKind>(state.range(0)));
    if (!city.Check(state)) {
        return;
    }
    for (auto _ : state)
        Game::State.ProcessSave(true);
    city.ReportCounts(state);
}
BENCHMARK(BM_ForcedSaveOfTheCity)->Apply(Cities);

} // namespace
