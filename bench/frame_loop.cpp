/*
 * Measures what one engine frame costs for each component or routine it holds. Three loads are
 * compared: components with both update hooks, routines that wake every frame, and routines that
 * stay asleep. Each benchmark fills its own engine, runs one frame untimed, then times whole
 * frames and reports the time per item.
 */
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

#include <cstdint>

#include <benchmark/benchmark.h>

namespace {

using platform::Engine;
using platform::GameObject;

class Ticker : public platform::Component {
public:
    std::uint64_t Ticks = 0;
    void Update() override { ++Ticks; }
    void LateUpdate() override { Ticks += 2; }
};

class Waiter : public platform::Component {
public:
    std::uint64_t Wakes = 0;
};

// Keeps a raw pointer across each suspension, so the waiter must outlive the routine; the loop has
// no exit of its own.
platform::Routine EveryFrame(Waiter* waiter) {
    for (;;) {
        co_await platform::NextFrame{};
        ++waiter->Wakes;
    }
}

platform::Routine LongWait() {
    // About 31 years, so the wait does not end within a run.
    co_await platform::Seconds{1e9};
}

// Reports the time of one frame divided by the number of components (or routines) it served.
void SetPerItemCounter(benchmark::State& state, std::int64_t items) {
    // The rate is items per second and kInvert turns it into seconds per item: 100 frames of
    // 10,000 items in 0.5 s give 2,000,000 a second, reported as 500 ns.
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations() * items),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameLoopUpdateAndLateUpdate(benchmark::State& state) {
    const auto count = state.range(0);
    Engine engine;
    for (std::int64_t i = 0; i < count; ++i) {
        GameObject::Create("ticker")->AddComponent<Ticker>();
    }
    // Keeps work done only in the first frame out of the timed loop.
    engine.RunFrame();
    for (auto _ : state) {
        engine.RunFrame();
    }
    SetPerItemCounter(state, count);
}
BENCHMARK(BM_FrameLoopUpdateAndLateUpdate)->Arg(1000)->Arg(10000);

void BM_RoutinesResumedEveryFrame(benchmark::State& state) {
    const auto count = state.range(0);
    Engine engine;
    for (std::int64_t i = 0; i < count; ++i) {
        auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
        waiter->StartRoutine(EveryFrame(waiter));
    }
    engine.RunFrame();
    for (auto _ : state) {
        engine.RunFrame();
    }
    SetPerItemCounter(state, count);
}
BENCHMARK(BM_RoutinesResumedEveryFrame)->Arg(10000);

// No routine comes due here, so per_item shows what a sleeping routine adds to a frame.
void BM_RoutinesWaitingOnTime(benchmark::State& state) {
    const auto count = state.range(0);
    Engine engine;
    for (std::int64_t i = 0; i < count; ++i) {
        GameObject::Create("waiter")->AddComponent<Waiter>()->StartRoutine(LongWait());
    }
    engine.RunFrame();
    for (auto _ : state) {
        engine.RunFrame();
    }
    SetPerItemCounter(state, count);
}
BENCHMARK(BM_RoutinesWaitingOnTime)->Arg(10000);

} // namespace
