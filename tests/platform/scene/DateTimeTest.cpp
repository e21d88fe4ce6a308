/*
 * Pins down DateTime against known values: calendar parts, ticks of 100 ns counted from year 1,
 * Unix time, the 64-bit binary form and the text forms. Tables hold the expected numbers and loops
 * run each row through the conversions in both directions. Conversions between local time and UTC
 * read the current DeviceClock, so the tests that depend on an offset install a ManualDeviceClock
 * first. Out-of-range input either yields no value or clamps to the ends of the range, depending
 * on the call.
 */
#include "platform/scene/DateTime.h"

#include "platform/scene/DeviceClock.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Bit 62 marks UTC in the binary form; the 62 bits below it hold the ticks.
constexpr std::int64_t kUtcBit = std::int64_t{1} << 62;

// Ticks is (UnixSeconds + 62,135,596,800) * 10,000,000 plus 10,000 for each millisecond. DayOfWeek
// counts from Sunday as 0, so Thursday 1 January 1970 is 4.
struct CalendarCase {
    int Year, Month, Day, Hour, Minute, Second, Millisecond;
    std::int64_t Ticks;
    std::int64_t UnixSeconds;
    int DayOfWeek;
};

// Expected ticks computed independently of this code.
const CalendarCase kCalendarCases[] = {
    {1, 1, 1, 0, 0, 0, 0, 0, -62'135'596'800, 1},
    {1600, 3, 1, 0, 0, 0, 0, 504'646'848'000'000'000, -11'670'912'000, 3},
    {1969, 12, 31, 23, 59, 59, 0, 621'355'967'990'000'000, -1, 3},
    {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000, 0, 4},
    {2000, 2, 29, 12, 34, 56, 789, 630'874'244'967'890'000, 951'827'696, 2},
    {2038, 1, 19, 3, 14, 8, 0, 642'830'804'480'000'000, 2'147'483'648, 2},
    {2024, 1, 1, 0, 0, 0, 0, 638'396'640'000'000'000, 1'704'067'200, 1},
    {9999, 12, 31, 23, 59, 59, 999, 3'155'378'975'999'990'000, 253'402'300'799, 5},
};

TEST(DateTimeTest, CalendarTicksAndUnixAgree) {
    for (const CalendarCase& c : kCalendarCases) {
        SCOPED_TRACE(c.Ticks);
        const std::optional<DateTime> date = DateTime::FromParts(c.Year, c.Month, c.Day, c.Hour, c.Minute,
                                                                 c.Second, c.Millisecond, DateTimeKind::Utc);
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(date->Ticks(), c.Ticks);
        EXPECT_EQ(date->Year(), c.Year);
        EXPECT_EQ(date->Month(), c.Month);
        EXPECT_EQ(date->Day(), c.Day);
        EXPECT_EQ(date->Hour(), c.Hour);
        EXPECT_EQ(date->Minute(), c.Minute);
        EXPECT_EQ(date->Second(), c.Second);
        EXPECT_EQ(date->Millisecond(), c.Millisecond);
        EXPECT_EQ(date->DayOfWeek(), c.DayOfWeek);
        EXPECT_EQ(date->ToUnixSeconds(), c.UnixSeconds);
        // Whole Unix seconds can't carry the milliseconds, so their ticks are taken off: 789 ms is
        // 7,890,000 ticks.
        EXPECT_EQ(DateTime::FromUnixSeconds(c.UnixSeconds).Ticks(), c.Ticks - c.Millisecond * 10'000);
        EXPECT_EQ(DateTime::FromUnixMilliseconds(c.UnixSeconds * 1000 + c.Millisecond).Ticks(), c.Ticks);
    }
}

TEST(DateTimeTest, InvalidPartsAndUnixClamping) {
    // Covers the leap year rule: 2023 is not divisible by 4, 1900 is a century not divisible by
    // 400, and 2000 is divisible by 400.
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29).has_value());
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29).has_value());
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29).has_value());
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1).has_value());
    EXPECT_FALSE(DateTime::FromParts(10000, 1, 1).has_value());
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1).has_value());
    // Hours end at 23 and milliseconds at 999; a value one past the end is refused rather than
    // carried over.
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24).has_value());
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 0, 0, 0, 1000).has_value());

    // Unlike FromParts, the Unix conversions have no failure result, so extreme input is clamped
    // to the first or last representable time.
    EXPECT_EQ(DateTime::FromUnixSeconds(std::numeric_limits<std::int64_t>::min()).Ticks(),
              DateTime::kMinTicks);
    EXPECT_EQ(DateTime::FromUnixSeconds(std::numeric_limits<std::int64_t>::max()).Year(), 9999);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(std::numeric_limits<std::int64_t>::max()).Year(), 9999);
    // One millisecond before 1970 must not be rounded towards zero on the way in or out.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixMilliseconds(), -1);
}

