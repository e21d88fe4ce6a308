#pragma once

#include "platform/storage/JsonRecord.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Integer tile coordinates: x along world X, y along world Z, one unit per tile. Arithmetic wraps like
// 32-bit two's complement instead of overflowing.
struct Vector2i {
    int32_t x = 0;
    int32_t y = 0;

    static const Vector2i zero;
    static const Vector2i one;
    static const Vector2i minusOne;

    constexpr Vector2i() = default;
    constexpr Vector2i(int32_t vx, int32_t vy) : x(vx), y(vy) {}

    constexpr int32_t SqrMagnitude() const { return Wrap(Mul(x, x) + Mul(y, y)); }
    float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }

    static constexpr int32_t Dot(Vector2i lhs, Vector2i rhs) {
        return Wrap(Mul(lhs.x, rhs.x) + Mul(lhs.y, rhs.y));
    }
    static constexpr int32_t SqrMagnitude(Vector2i a) { return a.SqrMagnitude(); }
    static float Magnitude(Vector2i a) { return a.Magnitude(); }
    static float Distance(Vector2i a, Vector2i b);

    // (17 * 23 + x) * 23 + y in wrapping arithmetic, i.e. 8993 + 23x + y.
    constexpr int32_t GetHashCode() const {
        return Wrap((static_cast<uint32_t>(17 * 23) + static_cast<uint32_t>(x)) * 23u +
                    static_cast<uint32_t>(y));
    }

    // "(x, y)"; the second form formats each component with a number format such as "00".
    std::string ToString() const;
    std::string ToString(std::string_view numberFormat) const;

    constexpr Vector2i operator-() const {
        return {Wrap(0u - static_cast<uint32_t>(x)), Wrap(0u - static_cast<uint32_t>(y))};
    }

    friend constexpr Vector2i operator+(Vector2i a, Vector2i b) {
        return {Wrap(static_cast<uint32_t>(a.x) + static_cast<uint32_t>(b.x)),
                Wrap(static_cast<uint32_t>(a.y) + static_cast<uint32_t>(b.y))};
    }
    friend constexpr Vector2i operator-(Vector2i a, Vector2i b) {
        return {Wrap(static_cast<uint32_t>(a.x) - static_cast<uint32_t>(b.x)),
                Wrap(static_cast<uint32_t>(a.y) - static_cast<uint32_t>(b.y))};
    }
    friend constexpr Vector2i operator*(Vector2i a, int32_t d) {
        return {Wrap(Mul(a.x, d)), Wrap(Mul(a.y, d))};
    }
    friend constexpr Vector2i operator*(int32_t d, Vector2i a) { return a * d; }
    // Truncates toward zero. The divisor must not be 0: asserted, and (0, 0) in release builds.
    friend constexpr Vector2i operator/(Vector2i a, int32_t d) {
        assert(d != 0 && "Vector2i division by zero");
        if (d == 0) {
            return {};
        }
        return {Quotient(a.x, d), Quotient(a.y, d)};
    }
    constexpr Vector2i& operator+=(Vector2i o) { return *this = *this + o; }
    constexpr Vector2i& operator-=(Vector2i o) { return *this = *this - o; }

    friend constexpr bool operator==(Vector2i, Vector2i) = default;

    PLATFORM_JSON_RECORD(Vector2i, x, y);

private:
    static constexpr int32_t Wrap(uint32_t value) { return static_cast<int32_t>(value); }
    static constexpr uint32_t Mul(int32_t a, int32_t b) {
        return static_cast<uint32_t>(a) * static_cast<uint32_t>(b);
    }
    // INT32_MIN / -1 wraps to INT32_MIN rather than trapping.
    static constexpr int32_t Quotient(int32_t a, int32_t d) {
        if (d == -1) {
            return Wrap(0u - static_cast<uint32_t>(a));
        }
        return a / d;
    }
};

inline constexpr Vector2i Vector2i::zero{0, 0};
inline constexpr Vector2i Vector2i::one{1, 1};
inline constexpr Vector2i Vector2i::minusOne{-1, -1};

template <>
struct std::hash<Vector2i> {
    size_t operator()(Vector2i v) const noexcept { return static_cast<uint32_t>(v.GetHashCode()); }
};
