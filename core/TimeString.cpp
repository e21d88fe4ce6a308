/*
 * Turns times in seconds into display text by three routes. Timer rounds up to whole seconds and
 * picks its wording by size. Clock copies a template into a shared character buffer and overwrites
 * the digit positions. FormatA, FormatB and FormatC truncate to whole hundredths and split that
 * count with integer arithmetic. Each route brings its input into integer range before dividing it
 * up.
 */
#include "core/TimeString.h"

#include "platform/text/Format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int kHundredthsPerHour = 360000;

// Whole seconds rounded up; negatives and NaN count as 0, huge values saturate.
int CeilSeconds(float time) {
    // The negated test also catches NaN, which fails every ordering comparison; time <= 0 would
    // let it through to the cast.
    if (!(time > 0.0f)) {
        return 0;
    }
    const float seconds = std::ceil(time);
    // The limit is 2 to the power 31, which a float holds exactly, unlike the largest int. Casting
    // a float at or above it to int is undefined.
    if (seconds >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(seconds);
}

// Hundredths of a second, truncated; the caller has handled times of 0 or less.
int Hundredths(float time) {
    // Beyond 16777216 hundredths, about 46.6 hours, a float can no longer hold every whole number,
    // so the last digit moves in steps.
    const float hundredths = time * 100.0f;
    if (hundredths >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(hundredths);
}

// The clock texts share one preallocated buffer; digits are written at fixed template positions.
class ClockBuffer {
public:
    std::string Build(int64_t totalSeconds, ClockType type) {
        if (totalSeconds < 0) {
            totalSeconds = 0;
        }
        // Resolved before the switch: 86399 seconds gives the plain clock and 86400 gives the form
        // with days.
        if (type == ClockType::XDaysIfNonZero_HHMMSS) {
            type = totalSeconds < kSecondsPerDay ? ClockType::HHMMSS : ClockType::XDays_HHMMSS;
        }
        switch (type) {
        case ClockType::HHMM_AM_PM:
            WriteAmPm(totalSeconds);
            break;
        case ClockType::XDays_HHMMSS:
            WriteDays(totalSeconds);
            break;
        default:
            // Hours wrap at 24 here with no day shown, so 90000 seconds reads 01:00:00.
            SetTemplate("HH:MM:SS");
            WriteClock(0, totalSeconds);
            break;
        }
        return std::string(m_chars.data(), m_length);
    }

private:
    void SetTemplate(std::string_view text) {
        // No terminator is copied; m_length marks the end. A template must fit the 50 characters
        // of m_chars.
        std::memcpy(m_chars.data(), text.data(), text.size());
        m_length = text.size();
    }

    // The digit must be 0 to 9, or the result is some other character.
    void WriteDigit(size_t at, int64_t digit) { m_chars[at] = static_cast<char>('0' + digit); }

    void WriteTwoDigits(size_t at, int64_t value) {
        WriteDigit(at, value / 10);
        WriteDigit(at + 1, value % 10);
    }

    // Here at is the position of the first hour digit. The colons at at + 2 and at + 5 come from
    // the template and are not written.
    void WriteClock(size_t at, int64_t totalSeconds) {
        WriteTwoDigits(at, (totalSeconds / 3600) % 24);
        WriteTwoDigits(at + 3, (totalSeconds / 60) % 60);
        WriteTwoDigits(at + 6, totalSeconds % 60);
    }

    void WriteAmPm(int64_t totalSeconds) {
        const int64_t hours = (totalSeconds / 3600) % 24;
        int64_t hour12 = hours % 12;
        // Both midnight and noon give 0 here and are shown as 12.
        if (hour12 == 0) {
            hour12 = 12;
        }
        const bool pm = hours >= 12;
        // Minutes begin after the colon, at 2 for a one-digit hour and 3 for two. For example,
        // 47100 seconds is 13:05 and reads 1:05pm.
        size_t minutesAt = 2;
        if (hour12 >= 10) {
            SetTemplate(pm ? "HH:MMpm" : "HH:MMam");
            WriteTwoDigits(0, hour12);
            minutesAt = 3;
        } else {
            SetTemplate(pm ? "H:MMpm" : "H:MMam");
            WriteDigit(0, hour12);
        }
        WriteTwoDigits(minutesAt, (totalSeconds / 60) % 60);
    }

    void WriteDays(int64_t totalSeconds) {
        const int64_t days = totalSeconds / kSecondsPerDay;
        // The singular form needs its own template, and its 1 is never overwritten. Less than a
        // day falls to the next branch and reads 0 days. The offset passed to WriteClock is the
        // length of the text before the hours, 6 for "1 day ".
        if (totalSeconds >= kSecondsPerDay && totalSeconds < 2 * kSecondsPerDay) {
            SetTemplate("1 day HH:MM:SS");
            WriteClock(6, totalSeconds);
        } else if (totalSeconds < 10 * kSecondsPerDay) {
            SetTemplate("9 days HH:MM:SS");
            WriteDigit(0, days);
            WriteClock(7, totalSeconds);
        } else if (totalSeconds < 100 * kSecondsPerDay) {
            SetTemplate("99 days HH:MM:SS");
            WriteDigit(0, totalSeconds / (10 * kSecondsPerDay));
            WriteDigit(1, days % 10);
            WriteClock(8, totalSeconds);
        } else {
            // From 999 days on the day part stays at the template's 999.
            SetTemplate("999 days HH:MM:SS");
            if (totalSeconds < 999 * kSecondsPerDay) {
                WriteDigit(0, totalSeconds / (100 * kSecondsPerDay));
                WriteDigit(1, (totalSeconds / (10 * kSecondsPerDay)) % 10);
                WriteDigit(2, days % 10);
            }
            WriteClock(9, totalSeconds);
        }
    }

    std::array<char, 50> m_chars{};
    size_t m_length = 0;
};

// Build returns a new string, so a later call does not change a text already handed out.
ClockBuffer& SharedClockBuffer() {
    static ClockBuffer buffer;
    return buffer;
}

} // namespace

std::string TimeString::Timer(float time, bool alt) {
    // Rounding up keeps a running countdown above zero until it ends: 0.2 seconds left shows as 1
    // sec.
    const int s = CeilSeconds(time);
    if (s >= 86400 && s <= 172799) {
        return platform::Format("1 day {0} hr", (s / 3600) % 24);
    }
    if (s >= 172800) {
        // Minutes are dropped from one day on: 180000 seconds is 50 hours and reads 2 days 2 hr.
        return platform::Format("{0} days {1} hr", s / 86400, (s / 3600) % 24);
    }
    if (s / 3600 >= 1) {
        return platform::Format("{0} hr {1} min", s / 3600, (s / 60) % 60);
    }
    if (alt) {
        return platform::Format("{0}:{1:00}", (s / 60) % 60, s % 60);
    }
    return platform::Format("{0} min {1} sec", (s / 60) % 60, s % 60);
}

int64_t TimeString::WholeSeconds(double seconds) {
    // Stays below the int64 limit of about 9.22e18, so the cast is defined even for infinity,
    // which min brings down to this value.
    constexpr double kLargest = 1e18;
    if (!(seconds > 0.0)) {
        return 0;
    }
    return static_cast<int64_t>(std::min(seconds, kLargest));
}

std::string TimeString::Clock(int64_t totalSeconds, ClockType type) {
    return SharedClockBuffer().Build(totalSeconds, type);
}

std::string TimeString::FormatA(float time) {
    if (!(time > 0.0f)) {
        return "00.00";
    }
    const int c = Hundredths(time);
    if (c >= kHundredthsPerHour) {
        return "59:59.99";
    }
    // From 6000 hundredths, one minute, the minutes appear: 7525 gives 1:15.25, while 507 gives
    // 5.07.
    if (c > 5999) {
        return platform::Format("{0}:{1:00}.{2:00}", c / 6000, (c / 100) % 60, c % 100);
    }
    return platform::Format("{0}.{1:00}", c / 100, c % 100);
}

std::string TimeString::FormatB(float time, bool forceLeadingZero) {
    if (!(time > 0.0f)) {
        return forceLeadingZero ? "00:00.00" : "0:00.00";
    }
    const int c = Hundredths(time);
    if (c >= kHundredthsPerHour) {
        return "59:59.99";
    }
    return platform::Format("{0}:{1:00}.{2:00}", c / 6000, (c / 100) % 60, c % 100);
}

std::string TimeString::FormatC(float time) {
    if (!(time > 0.0f)) {
        return "00:00:00.00";
    }
    const int c = Hundredths(time);
    // A day is 8640000 hundredths. Hundredths saturates at the largest int, so the text stops
    // growing at 248 days.
    const int days = c / 8640000;
    std::string prefix;
    if (c >= 8640000 && c <= 17279999) {
        prefix = "1 day ";
    } else if (c > 17279999) {
        prefix = platform::Format("{0} days ", days);
    }
    return platform::Format("{0}{1:00}:{2:00}:{3:00}.{4:00}", prefix, (c / kHundredthsPerHour) % 24,
                            (c / 6000) % 60, (c / 100) % 60, c % 100);
}
