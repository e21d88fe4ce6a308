#pragma once

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"

#include <cstdint>

namespace platform {

// 8-bit-per-channel colour, as stored in vertex colours and textures.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    // Clamps each channel to [0, 1] and rounds to the nearest step.
    Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // 0xRRGGBBAA.
    constexpr uint32_t ToRGBA() const {
        return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | uint32_t{a};
    }
    static constexpr Color32 FromRGBA(uint32_t rgba) {
        return {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
    }

    static Color32 Lerp(Color32 x, Color32 y, float t) {
        t = Mathf::Clamp01(t);
        return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
    }

private:
    // Halves round to even, as Mathf::Round does: adding and taking away 1.5 * 2^23 leaves a value in
    // [0, 255] rounded to the nearest integer, ties to even, without Round's floor and fmod (painting
    // sprites spent a quarter of start-up there).
    static uint8_t ToByte(float c) {
        constexpr float kRounder = 12582912.0f;
        const float shifted = Mathf::Clamp01(c) * 255.0f + kRounder;
        return static_cast<uint8_t>(shifted - kRounder);
    }
    static uint8_t LerpByte(uint8_t from, uint8_t to, float t) {
        return static_cast<uint8_t>(from + (to - from) * t);
    }
};

constexpr bool operator==(Color32 x, Color32 y) {
    return x.ToRGBA() == y.ToRGBA();
}
constexpr bool operator!=(Color32 x, Color32 y) {
    return !(x == y);
}

} // namespace platform