// An empty Ticks means that decoding must fail; Kind is not looked at in that case.
struct BinaryCase {
    const char* Name;
    std::int64_t Binary;
    std::optional<std::int64_t> Ticks;
    DateTimeKind Kind;
};

// UtcSaveTime is 2^62 + 638,396,640,000,000,000. The value with all 62 tick bits set is far above
// kMaxTicks and so is rejected, although its kind bits are valid. Minus one has every bit set: it
// reads as local, with the same impossible ticks.
const BinaryCase kBinaryCases[] = {
    {"UtcSaveTime", 5'250'082'658'427'387'904, 638'396'640'000'000'000, DateTimeKind::Utc},
    {"UtcYearOne", kUtcBit, 0, DateTimeKind::Utc},
    {"UtcLast", kUtcBit | DateTime::kMaxTicks, DateTime::kMaxTicks, DateTimeKind::Utc},
    {"UtcPastTheEnd", kUtcBit | (DateTime::kMaxTicks + 1), std::nullopt, DateTimeKind::Utc},
    {"UnspecifiedPlain", 638'396'640'000'000'000, 638'396'640'000'000'000, DateTimeKind::Unspecified},
    {"UnspecifiedAllTickBits", 0x3FFF'FFFF'FFFF'FFFF, std::nullopt, DateTimeKind::Unspecified},
    {"MinusOne", -1, std::nullopt, DateTimeKind::Local},
};

TEST(DateTimeTest, BinaryFormDecodesAndRejects) {
    // A fixed clock keeps the decoding of local values independent of the time zone of the machine
    // running the tests.
    ManualDeviceClock clock;
    ScopedDeviceClock scoped(clock);
    for (const BinaryCase& c : kBinaryCases) {
        SCOPED_TRACE(c.Name);
        const std::optional<DateTime> decoded = DateTime::FromBinary(c.Binary);
        ASSERT_EQ(decoded.has_value(), c.Ticks.has_value());
        if (!decoded) {
            continue;
        }
        EXPECT_EQ(decoded->Ticks(), *c.Ticks);
        EXPECT_EQ(decoded->Kind(), c.Kind);
        // Accepted values must encode back to the same bits, kind included.
        EXPECT_EQ(decoded->ToBinary(), c.Binary);
    }
}

TEST(DateTimeTest, LocalBinaryHoldsUtcTicksWithTheTopBit) {
    ManualDeviceClock clock;
    clock.SetLocalUtcOffsetSeconds(2 * 3600);
    ScopedDeviceClock scoped(clock);
    const std::int64_t twoHours = 2 * DateTime::kTicksPerHour;

    // Two hours ahead of UTC, so ToBinary has to take off 72,000,000,000 ticks before storing.
    const DateTime local(638'396'640'000'000'000 + twoHours, DateTimeKind::Local);
    const std::int64_t binary = local.ToBinary();
    // Bit 63 marks local time and is also the sign bit, hence the negative number. The mask below
    // strips both kind bits and leaves the UTC ticks.
    EXPECT_LT(binary, 0);
    EXPECT_EQ(binary & 0x3FFF'FFFF'FFFF'FFFF, 638'396'640'000'000'000);
    const std::optional<DateTime> back = DateTime::FromBinary(binary);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Ticks(), local.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);

    // Ambiguous-daylight flag (both kind bits) still reads as local.
    const std::optional<DateTime> ambiguous = DateTime::FromBinary(binary | kUtcBit);
    ASSERT_TRUE(ambiguous.has_value());
    EXPECT_EQ(ambiguous->Ticks(), local.Ticks());

    // Local midnight of year 1 lies before UTC's year 1 here: the stored ticks wrap and unwrap.
    const DateTime earliest(0, DateTimeKind::Local);
    // In UTC this moment is -72,000,000,000 ticks, a negative number that the 62-bit field can
    // hold only in wrapped form.
    const std::optional<DateTime> wrapped = DateTime::FromBinary(earliest.ToBinary());
    ASSERT_TRUE(wrapped.has_value());
    EXPECT_EQ(wrapped->Ticks(), 0);

    // Decoding the last UTC tick as local with a positive offset runs past the end.
    clock.SetLocalUtcOffsetSeconds(0);
    // Encoded at offset zero so that the stored ticks are exactly kMaxTicks. Encoding at +1 hour
    // would take off the same hour that decoding adds, and the value would still fit.
    const std::int64_t lastLocal = DateTime(DateTime::kMaxTicks, DateTimeKind::Local).ToBinary();
    clock.SetLocalUtcOffsetSeconds(3600);
    EXPECT_FALSE(DateTime::FromBinary(lastLocal).has_value());
}

TEST(DateTimeTest, LocalTimeTextUsesTwelveHourClockAndHundredths) {
    struct TextCase {
        int Hour, Minute, Second, Millisecond;
        std::string Text;
    };
    // Hour 0 shows as 12 and hour 13 as 01, with no morning or afternoon mark. Hundredths are cut,
    // not rounded: 995 ms gives 99 and 9 ms gives 00.
    const TextCase cases[] = {
        {0, 5, 7, 250, "12:05:07.25"},  {9, 59, 0, 999, "09:59:00.99"},   {12, 30, 1, 9, "12:30:01.00"},
        {13, 0, 0, 100, "01:00:00.10"}, {23, 59, 59, 995, "11:59:59.99"},
    };
    for (const TextCase& c : cases) {
        const DateTime time = *DateTime::FromParts(2024, 6, 1, c.Hour, c.Minute, c.Second, c.Millisecond);
        EXPECT_EQ(time.ToLocalTimeText(), c.Text);
    }
}

TEST(DateTimeTest, IsoTextIsInUtc) {
    ManualDeviceClock clock;
    clock.SetLocalUtcOffsetSeconds(-5 * 3600);
    ScopedDeviceClock scoped(clock);
    const DateTime utc = *DateTime::FromParts(2024, 3, 5, 7, 8, 9, 500, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToIsoUtcText(), "2024-03-05T07:08:09Z");
    // The local value is five hours behind, 02:08:09, and must be converted back before printing.
    // The half second is dropped from the text.
    EXPECT_EQ(utc.ToLocalTime().ToIsoUtcText(), "2024-03-05T07:08:09Z");
    EXPECT_EQ(utc.ToLocalTime().Hour(), 2);
    EXPECT_EQ(DateTime(0, DateTimeKind::Utc).ToIsoUtcText(), "0001-01-01T00:00:00Z");
}

TEST(DateTimeTest, ArithmeticRoundsToMillisecondsAndSaturates) {
    const DateTime start = DateTime::FromUnixSeconds(1'704'067'200);
    EXPECT_DOUBLE_EQ(start.AddSeconds(1.5).SecondsSince(start), 1.5);
    EXPECT_DOUBLE_EQ(start.AddSeconds(-90.25).SecondsSince(start), -90.25);
    // AddSeconds rounds to the nearest millisecond: 0.4 ms becomes nothing, while 0.5 ms becomes a
    // full one. AddTicks, by contrast, keeps its 7 ticks exactly.
    EXPECT_EQ(start.AddSeconds(0.0004), start);
    EXPECT_EQ(start.AddSeconds(0.0005).TicksSince(start), DateTime::kTicksPerMillisecond);
    EXPECT_EQ(start.AddDays(1).Day(), 2);
    EXPECT_EQ(start.AddTicks(7).TicksSince(start), 7);
    // 1e30 seconds doesn't fit a 64-bit tick count, and converting such a double to an integer is
    // undefined in C++, so the limit must be applied before the conversion.
    EXPECT_EQ(start.AddSeconds(1e30).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ(start.AddSeconds(-1e30).Ticks(), DateTime::kMinTicks);
    // Adding this to a positive tick count would overflow a signed 64-bit sum, so the range has to
    // be checked without forming it.
    EXPECT_EQ(start.AddTicks(std::numeric_limits<std::int64_t>::max()).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ(start.AddTicks(std::numeric_limits<std::int64_t>::min()).Ticks(), DateTime::kMinTicks);
    EXPECT_EQ(start.AddSeconds(1).Kind(), DateTimeKind::Utc);

    // Ordering ignores the kind.
    EXPECT_EQ(start, start.WithKind(DateTimeKind::Local));
    EXPECT_LT(start, start.AddTicks(1));
}

} // namespace
} // namespace platform
