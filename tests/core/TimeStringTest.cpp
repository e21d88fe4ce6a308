/*
 * Pins the exact texts that TimeString produces for timers, clocks and durations, and the
 * conversion of TimeLength and TimeRange values to seconds. Most tests walk a table of inputs and
 * expected results, with rows placed at the points where a form changes, such as a full minute,
 * hour or day, and at negative or huge input. The last test draws random values from a range and
 * checks both its bounds and its spread.
 */
#include "core/TimeString.h"

#include "core/TimeLength.h"
#include "core/TimeRange.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(TimeStringTest, Timer) {
    struct Case {
        float Time;
        bool Alt;
        const char* Expected;
    };
    // Timer rounds up to whole seconds before it splits the time, so 59.2 shows as 1 min 0 sec and
    // 86399.5 as 1 day 0 hr. The two largest units are shown, and the alternate form differs only
    // below one hour. Negative time counts as zero. Huge time is held at 2147483647 seconds, which
    // is 24855 days and 3 hours.
    const std::vector<Case> cases = {
        {0.0f, false, "0 min 0 sec"},
        {59.2f, false, "1 min 0 sec"},
        {61.0f, false, "1 min 1 sec"},
        {3599.0f, false, "59 min 59 sec"},
        {3600.0f, false, "1 hr 0 min"},
        {7322.0f, false, "2 hr 2 min"},
        {86399.5f, false, "1 day 0 hr"},
        {90000.0f, false, "1 day 1 hr"},
        {172799.0f, false, "1 day 23 hr"},
        {172800.0f, false, "2 days 0 hr"},
        {266400.0f, false, "3 days 2 hr"},
        {59.2f, true, "1:00"},
        {125.0f, true, "2:05"},
        {3600.0f, true, "1 hr 0 min"},
        {-5.0f, false, "0 min 0 sec"},
        {-5.0f, true, "0:00"},
        {1e30f, false, "24855 days 3 hr"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeString::Timer(c.Time, c.Alt), c.Expected) << c.Time << " alt " << c.Alt;
    }
}

