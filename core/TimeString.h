#pragma once

#include "core/ClockType.h"

#include <cstdint>
#include <string>

// The countdown, stopwatch and clock texts of the HUD, the dialogs and the logs. Negative inputs count as 0;
// times too long for a form saturate instead of wrapping.
struct TimeString {
    // Countdown in days and hours, hours and minutes, or minutes and seconds ("4:05" when alt).
    static std::string Timer(float time, bool alt);
    // Clock text of whole seconds, written digit by digit into one shared buffer (main thread only).
    static std::string Clock(int64_t totalSeconds, ClockType type);
    // Seconds truncated for Clock: negatives and NaN as 0, saturating long before int64 ends, since the
    // times may come from a file.
    static int64_t WholeSeconds(double seconds);
    // Seconds and hundredths, with minutes from one minute on.
    static std::string FormatA(float time);
    // Minutes, seconds and hundredths.
    static std::string FormatB(float time, bool forceLeadingZero);
    // Optional days, then hours, minutes, seconds and hundredths.
    static std::string FormatC(float time);
};
