#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

enum class TimeUnits : int32_t {
    Seconds = 0,
    Minutes = 1,
    Hours = 2,
    Days = 3,
};

PLATFORM_ENUM_MEMBERS(TimeUnits, Seconds, Minutes, Hours, Days);

// `value` in the given unit converted to seconds in single precision; an unknown unit counts as seconds.
constexpr float TimeUnitsToSeconds(TimeUnits units, float value) {
    switch (units) {
    case TimeUnits::Minutes:
        return value * 60.0f;
    case TimeUnits::Hours:
        return value * 60.0f * 60.0f;
    case TimeUnits::Days:
        return value * 60.0f * 60.0f * 24.0f;
    default:
        return value;
    }
}
