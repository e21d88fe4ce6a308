#include "bench/support/BenchCity.h"

#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

// The peak memory of a process holding the living full city (see bench/support/BenchCity.h) after a few
// hundred frames: the kernel's high-water mark of resident memory, VmHWM. Target: at most 150 MB.

namespace {

constexpr int kFrames = 600;

// A field of /proc/self/status in MB; negative when it cannot be read.
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return -1.0;
}

void BM_FullCityPeakMemory(benchmark::State& state) {
    bench::BenchCity city(bench::CityKind::Living);
    if (!city.Check(state)) {
        return;
    }
    for (auto _ : state) {
        city.Engine().RunFrames(kFrames);
    }
    const double peak = StatusMegabytes("VmHWM");
    if (peak < 0.0) {
        state.SkipWithError("VmHWM is not in /proc/self/status");
        return;
    }
    state.counters["peak_mb"] = peak;
    state.counters["resident_mb"] = StatusMegabytes("VmRSS");
    city.ReportCounts(state);
}
BENCHMARK(BM_FullCityPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
