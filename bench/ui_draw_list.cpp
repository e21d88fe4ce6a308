#include "bench/support/BenchCity.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

// The window's UI draw list of the living full city (see bench/support/BenchCity.h): the canvases' update,
// then every visible graphic of the HUD and of the markers over the city gathered and meshed, as the GL
// renderer asks for it once a frame. The headless frame never builds the list. Target on one core: at most
// 1 ms, printed beside the figure.

namespace {

constexpr double kTargetMs = 1.0;

void BM_FullCityUiDrawList(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state)) {
        return;
    }
    platform::UiSystem& ui = platform::UiSystem::Of(city.Engine());
    size_t items = 0;
    for (auto _ : state) {
        // As a window frame does: the canvases' update, then the list.
        ui.UpdateCanvases();
        const platform::UiDrawList list = ui.BuildDrawList();
        items = 0;
        for (const platform::UiCanvasDraw& canvas : list.Canvases) {
            items += canvas.Items.size();
        }
        benchmark::DoNotOptimize(items);
    }
    state.counters["ui_items"] = static_cast<double>(items);
    state.counters["target_ms"] = kTargetMs;
    city.ReportCounts(state);
}
BENCHMARK(BM_FullCityUiDrawList)->Unit(benchmark::kMillisecond);

} // namespace
