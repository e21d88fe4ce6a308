/*
 * Times lookups of position and rotation along a road line, for one vehicle and for a frame of
 * many. Routes are grown tile by tile from a seed and turned into lines before the timed loop, so
 * building them is not measured. The loops then either advance a distance by one frame's step,
 * wrapping at the line's end, or read distances drawn beforehand. Each benchmark finishes by
 * turning its iteration count into a time per query.
 */
#include "map/RoadLine.h"
#include "platform/math/Random.h"

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using platform::Quaternion;
using platform::Vector3;

// A winding 40-tile route: straight runs broken by left and right turns, as a commute path looks.
std::vector<Vector2i> WindingRoute(uint32_t seed) {
    platform::RandomSource random(seed);
    std::vector<Vector2i> tiles = {{40, 50}};
    Vector2i heading{1, 0};
    while (tiles.size() < 40) {
        // Only 0 and 1 turn; any other draw keeps the heading. Nothing stops a route from crossing
        // its own tiles.
        const int turn = random.Range(0, 5);
        if (turn == 0) {
            // A quarter turn: {1, 0} becomes {0, 1}, and the other branch makes it {0, -1}.
            // Neither can reverse the heading, so the route never steps straight back.
            heading = {-heading.y, heading.x};
        } else if (turn == 1) {
            heading = {heading.y, -heading.x};
        }
        tiles.push_back(tiles.back() + heading);
    }
    return tiles;
}

std::unique_ptr<RoadLine> MakeLine(uint32_t seed) {
    const std::vector<Vector2i> tiles = WindingRoute(seed);
    // With the route starting at {40, 50}, the second argument is {39, 50}, the tile behind the
    // initial heading.
    return RoadLine::Create(tiles, tiles.front() - Vector2i{1, 0}, tiles.back() + Vector2i{0, 1});
}

// Speed 2 tiles a second at 60 frames a second.
constexpr float kStep = 2.0f / 60.0f;
// 18 steps of kStep, or 0.3 seconds of driving.
constexpr float kLookAhead = 0.6f;

// The inverted rate is seconds per query, so 400,000 queries in 0.01 s give 25e-9, printed as 25n.
// Call it after the timed loop, when the iteration count is complete.
void SetPerQueryCounter(benchmark::State& state, int64_t queriesPerIteration) {
    state.counters["ns_per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations() * queriesPerIteration),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What a driving vehicle asks every frame: the transform at its distance, the cursor following along.
void BM_TransformWithCursor(benchmark::State& state) {
    std::unique_ptr<RoadLine> line = MakeLine(7);
    float distance = 0.0f;
    Vector3 position;
    Quaternion rotation;
    float along = 0.0f;
    for (auto _ : state) {
        distance += kStep;
        if (distance > line->TotalDistance()) {
            // Subtracting the length keeps the overshoot, so the step stays even across the wrap.
            distance -= line->TotalDistance();
        }
        benchmark::DoNotOptimize(&line->GetTransform(distance, position, rotation, along));
        benchmark::DoNotOptimize(position);
        benchmark::DoNotOptimize(rotation);
    }
    SetPerQueryCounter(state, 1);
}
BENCHMARK(BM_TransformWithCursor);

// The transform plus the look-ahead point used for corners and collisions.
void BM_TransformAndLookAhead(benchmark::State& state) {
    std::unique_ptr<RoadLine> line = MakeLine(7);
    float distance = 0.0f;
    Vector3 position;
    Quaternion rotation;
    for (auto _ : state) {
        distance += kStep;
        if (distance > line->TotalDistance()) {
            distance -= line->TotalDistance();
        }
        line->GetTransform(distance, position, rotation);
        benchmark::DoNotOptimize(position);
        // The sum is not wrapped, so near the end it asks for a point up to 0.6 past the line's
        // length.
        benchmark::DoNotOptimize(line->GetPosition(distance + kLookAhead, -1));
    }
    SetPerQueryCounter(state, 2);
}
BENCHMARK(BM_TransformAndLookAhead);

// Lookups at random distances restart from the first segment about half the time: the cost the cursor saves.
void BM_TransformRandomDistances(benchmark::State& state) {
    std::unique_ptr<RoadLine> line = MakeLine(7);
    platform::RandomSource random(11);
    // Drawn before the loop to keep the generator out of the timing. The size must stay a power of
    // two for the index mask below.
    std::vector<float> distances(4096);
    for (float& d : distances) {
        d = random.Range(0.0f, line->TotalDistance());
    }
    size_t next = 0;
    Vector3 position;
    Quaternion rotation;
    for (auto _ : state) {
        line->GetTransform(distances[next], position, rotation);
        // 4095 + 1 masked with 4095 is 0, which wraps without a division.
        next = (next + 1) & (distances.size() - 1);
        benchmark::DoNotOptimize(position);
        benchmark::DoNotOptimize(rotation);
    }
    SetPerQueryCounter(state, 1);
}
BENCHMARK(BM_TransformRandomDistances);

// One frame of a city of 400 vehicles, each on its own line.
void BM_FrameOf400Vehicles(benchmark::State& state) {
    constexpr int kVehicles = 400;
    std::vector<std::unique_ptr<RoadLine>> lines;
    std::vector<float> distances;
    for (int i = 0; i < kVehicles; ++i) {
        // Seeds 100 to 115 give 16 routes, each shared by 25 vehicles, though every vehicle has
        // its own line object.
        lines.push_back(MakeLine(static_cast<uint32_t>(100 + i % 16)));
        // Spreads the starts over the lines: vehicle 200 begins halfway along its own.
        distances.push_back(lines.back()->TotalDistance() * static_cast<float>(i) / kVehicles);
    }
    Vector3 position;
    Quaternion rotation;
    float along = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < kVehicles; ++i) {
            RoadLine& line = *lines[static_cast<size_t>(i)];
            float& distance = distances[static_cast<size_t>(i)];
            distance += kStep;
            if (distance > line.TotalDistance()) {
                distance -= line.TotalDistance();
            }
            line.GetTransform(distance, position, rotation, along);
            benchmark::DoNotOptimize(position);
            benchmark::DoNotOptimize(rotation);
        }
    }
    SetPerQueryCounter(state, kVehicles);
}
BENCHMARK(BM_FrameOf400Vehicles)->Unit(benchmark::kMicrosecond);

} // namespace
