/*
 * Shared helpers for the lane tests: stream operators that make failed assertions readable,
 * comparisons of positions and headings, and conversions between indices and edge points. Near
 * allows a tolerance and explains a failure, while Identical demands equal components.
 */
#pragma once

#include "map/LanePoints.h"
#include "map/TileEdgePoint.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/text/EnumNames.h"
#include "support/MathPrinters.h"

#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

// The stream operators stay outside lanetest because the test framework finds them through the
// namespace of the printed type.
inline std::ostream& operator<<(std::ostream& os, TileEdgePoint point) {
    return os << platform::EnumToString(point);
}
inline std::ostream& operator<<(std::ostream& os, SegmentType type) {
    return os << platform::EnumToString(type);
}
inline std::ostream& operator<<(std::ostream& os, Vector2i v) {
    return os << v.ToString();
}

namespace lanetest {

inline constexpr float kPi = 3.14159265358979f;

inline ::testing::AssertionResult Near(platform::Vector3 actual, platform::Vector3 expected,
                                       float tolerance) {
    const float distance = platform::Vector3::Distance(actual, expected);
    // A NaN distance fails this comparison, so a broken position cannot pass as near.
    if (distance <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is " << distance << " from " << expected;
}

// Bit for bit, not within the engine's tolerance.
inline bool Identical(platform::Vector3 a, platform::Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// Stricter than comparing rotations: a quaternion and its negation turn alike but differ here.
inline bool Identical(platform::Quaternion a, platform::Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Degrees between a heading's yaw and the expected yaw, across the 0/360 seam.
inline float YawError(platform::Quaternion rotation, float expectedYaw) {
    // A yaw of 359.5 against an expected 0 differs by 359.5, which the next line turns into 0.5.
    const float difference = std::fmod(std::fabs(rotation.EulerAngles().y - expectedYaw), 360.0f);
    return difference > 180.0f ? 360.0f - difference : difference;
}

inline platform::Vector3 Forward(platform::Quaternion rotation) {
    return rotation * platform::Vector3::Forward();
}

inline std::string PairName(TileEdgePoint in, TileEdgePoint out) {
    return platform::EnumToString(in) + "->" + platform::EnumToString(out);
}

// There is no range check, so tests can also build values outside the enum, such as -1 or 8.
inline TileEdgePoint Point(int index) {
    return static_cast<TileEdgePoint>(index);
}

} // namespace lanetest
