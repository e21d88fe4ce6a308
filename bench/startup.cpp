// From an empty engine to the title screen ready for a tap, headless: the game's scenes assembled, their
// sprites painted and the title city shown. Each iteration is a whole start.
#include "bench/SmallScene.h"
#include "platform/render/RenderSystem.h"

#include <memory>

#include <benchmark/benchmark.h>

namespace {

// Below this the title is not the scene the figures were taken on.
constexpr int kMinTitleRenderers = 400;

void BM_StartToTitle(benchmark::State& state) {
    int frames = 0;
    int renderers = 0;
    for (auto _ : state) {
        auto title = std::make_unique<bench::SmallScene>(bench::Scene::Title, 0);
        state.PauseTiming();
        if (!title->Ready()) {
            state.SkipWithError("the title did not come up");
            return;
        }
        frames = title->FramesToReady();
        renderers = static_cast<int>(platform::RenderSystem::Get().RendererCount());
        // Tearing down is not part of a start.
        title.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["renderers"] = renderers;
    if (renderers < kMinTitleRenderers) {
        state.SkipWithError("the title is smaller than this benchmark's header states");
    }
}
BENCHMARK(BM_StartToTitle)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
