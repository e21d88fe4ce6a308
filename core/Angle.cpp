/*
 * Does heading arithmetic on a circle, where the stored value jumps from just under 180 to -180.
 * Directed turns, steps and lerps share one method: shift the start by 360 degrees when the target
 * lies behind it, so that plain subtraction and comparison go the wanted way round. The overloads
 * without a direction first pick the shorter arc, then use the same code. Results returned as an
 * Angle are normalised again.
 */
#include "core/Angle.h"

#include "platform/text/Format.h"

#include <bit>
#include <cmath>

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kEqualityTolerance = 0.0001f;

} // namespace

Angle::Angle(float angle, Units units)
    : m_normalizedDegrees(Normalize(units == Units::Radians ? angle * kRadiansToDegrees : angle)) {}

// fmod keeps the sign of its input and leaves a value between -360 and 360, so one correction is
// enough: 540 leaves 180, which becomes -180.
float Angle::Normalize(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < -180.0f) {
        r += 360.0f;
    } else if (r >= 180.0f) {
        r -= 360.0f;
    }
    return r;
}

float Angle::Radians() const {
    return m_normalizedDegrees * kDegreesToRadians;
}

float Angle::AngleTo(Angle target, int direction) const {
    const float t = target.m_normalizedDegrees;
    float d = m_normalizedDegrees;
    if (direction >= 1) {
        // From 170 to -170 with direction 1, d becomes -190 and the turn is 20; with direction 0
        // it stays 170 and the turn is -340.
        if (d > t) {
            d -= 360.0f;
        }
    } else if (d < t) {
        d += 360.0f;
    }
    return t - d;
}

// An exact half turn counts as decreasing.
bool Angle::IsShorterWayIncreasing(Angle target) const {
    return Normalize(target.m_normalizedDegrees - m_normalizedDegrees) > 0.0f;
}

Angle Angle::StepTowards(Angle target, float step) const {
    return StepAlong(target, step, IsShorterWayIncreasing(target));
}

Angle Angle::StepTowards(Angle target, float step, int direction) const {
    return StepAlong(target, step, direction >= 1);
}

Angle Angle::StepAlong(Angle target, float step, bool increasing) const {
    if (*this == target) {
        return target;
    }
    // Hands back the stored value untouched; the shift by 360 below could round it.
    if (step == 0.0f) {
        return *this;
    }
    const float s = std::fabs(step);
    const float t = target.m_normalizedDegrees;
    float d = m_normalizedDegrees;
    if (increasing) {
        if (d > t) {
            d -= 360.0f;
        }
        const float c = d + s;
        // From 170 to -170 by 5, -190 + 5 = -185 is short of -170 and normalises to 175. A step of
        // 30 would overshoot, so it gives the target itself.
        return c < t ? Angle(c) : target;
    }
    if (d < t) {
        d += 360.0f;
    }
    const float c = d - s;
    return c > t ? Angle(c) : target;
}

Angle Angle::LerpTowards(Angle target, float lerp) const {
    return LerpAlong(target, lerp, IsShorterWayIncreasing(target));
}

Angle Angle::LerpTowards(Angle target, float lerp, int direction) const {
    return LerpAlong(target, lerp, direction >= 1);
}

Angle Angle::LerpAlong(Angle target, float lerp, bool increasing) const {
    if (lerp >= 1.0f || *this == target) {
        return target;
    }
    if (lerp <= 0.0f) {
        return *this;
    }
    const float t = target.m_normalizedDegrees;
    float d = m_normalizedDegrees;
    if (increasing && d > t) {
        d -= 360.0f;
    } else if (!increasing && d < t) {
        d += 360.0f;
    }
    return Angle(d + (t - d) * lerp);
}

// Hashes the exact bits, matching Equals and not the tolerant ==: 10 and 10.00005 are == yet hash
// differently.
int32_t Angle::GetHashCode() const {
    // +0 and -0 compare equal, so they must hash alike.
    if (m_normalizedDegrees == 0.0f) {
        return 0;
    }
    return std::bit_cast<int32_t>(m_normalizedDegrees);
}

std::string Angle::ToString() const {
    return platform::Format("{0:F3}", m_normalizedDegrees);
}

std::string Angle::ToString(std::string_view numberFormat) const {
    return platform::FormatValue(m_normalizedDegrees, numberFormat);
}

float Angle::Sin() const {
    return std::sin(Radians());
}

float Angle::Cos() const {
    return std::cos(Radians());
}

float Angle::Tan() const {
    return std::tan(Radians());
}

bool operator==(Angle a, Angle b) {
    // Normalising the difference joins the two ends of the range: 179.99998 and -180 differ by
    // almost 360, which wraps to almost 0.
    return std::fabs(Angle::Normalize(a.m_normalizedDegrees - b.m_normalizedDegrees)) < kEqualityTolerance;
}

void PlatformJsonWrite(platform::Json& out, const Angle& angle) {
    out = platform::Json::object();
    platform::WriteJsonValue(out["_normalizedDegrees"], angle.m_normalizedDegrees);
}

// Null or an object without the member counts as success and keeps the angle's present value; a
// failed read leaves it unchanged too.
bool PlatformJsonRead(const platform::Json& in, Angle& angle, platform::JsonReadContext& context) {
    if (in.is_null()) {
        return true;
    }
    if (!in.is_object()) {
        return platform::detail::FailKind(in, "an object", context);
    }
    auto found = in.find("_normalizedDegrees");
    if (found == in.end()) {
        return true;
    }
    platform::JsonPathScope scope(context, "_normalizedDegrees");
    float degrees = angle.m_normalizedDegrees;
    if (!platform::ReadJsonValue(*found, degrees, context)) {
        return false;
    }
    // Edited data may hold any value; the invariant holds after every read.
    angle = Angle(degrees);
    return true;
}
