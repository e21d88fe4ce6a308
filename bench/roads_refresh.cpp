#include "content/roads/RoadContent.h"
#include "map/Map.h"
#include "map/Road.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"

#include <benchmark/benchmark.h>

// The road refresh of a city whose play grid is paved to the edge (about 3,000 roads, as a full city
// holds), once reaching the gate and once cut off from it next to the gate, where every road is
// disconnected.

namespace {

struct PavedCity {
    platform::Engine engine;
    Map* map = nullptr;
    int roads = 0;

    PavedCity() {
        platform::Log::SetConsoleEnabled(false);
        {
            platform::ConstructionScope scope;
            map = platform::GameObject::Create("Map")->AddComponent<Map>();
        }
        RoadContent::Install();
        const Vector2i low = map->GameGridBottomLeftTile();
        const Vector2i size = map->m_gameGridSize;
        const Vector2i gate = map->GateTilePos();
        for (int y = low.y; y < low.y + size.y; ++y) {
            for (int x = low.x; x < low.x + size.x; ++x) {
                const Vector2i tile{x, y};
                const bool entrance = x == gate.x && y >= gate.y;
                const bool highway = y == low.y + size.y - 1;
                if (map->IsInPlayGrid(tile) || entrance || highway) {
                    Road::Spawn(tile);
                    ++roads;
                }
            }
        }
        // Pieces and models settle in the first refresh; the measured ones find them unchanged.
        engine.RunFrame();
    }

    ~PavedCity() { platform::Log::SetConsoleEnabled(true); }

    // A road section out under construction, as while the road tool drags: its roads stand on the grid
    // but nothing drives through them yet.
    void DragSectionAcross(int length) {
        const Vector2i start = map->PlayGridBottomLeftTile() + Vector2i{10, 20};
        for (int i = 0; i < length; ++i) {
            map->GetRoad(start + Vector2i{i, 0})->Despawn();
        }
        engine.RunFrame();
        map->ShowTileGrid();
        for (int i = 0; i < length; ++i) {
            Road::Spawn(start + Vector2i{i, 0});
        }
        engine.RunFrame();
    }

    void CutNextToTheGate() {
        map->GetRoad(map->GateTilePos() + Vector2i{0, -1})->Despawn();
        --roads;
        engine.RunFrame();
    }
};

enum class Network { Connected, Dragging, Cut };

void RunRefresh(benchmark::State& state, Network network) {
    PavedCity city;
    if (network == Network::Dragging) {
        city.DragSectionAcross(40);
    } else if (network == Network::Cut) {
        city.CutNextToTheGate();
    }
    for (auto _ : state) {
        city.map->RefreshAllRoads();
    }
    int connected = 0;
    for (const platform::Ref<Road>& road : city.map->AllRoads()) {
        connected += road->IsCityRoad ? 1 : 0;
    }
    state.counters["roads"] = city.roads;
    state.counters["city_roads"] = connected;
}

void BM_RefreshAllRoadsConnected(benchmark::State& state) {
    RunRefresh(state, Network::Connected);
}
BENCHMARK(BM_RefreshAllRoadsConnected)->Unit(benchmark::kMillisecond);

void BM_RefreshAllRoadsWhileDragging(benchmark::State& state) {
    RunRefresh(state, Network::Dragging);
}
BENCHMARK(BM_RefreshAllRoadsWhileDragging)->Unit(benchmark::kMillisecond);

void BM_RefreshAllRoadsCut(benchmark::State& state) {
    RunRefresh(state, Network::Cut);
}
BENCHMARK(BM_RefreshAllRoadsCut)->Unit(benchmark::kMillisecond);

} // namespace