TEST(TimeStringTest, Clock) {
    constexpr int64_t kDay = 86400;
    struct Case {
        int64_t Seconds;
        ClockType Type;
        const char* Expected;
    };
    // HHMMSS drops whole days, so 90061 shows as 01:01:01. The day forms cap the day count at 999
    // but keep the time of day: 123456 days and 7384 seconds become 999 days 02:03:04. In the
    // 12-hour form hour 0 and hour 12 both show as 12, and 47100 seconds is 13:05, or 1:05pm.
    const std::vector<Case> cases = {
        {3725, ClockType::HHMMSS, "01:02:05"},
        {90061, ClockType::HHMMSS, "01:01:01"},
        {0, ClockType::HHMMSS, "00:00:00"},
        {3725, ClockType::XDaysIfNonZero_HHMMSS, "01:02:05"},
        {90061, ClockType::XDaysIfNonZero_HHMMSS, "1 day 01:01:01"},
        {3 * kDay + 5, ClockType::XDaysIfNonZero_HHMMSS, "3 days 00:00:05"},
        {3725, ClockType::XDays_HHMMSS, "0 days 01:02:05"},
        {3600, ClockType::XDays_HHMMSS, "0 days 01:00:00"},
        {kDay, ClockType::XDays_HHMMSS, "1 day 00:00:00"},
        {2 * kDay - 1, ClockType::XDays_HHMMSS, "1 day 23:59:59"},
        {9 * kDay + 86399, ClockType::XDays_HHMMSS, "9 days 23:59:59"},
        {10 * kDay + 10 * 3600, ClockType::XDays_HHMMSS, "10 days 10:00:00"},
        {99 * kDay + 60, ClockType::XDays_HHMMSS, "99 days 00:01:00"},
        {8640000, ClockType::XDays_HHMMSS, "100 days 00:00:00"},
        {998 * kDay + 3661, ClockType::XDays_HHMMSS, "998 days 01:01:01"},
        {999 * kDay, ClockType::XDays_HHMMSS, "999 days 00:00:00"},
        {1000 * kDay, ClockType::XDays_HHMMSS, "999 days 00:00:00"},
        {123456 * kDay + 7384, ClockType::XDays_HHMMSS, "999 days 02:03:04"},
        {0, ClockType::HHMM_AM_PM, "12:00am"},
        {47100, ClockType::HHMM_AM_PM, "1:05pm"},
        {43200, ClockType::HHMM_AM_PM, "12:00pm"},
        {37800, ClockType::HHMM_AM_PM, "10:30am"},
        {90000, ClockType::HHMM_AM_PM, "1:00am"},
        {86399, ClockType::HHMM_AM_PM, "11:59pm"},
        {-1, ClockType::HHMMSS, "00:00:00"},
        {-100000, ClockType::XDays_HHMMSS, "0 days 00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeString::Clock(c.Seconds, c.Type), c.Expected) << c.Seconds;
    }
}

// Both texts are checked only after the second call, so the first must still read ten days. The 5
// seconds vanish because the 12-hour form stops at minutes.
TEST(TimeStringTest, ClockTextsStayValidAfterLaterCalls) {
    const std::string first = TimeString::Clock(10 * 86400, ClockType::XDays_HHMMSS);
    const std::string second = TimeString::Clock(5, ClockType::HHMM_AM_PM);
    EXPECT_EQ(first, "10 days 00:00:00");
    EXPECT_EQ(second, "12:00am");
}

TEST(TimeStringTest, StopwatchAndDurationForms) {
    struct Case {
        std::string Actual;
        const char* Expected;
    };
    // FormatA cuts to hundredths instead of rounding, so 5.257 gives 5.25, and it adds minutes
    // from 60 seconds on. FormatA and FormatB stop at 59:59.99. The flag of FormatB matters only
    // at zero, where it pads the minutes to two digits. FormatC holds huge input at 2147483647
    // hundredths of a second, which is 248 days 13:13:56.47.
    const std::vector<Case> cases = {
        {TimeString::FormatA(5.257f), "5.25"},
        {TimeString::FormatA(0.05f), "0.05"},
        {TimeString::FormatA(59.99f), "59.99"},
        {TimeString::FormatA(65.5f), "1:05.50"},
        {TimeString::FormatA(3599.0f), "59:59.00"},
        {TimeString::FormatA(3600.0f), "59:59.99"},
        {TimeString::FormatA(0.0f), "00.00"},
        {TimeString::FormatA(-3.0f), "00.00"},
        {TimeString::FormatB(5.25f, false), "0:05.25"},
        {TimeString::FormatB(5.25f, true), "0:05.25"},
        {TimeString::FormatB(0.0f, true), "00:00.00"},
        {TimeString::FormatB(0.0f, false), "0:00.00"},
        {TimeString::FormatB(754.5f, false), "12:34.50"},
        {TimeString::FormatB(1e9f, false), "59:59.99"},
        {TimeString::FormatC(3661.5f), "01:01:01.50"},
        {TimeString::FormatC(90061.5f), "1 day 01:01:01.50"},
        {TimeString::FormatC(172800.0f), "2 days 00:00:00.00"},
        {TimeString::FormatC(0.0f), "00:00:00.00"},
        {TimeString::FormatC(-1.0f), "00:00:00.00"},
        {TimeString::FormatC(1e30f), "248 days 13:13:56.47"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Actual, c.Expected);
    }
}

TEST(TimeUnitsTest, DurationsConvertToSeconds) {
    struct Case {
        TimeUnits Units;
        float Value;
        float Seconds;
    };
    // A unit value outside the enum, such as 9, leaves the number as it is, like Seconds.
    const std::vector<Case> cases = {
        {TimeUnits::Seconds, 2.5f, 2.5f},        {TimeUnits::Minutes, 2.5f, 150.0f},
        {TimeUnits::Hours, 1.5f, 5400.0f},       {TimeUnits::Days, 0.5f, 43200.0f},
        {static_cast<TimeUnits>(9), 7.0f, 7.0f},
    };
    for (const auto& c : cases) {
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((TimeLength{c.Units, c.Value}.Seconds()), c.Seconds);
        const TimeRange range{c.Units, c.Value, 2.0f * c.Value};
        EXPECT_EQ(range.MinSeconds(), c.Seconds);
        // Doubling a float is exact, so the upper bound can be compared without a tolerance.
        EXPECT_EQ(range.MaxSeconds(), 2.0f * c.Seconds);
    }
}

TEST(TimeRangeTest, SecondsInRangeDrawsInclusivelyEveryRead) {
    // A fixed seed makes the draws the same on each run, so the spread checks below cannot fail by
    // chance.
    platform::Random::InitState(7);
    const TimeRange range{TimeUnits::Minutes, 2.0f, 3.0f};
    // The extremes start beyond any possible draw, so the first one replaces both.
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const float seconds = range.SecondsInRange();
        ASSERT_GE(seconds, 120.0f);
        ASSERT_LE(seconds, 180.0f);
        lowest = std::min(lowest, seconds);
        highest = std::max(highest, seconds);
    }
    // The range is 60 seconds wide, so 2000 evenly spread draws should come within a second of
    // each end. A constant or a narrow draw would pass the bounds checks but fail here.
    EXPECT_LT(lowest, 121.0f);
    EXPECT_GT(highest, 179.0f);

    // With equal ends there is nothing to draw between, and the result must be exactly that value.
    const TimeRange point{TimeUnits::Seconds, 4.0f, 4.0f};
    EXPECT_EQ(point.SecondsInRange(), 4.0f);
}

} // namespace
