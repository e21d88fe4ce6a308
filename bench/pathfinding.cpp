#include "map/AStar.h"
#include "map/Map.h"
#include "map/Road.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "tests/map/ScanSearch.h"

#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

// Path requests on the 70 x 50 game grid: the heap search against the full scan it replaces, on a long
// route around obstacles and on a request with no route, and a burst of 200 commute requests on the
// road network of a large city (all of one frame).

namespace {

constexpr int kWidth = 70;
constexpr int kHeight = 50;

bool Drivable(const AStarTile& tile) {
    return tile.IsAvailableForCommuteDriving();
}

// Roads everywhere except walls on every fourth column, open alternately at the top and at the bottom, so
// the route from one side to the other snakes through the whole grid.
void PaintSerpentine(AStar& grid, bool sealLastWall) {
    grid.Init(kWidth, kHeight, 1.0f);
    for (int x = 0; x < kWidth; ++x) {
        const bool wall = x % 4 == 3;
        const int gapRow = (x / 4) % 2 == 0 ? kHeight - 1 : 0;
        for (int y = 0; y < kHeight; ++y) {
            const bool sealed = sealLastWall && x == 67;
            if (!wall || (y == gapRow && !sealed)) {
                grid.SetTileType({x, y}, AStarTile::RoadType::Road);
            }
        }
    }
}

struct Request {
    Vector2i Start;
    Vector2i End;
};

constexpr Request kLongRoute{{0, 0}, {kWidth - 1, 0}};

void RunHeap(benchmark::State& state, bool noRoute) {
    AStar grid;
    PaintSerpentine(grid, noRoute);
    AStarTile* start = grid.GetTile(kLongRoute.Start);
    AStarTile* end = grid.GetTile(kLongRoute.End);
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.PathFind(start, end, &Drivable));
        benchmark::DoNotOptimize(grid.TilePath.data());
    }
    state.counters["steps"] = grid.NumSteps;
    state.counters["path"] = static_cast<double>(grid.TilePath.size());
}

void RunScan(benchmark::State& state, bool noRoute) {
    AStar grid;
    PaintSerpentine(grid, noRoute);
    map_test::ScanSearch scan(grid);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scan.PathFind(kLongRoute.Start, kLongRoute.End, &Drivable));
        benchmark::DoNotOptimize(scan.Path.data());
    }
    state.counters["steps"] = scan.Steps;
    state.counters["path"] = static_cast<double>(scan.Path.size());
}

void BM_LongRoute_Heap(benchmark::State& state) {
    RunHeap(state, false);
}
void BM_LongRoute_Scan(benchmark::State& state) {
    RunScan(state, false);
}
void BM_NoRoute_Heap(benchmark::State& state) {
    RunHeap(state, true);
}
void BM_NoRoute_Scan(benchmark::State& state) {
    RunScan(state, true);
}

BENCHMARK(BM_LongRoute_Heap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongRoute_Scan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoRoute_Heap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoRoute_Scan)->Unit(benchmark::kMicrosecond);

// A large city: a road every fourth row and column of the play grid, joined to the gate and the highway.
void LayCity(Map& map) {
    const Vector2i low = map.PlayGridBottomLeftTile();
    for (int y = low.y + 1; y <= low.y + 41; ++y) {
        for (int x = low.x; x < low.x + 70; ++x) {
            const bool onGrid = (y - low.y - 1) % 4 == 0 || (x - low.x) % 4 == 3;
            if (onGrid && map.IsVacant({x, y})) {
                Road::Spawn({x, y});
            }
        }
    }
    for (int y = 83; y <= 89; ++y) {
        if (map.IsVacant({65, y})) {
            Road::Spawn({65, y});
        }
    }
    for (int x = 30; x < 100; ++x) {
        if (map.IsVacant({x, 89})) {
            Road::Spawn({x, 89});
        }
    }
}

void BM_CommuteBurst200(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine;
    Map* map = platform::GameObject::Create("Map")->AddComponent<Map>();
    LayCity(*map);
    const RoadList& roads = map->RoadsInPlayGrid();
    std::mt19937 random(4242u);
    std::uniform_int_distribution<size_t> pick(0, roads.size() - 1);
    std::vector<std::pair<Vector2i, Vector2i>> requests;
    for (int i = 0; i < 200; ++i) {
        Vector2i start = roads[pick(random)]->TilePos();
        Vector2i end = roads[pick(random)]->TilePos();
        requests.emplace_back(start, end);
    }
    size_t tiles = 0;
    for (auto _ : state) {
        tiles = 0;
        for (const auto& [start, end] : requests) {
            tiles += map->GeneratePathAlongRoad(start, end).size();
        }
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["roads"] = static_cast<double>(roads.size());
    state.counters["mean_path"] = static_cast<double>(tiles) / 200.0;
    platform::Log::SetConsoleEnabled(true);
}

BENCHMARK(BM_CommuteBurst200)->Unit(benchmark::kMillisecond);

} // namespace
