// The window's GL frame at 1280 x 720 in the three scenes a player sees most: the title city, a new city and
// the living full city (bench/support/BenchCity.h). Under Xvfb the processor draws it (llvmpipe), on
// one thread unless LP_NUM_THREADS says otherwise; the figure is the whole process's processor time per
// frame, the game's step included. The counters split the render into its passes (processor milliseconds
// each, from the renderer's frame timings) and give the world pass's draws, triangles and overdraw
// (fragments per screen pixel), and the effects pass into its parts (fx_*). Targets, on the median of at
// least 10 repetitions: the full city at most 60 ms, the title and a new city at most 35 ms, world-pass
// overdraw at most 2; each case prints its target as target_ms. Without a display each case is skipped with
// the reason:
//
//     xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_gl_frame --benchmark_repetitions=10
//
// With GL_FRAME_SCREENSHOTS=DIR each case also writes the last frame of its warm-up to DIR/title.png,
// new_city.png or full_city.png, to compare the pictures before and after a change of the renderer:
// bench/compare_pictures.py BEFORE_DIR AFTER_DIR prints each picture's largest and mean channel difference
// and the share of pixels that differ by more than a few levels.
#include "bench/SmallScene.h"
#include "bench/support/BenchCity.h"
#include "map/Map.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/GlFrameTimings.h"
#include "platform/sdl/GlRenderBackend.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

using platform::sdl::GlEffectPart;
using platform::sdl::GlFrameTimings;
using platform::sdl::GlPass;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Frames drawn before measuring: the meshes and textures reach the GPU, the glyph atlas fills.
constexpr int kWarmUpFrames = 20;
// Below these the small scenes are not the ones the figures were taken on.
constexpr int kMinTitleRenderers = 400;
constexpr int kMinNewCityRoads = 70;
constexpr int kMinNewCityRenderers = 250;
// Processor milliseconds a frame, on the median of the repetitions.
constexpr double kSmallSceneTargetMs = 35.0;
constexpr double kFullCityTargetMs = 60.0;

// The window put into a running headless game, with frame timings, for as long as it lives.
class WindowIn {
public:
    explicit WindowIn(platform::Engine& engine) {
        if (std::getenv("DISPLAY") == nullptr) {
            m_problem = "no display: run under xvfb-run (see bench/gl_frame.cpp)";
            return;
        }
        // A software renderer's thread count is read when the context is made.
        setenv("LP_NUM_THREADS", "1", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform::sdl::DesktopOptions options;
        options.Title = "citybuilder gl frame";
        options.Width = kWidth;
        options.Height = kHeight;
        options.VSync = false;
        options.Resizable = false;
        options.Audio = false;
        options.Input = false;
        options.QuitOnClose = false;
        options.FrameTimings = true;
        m_window = platform::sdl::DesktopBackend::Create(options);
        if (m_window == nullptr) {
            m_problem = "cannot open the window (BENCH_LOG=1 shows why)";
            return;
        }
        if (!m_window->IsInstalled() && !m_window->Install(engine)) {
            m_problem = "cannot draw into the window (BENCH_LOG=1 shows why)";
        }
    }
    ~WindowIn() {
        if (m_window != nullptr) {
            m_window->Uninstall();
        }
    }
    WindowIn(const WindowIn&) = delete;
    WindowIn& operator=(const WindowIn&) = delete;

    // Skips the benchmark with the reason when the window is not drawing.
    bool Check(benchmark::State& state) {
        if (!m_problem.empty()) {
            state.SkipWithError(m_problem.c_str());
        }
        return m_problem.empty();
    }
    const GlFrameTimings& Timings() const { return *m_window->Renderer()->Timings(); }
    int Pixels() const { return m_window->Renderer()->ScreenWidth() * m_window->Renderer()->ScreenHeight(); }
    void SaveScreenshot(const std::string& path) const { m_window->Renderer()->SaveScreenshot(path); }

private:
    std::unique_ptr<platform::sdl::DesktopBackend> m_window;
    std::string m_problem;
};

// The timings' averages over the frames after the warm-up.
class PassCounters {
public:
    explicit PassCounters(const GlFrameTimings& timings) : m_timings(timings), m_before(Take(timings)) {}

