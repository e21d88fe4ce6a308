#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>

namespace platform {

// Full generator state, for saving and replaying a sequence.
struct RandomState {
    std::array<uint32_t, 4> Words{};
};

// An independent xoshiro128** generator: the same seed gives the same sequence on every machine.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0) { InitState(seed); }

    // A source seeded from the process-wide seed generator, so every such source differs.
    static RandomSource FromShared();
    // Reseeds the process-wide seed generator (start-up and tests).
    static void SeedShared(uint32_t seed);

    void InitState(uint32_t seed);
    RandomState GetState() const { return m_state; }
    void SetState(const RandomState& state) { m_state = state; }

    uint32_t NextUInt();
    // Uniform in [0, bound); 0 when bound is 0.
    uint32_t NextBelow(uint32_t bound);
    // One NextBelow(bound) per element, in order: the same values and final state as the single calls, for
    // loops that draw thousands at a time.
    void NextBelow(uint32_t bound, std::span<uint32_t> out);

    // Uniform in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform in [min, max], both ends included (also when max < min).
    float Range(float min, float max);
    // Mixed arguments (Range(0, 2.5f)) draw a float when either end is floating point.
    template <typename A, typename B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
    auto Range(A min, B max) {
        if constexpr (std::is_floating_point_v<A> || std::is_floating_point_v<B>) {
            return Range(static_cast<float>(min), static_cast<float>(max));
        } else {
            return Range(static_cast<int>(min), static_cast<int>(max));
        }
    }
    // Uniform in [0, 1], both ends included.
    float Value();
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    // Uniformly distributed orientation.
    Quaternion Rotation();

private:
    RandomState m_state;
};

// The global generator. The engine seeds it at start-up; tests call InitState.
class Random {
public:
    static void InitState(uint32_t seed) { Source().InitState(seed); }
    static RandomState GetState() { return Source().GetState(); }
    static void SetState(const RandomState& state) { Source().SetState(state); }

    static int Range(int min, int max) { return Source().Range(min, max); }
    static float Range(float min, float max) { return Source().Range(min, max); }
    template <typename A, typename B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
    static auto Range(A min, B max) { return Source().Range(min, max); }
    static float Value() { return Source().Value(); }
    static Vector2 InsideUnitCircle() { return Source().InsideUnitCircle(); }
    static Vector3 InsideUnitSphere() { return Source().InsideUnitSphere(); }
    static Vector3 OnUnitSphere() { return Source().OnUnitSphere(); }
    static Quaternion Rotation() { return Source().Rotation(); }

    static RandomSource& Source();
};

} // namespace platform
