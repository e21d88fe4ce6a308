#pragma once

#include "platform/storage/JsonCodec.h"

#include <cstdint>
#include <string>
#include <string_view>

// A heading in degrees, always normalised to [-180, 180) in single precision. == tolerates a wrapped
// difference below 0.0001; Equals compares the stored value exactly.
class Angle {
public:
    enum class Units : int32_t {
        Degrees = 0,
        Radians = 1,
    };

    constexpr Angle() = default;
    // Implicit, so a float in degrees can stand wherever an Angle is expected.
    Angle(float degrees) : m_normalizedDegrees(Normalize(degrees)) {}
    Angle(float angle, Units units);

    // 180 becomes -180, -190 becomes 170.
    static float Normalize(float degrees);

    float Degrees() const { return m_normalizedDegrees; }
    float Radians() const;
    explicit operator float() const { return m_normalizedDegrees; }

    // The signed turn to the target in [-180, 180).
    Angle ShortestAngleTo(Angle target) const {
        return Normalize(target.m_normalizedDegrees - m_normalizedDegrees);
    }
    // The turn to the target in one direction (increasing for direction >= 1), not normalised: [0, 360) when
    // increasing, (-360, 0] when decreasing.
    float AngleTo(Angle target, int direction) const;

    // Moves by |step| degrees along the shorter arc, or along the given direction, never past the target.
    Angle StepTowards(Angle target, float step) const;
    Angle StepTowards(Angle target, float step, int direction) const;
    // Interpolates along the shorter arc, or along the given direction; lerp is clamped to [0, 1].
    Angle LerpTowards(Angle target, float lerp) const;
    Angle LerpTowards(Angle target, float lerp, int direction) const;

    bool Equals(Angle other) const { return m_normalizedDegrees == other.m_normalizedDegrees; }
    int32_t GetHashCode() const;

    // Degrees with three decimals.
    std::string ToString() const;
    std::string ToString(std::string_view numberFormat) const;

    float Sin() const;
    float Cos() const;
    float Tan() const;

    friend bool operator==(Angle a, Angle b);

    friend Angle operator+(Angle a, Angle b) { return Angle(a.m_normalizedDegrees + b.m_normalizedDegrees); }
    friend Angle operator-(Angle a, Angle b) { return Angle(a.m_normalizedDegrees - b.m_normalizedDegrees); }
    friend Angle operator+(Angle a, float degrees) { return Angle(a.m_normalizedDegrees + degrees); }
    friend Angle operator-(Angle a, float degrees) { return Angle(a.m_normalizedDegrees - degrees); }
    friend Angle operator*(Angle a, float scale) { return Angle(a.m_normalizedDegrees * scale); }
    friend Angle operator/(Angle a, float divisor) { return Angle(a.m_normalizedDegrees / divisor); }
    Angle operator-() const { return Angle(-m_normalizedDegrees); }

    friend void PlatformJsonWrite(platform::Json& out, const Angle& angle);
    friend bool PlatformJsonRead(const platform::Json& in, Angle& angle, platform::JsonReadContext& context);

private:
    bool IsShorterWayIncreasing(Angle target) const;
    Angle StepAlong(Angle target, float step, bool increasing) const;
    Angle LerpAlong(Angle target, float lerp, bool increasing) const;

    float m_normalizedDegrees = 0.0f;
};

PLATFORM_ENUM_MEMBERS(Angle::Units, Degrees, Radians);