    void Report(benchmark::State& state, int pixels) const {
        const Sums after = Take(m_timings);
        const double frames = after.Frames - m_before.Frames;
        if (frames <= 0) {
            return;
        }
        const auto average = [&](double Sums::*field) {
            return (after.*field - m_before.*field) / frames;
        };
        state.counters["world_ms"] = average(&Sums::World);
        state.counters["effects_ms"] = average(&Sums::Effects);
        state.counters["fx_bloom_ms"] = average(&Sums::Bloom);
        state.counters["fx_composite_ms"] = average(&Sums::Composite);
        state.counters["fx_glow_ms"] = average(&Sums::Glow);
        state.counters["fx_other_ms"] = average(&Sums::OtherEffects);
        state.counters["ui_ms"] = average(&Sums::Ui);
        state.counters["present_ms"] = average(&Sums::Present);
        state.counters["world_draws"] = average(&Sums::WorldDraws);
        state.counters["world_triangles"] = average(&Sums::WorldTriangles);
        state.counters["ui_draws"] = average(&Sums::UiDraws);
        state.counters["world_overdraw"] = average(&Sums::WorldFragments) / pixels;
    }

private:
    // Whole-run totals, from the averages and the frame count.
    struct Sums {
        double Frames = 0;
        double World = 0;
        double Effects = 0;
        double Bloom = 0;
        double Composite = 0;
        double Glow = 0;
        double OtherEffects = 0;
        double Ui = 0;
        double Present = 0;
        double WorldDraws = 0;
        double WorldTriangles = 0;
        double UiDraws = 0;
        double WorldFragments = 0;
    };

    static Sums Take(const GlFrameTimings& timings) {
        const double frames = timings.Frames();
        return {frames,
                timings.PassCpuMilliseconds(GlPass::World) * frames,
                timings.PassCpuMilliseconds(GlPass::Effects) * frames,
                timings.PartCpuMilliseconds(GlEffectPart::Bloom) * frames,
                timings.PartCpuMilliseconds(GlEffectPart::Composite) * frames,
                timings.PartCpuMilliseconds(GlEffectPart::Glow) * frames,
                timings.PartCpuMilliseconds(GlEffectPart::Other) * frames,
                timings.PassCpuMilliseconds(GlPass::Ui) * frames,
                timings.PassCpuMilliseconds(GlPass::Present) * frames,
                timings.PassDraws(GlPass::World) * frames,
                timings.PassTriangles(GlPass::World) * frames,
                timings.PassDraws(GlPass::Ui) * frames,
                timings.PassOverdraw(GlPass::World, 1) * frames};
    }

    const GlFrameTimings& m_timings;
    Sums m_before;
};

void MeasureFrames(benchmark::State& state, platform::Engine& engine, WindowIn& window, const char* name,
                   double targetMs) {
    state.counters["target_ms"] = targetMs;
    engine.RunFrames(kWarmUpFrames);
    // The warm-up's last frame: the scene steps a fixed time per frame, so it is the same picture every run.
    if (const char* folder = std::getenv("GL_FRAME_SCREENSHOTS"); folder != nullptr) {
        window.SaveScreenshot(std::string(folder) + "/" + name + ".png");
    }
    const PassCounters counters(window.Timings());
    for (auto _ : state) {
        engine.RunFrame();
    }
    counters.Report(state, window.Pixels());
}

bool SmallSceneIsWhole(benchmark::State& state, bench::Scene scene) {
    const int renderers = static_cast<int>(platform::RenderSystem::Get().RendererCount());
    const int roads = Map::Instance != nullptr ? static_cast<int>(Map::Instance->AllRoads().size()) : 0;
    state.counters["renderers"] = renderers;
    state.counters["roads"] = roads;
    const bool whole = scene == bench::Scene::Title
                           ? renderers >= kMinTitleRenderers
                           : roads >= kMinNewCityRoads && renderers >= kMinNewCityRenderers;
    if (!whole) {
        state.SkipWithError("the scene is smaller than this benchmark's header states");
    }
    return whole;
}

void RunSmallScene(benchmark::State& state, bench::Scene scene, const char* name, double targetMs) {
    bench::SmallScene game(scene);
    if (!game.Ready()) {
        state.SkipWithError("the scene did not come up");
        return;
    }
    if (!SmallSceneIsWhole(state, scene)) {
        return;
    }
    WindowIn window(game.Engine());
    if (window.Check(state)) {
        MeasureFrames(state, game.Engine(), window, name, targetMs);
    }
}

void BM_GlTitleFrame(benchmark::State& state) {
    RunSmallScene(state, bench::Scene::Title, "title", kSmallSceneTargetMs);
}
BENCHMARK(BM_GlTitleFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);

void BM_GlNewCityFrame(benchmark::State& state) {
    RunSmallScene(state, bench::Scene::NewCity, "new_city", kSmallSceneTargetMs);
}
BENCHMARK(BM_GlNewCityFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);

void BM_GlFullCityFrame(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state) || !city.ReportCounts(state)) {
        return;
    }
    WindowIn window(city.Engine());
    if (window.Check(state)) {
        MeasureFrames(state, city.Engine(), window, "full_city", kFullCityTargetMs);
    }
}
BENCHMARK(BM_GlFullCityFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3.0);

} // namespace
