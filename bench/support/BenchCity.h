#pragma once

#include "bench/support/BenchGame.h"
#include "platform/scene/Engine.h"

#include <functional>

#include <benchmark/benchmark.h>

// The cities the benchmarks measure, built the same way every run through the game's own operations: a new
// city entered through the title screen, every expansion zone bought, then filled through the map's restore
// path. What the city holds does not depend on what a new city starts with, and every benchmark checks the
// counts below before it reports a figure.
namespace bench {

enum class CityKind {
    // At least 350 card buildings, every type at every level, on about 2,500 roads.
    Buildings,
    // Roads on every free tile of the game grid, a road prop on every road of the play grid.
    RoadsAndProps,
    // The buildings city living: a commuting citizen for every home the city's driveways serve, reward
    // trucks in all three slots (one called to its bay) and the automatic trucks in both bays: at least
    // 120 commuters and 3 trucks standing or driving.
    Living,
};

struct CityCounts {
    int Buildings = 0;
    int Roads = 0;
    int Props = 0;
    int Renderers = 0;
    int Draws = 0;
    int Vehicles = 0;
    int Commuters = 0;
    int Trucks = 0;
};

// The floors each city must reach; a benchmark on a smaller city fails instead of reporting.
constexpr CityCounts kBuildingsCityFloor{350, 2400, 0, 0, 0};
constexpr CityCounts kRoadsAndPropsCityFloor{0, 3016, 2939, 0, 0};
constexpr CityCounts kLivingCityFloor{350, 2400, 0, 0, 0, 120, 120, 3};

// The game's real scenes, headless, with a clock that moves with the frames and time servers in the
// process, in the filled city of slot 1 (also saved to its slot file). BENCH_LOG=1 shows the log;
// BENCH_CITY_DIR keeps the slot there, to look at the city in the window.
class BenchCity {
public:
    explicit BenchCity(CityKind kind);
    ~BenchCity();
    BenchCity(const BenchCity&) = delete;
    BenchCity& operator=(const BenchCity&) = delete;

    platform::Engine& Engine() { return m_game.Engine(); }
    CityKind Kind() const { return m_kind; }
    // Frames until the condition holds, at most `frames`; whether it held.
    bool RunUntil(const std::function<bool()>& condition, int frames = 1200) {
        return m_game.RunUntil(condition, frames);
    }
    // Whether the city came up; false with the reason on the benchmark.
    bool Check(benchmark::State& state);
    // Counts the city as it stands now and puts them on the benchmark's counters; false, failing the
    // benchmark, when any falls below the city's floor.
    bool ReportCounts(benchmark::State& state);
    static CityCounts Count();
    // The benchmark's frames while the player turns the camera a little each frame, then the counts.
    void RunTurningFrames(benchmark::State& state);

    // As the session switch does, timed by the caller: the first unload pass, the last save and the second
    // pass, with the loading flag up; then a frame frees the old world.
    void UnloadCity();
    // Reads, checks and restores slot 1's file, as entering the city does.
    void RestoreCity();
    // Through the game's session switch, to the title screen and back into slot 1's city.
    bool LeaveToTitle();
    bool EnterAgain();
    // Moves the device clock, and with it the trusted time, on without running a frame.
    void AdvanceClock(double seconds) { m_game.AdvanceClock(seconds); }

private:
    static void BuyEveryZone();
    static void FillWithBuildings();
    static void FillWithRoads(int roadTarget, int propTarget);
    // The citizens and trucks of the living city, through the gate queue and the delivery spawners.
    static void Populate();

    CityKind m_kind;
    BenchGame m_game;
    bool m_ready = false;
};

} // namespace bench
