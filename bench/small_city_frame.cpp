// The frames of the two small scenes a player sees most: the title city and a new city. Each prints its
// counts, so a change of content that makes the scene smaller shows next to the figure.
#include "bench/SmallScene.h"
#include "map/Gizmo.h"
#include "map/Map.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

using bench::Scene;
using bench::SmallScene;

// Below these the scene is not the one the figures were taken on.
constexpr int kMinTitleRenderers = 400;
constexpr int kMinNewCityRoads = 70;
constexpr int kMinNewCityRenderers = 250;

struct SceneCounts {
    int Buildings = 0;
    int Roads = 0;
    int Props = 0;
    int Renderers = 0;
    int Draws = 0;
};

SceneCounts CountScene() {
    SceneCounts counts;
    if (Map* map = Map::Instance) {
        counts.Buildings = map->GetBuildingCount();
        counts.Roads = static_cast<int>(map->AllRoads().size());
    }
    counts.Props = static_cast<int>(platform::FindObjectsOfType<Gizmo>().size());
    counts.Renderers = static_cast<int>(platform::RenderSystem::Get().RendererCount());
    counts.Draws = static_cast<int>(platform::RenderSystem::Get().NullBackend()->DrawCount());
    return counts;
}

void ReportCounts(benchmark::State& state, const SceneCounts& counts) {
    state.counters["buildings"] = counts.Buildings;
    state.counters["roads"] = counts.Roads;
    state.counters["props"] = counts.Props;
    state.counters["renderers"] = counts.Renderers;
    state.counters["draws"] = counts.Draws;
}

void RunSceneFrames(benchmark::State& state, Scene scene) {
    SmallScene city(scene);
    if (!city.Ready()) {
        state.SkipWithError("the scene did not come up");
        return;
    }
    const SceneCounts counts = CountScene();
    const bool small = scene == Scene::Title
                           ? counts.Renderers < kMinTitleRenderers
                           : counts.Roads < kMinNewCityRoads || counts.Renderers < kMinNewCityRenderers;
    if (small) {
        ReportCounts(state, counts);
        state.SkipWithError("the scene is smaller than this benchmark's header states");
        return;
    }
    for (auto _ : state) {
        city.Engine().RunFrame();
    }
    ReportCounts(state, CountScene());
}

// A steady title frame: the title city behind the title screen.
void BM_TitleFrame(benchmark::State& state) {
    RunSceneFrames(state, Scene::Title);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// A steady frame of a city just entered from an empty slot.
void BM_NewCityFrame(benchmark::State& state) {
    RunSceneFrames(state, Scene::NewCity);
}
BENCHMARK(BM_NewCityFrame)->Unit(benchmark::kMicrosecond);

} // namespace
