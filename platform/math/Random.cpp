/*
 * Expands a 32-bit seed into four state words, steps them in NextUInt, and derives the other draws
 * from it. The number and order of draws are therefore part of each sequence, and changing either
 * alters replays. A mutex-guarded process-wide generator only hands out seeds, while the global
 * source has no lock and must be used by one thread at a time.
 */
#include "platform/math/Random.h"

#include "platform/math/Mathf.h"

#include <cmath>
#include <mutex>

namespace platform {

namespace {

constexpr uint32_t kDefaultSharedSeed = 0x5eed5eedu;
constexpr float kTwoPi = 2.0f * Mathf::PI;

// k must be 1 to 31, since k = 0 would shift by the full 32 bits, which is undefined.
uint32_t RotateLeft(uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}

// Steps state by an odd constant, then mixes a copy reversibly, so consecutive results always
// differ.
uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

struct SharedSeeds {
    std::mutex Mutex;
    RandomSource Generator{kDefaultSharedSeed};
};

SharedSeeds& Shared() {
    static SharedSeeds shared;
    return shared;
}

} // namespace

// The lock covers the draw, so concurrent callers get successive seeds; which one each gets
// depends on call order.
RandomSource RandomSource::FromShared() {
    SharedSeeds& shared = Shared();
    std::lock_guard lock(shared.Mutex);
    return RandomSource(shared.Generator.NextUInt());
}

// Sources already handed out keep their sequences.
void RandomSource::SeedShared(uint32_t seed) {
    SharedSeeds& shared = Shared();
    std::lock_guard lock(shared.Mutex);
    shared.Generator.InitState(seed);
}

void RandomSource::InitState(uint32_t seed) {
    uint64_t mix = seed;
    uint64_t a = SplitMix64(mix);
    uint64_t b = SplitMix64(mix);
    // Since a and b differ, the words are never all zero, a state NextUInt could not leave.
    m_state.Words = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                     static_cast<uint32_t>(b >> 32)};
}

uint32_t RandomSource::NextUInt() {
    auto& s = m_state.Words;
    uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    // Saved before s[1] changes; the xor steps below depend on their order.
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

uint32_t RandomSource::NextBelow(uint32_t bound) {
    if (bound == 0) {
        return 0;
    }
    // Multiply-shift with rejection: unbiased and usually a single draw.
    uint64_t product = uint64_t{NextUInt()} * bound;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < bound) {
        // This is 2^32 mod bound, the count of surplus low values to reject. For bound 6 it is 4,
        // so a draw of 0x80000000 (low 0) is redrawn.
        uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = uint64_t{NextUInt()} * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

void RandomSource::NextBelow(uint32_t bound, std::span<uint32_t> out) {
    // A local copy keeps the state in registers across the loop.
    RandomSource local = *this;
    for (uint32_t& value : out) {
        value = local.NextBelow(bound);
    }
    m_state = local.m_state;
}

int RandomSource::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened to 64 bits because INT_MIN to INT_MAX overflows int.
    uint32_t span = static_cast<uint32_t>(int64_t{max} - int64_t{min});
    return static_cast<int>(int64_t{min} + NextBelow(span));
}

float RandomSource::Range(float min, float max) {
    float t = Value();
    // This form hits both ends exactly at t = 0 and t = 1.
    float value = min * (1.0f - t) + max * t;
    return Mathf::Clamp(value, Mathf::Min(min, max), Mathf::Max(min, max));
}

float RandomSource::Value() {
    // 24 bits fill the float mantissa; dividing by 2^24 - 1 makes 0 and 1 both reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

Vector2 RandomSource::InsideUnitCircle() {
    float angle = Value() * kTwoPi;
    // Area grows with radius squared, so a value of 0.25 must map to radius 0.5.
    float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 RandomSource::OnUnitSphere() {
    // Sphere bands of equal height have equal area, so uniform z gives uniform points.
    float z = Range(-1.0f, 1.0f);
    float angle = Value() * kTwoPi;
    float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Vector3 RandomSource::InsideUnitSphere() {
    Vector3 direction = OnUnitSphere();
    // Volume grows with the cube: 0.125 maps to radius 0.5.
    return direction * std::cbrt(Value());
}

Quaternion RandomSource::Rotation() {
    float u1 = Value();
    float u2 = Value() * kTwoPi;
    float u3 = Value() * kTwoPi;
    float a = std::sqrt(1.0f - u1);
    float b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

// Starts from seed 0 until InitState or SetState is called.
RandomSource& Random::Source() {
    static RandomSource source;
    return source;
}

} // namespace platform
