/*
 * Numbers the four clock forms and registers their names, so both lists must change together.
 */
#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// The forms of TimeString::Clock.
enum class ClockType : int32_t {
    XDaysIfNonZero_HHMMSS = 0,
    XDays_HHMMSS = 1,
    HHMMSS = 2,
    HHMM_AM_PM = 3,
};

PLATFORM_ENUM_MEMBERS(ClockType, XDaysIfNonZero_HHMMSS, XDays_HHMMSS, HHMMSS, HHMM_AM_PM);
