/*
 * Converts between a single tick count and calendar dates, Unix time, a 64-bit binary form and
 * text. Calendar fields are not stored: the getters derive them from the ticks, by plain division
 * for the clock fields and through a day count relative to 1970 for the date. The constructor
 * clamps, so the other methods can rely on ticks being in range and not negative. Conversions
 * between local and UTC read the offset from the current DeviceClock at the time of the call.
 */
#include "platform/scene/DateTime.h"

#include "platform/scene/DeviceClock.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

constexpr std::int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
// Two to the 62nd, one past the largest value the tick field holds. Adding it wraps a small
// negative count into the 62 bits, and subtracting it undoes that.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000;
constexpr int kKindShift = 62;
constexpr std::uint64_t kLocalBit = 0x8000'0000'0000'0000ULL;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

struct CivilDate {
    int Year;
    int Month;
    int Day;
};

std::int64_t ClampTicks(std::int64_t ticks) {
    return std::clamp(ticks, DateTime::kMinTicks, DateTime::kMaxTicks);
}

// Civil-date arithmetic on days since 1970-01-01 (era-based, valid for the whole proleptic range).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end of the year. January and
    // February therefore belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // (153 * m + 2) / 5 gives the days before month m counted from March: 0 for March, 31 for
    // April, 61 for May. For 1970-01-01 the shifted year is 1969, dayOfYear is 306, dayOfEra is
    // 135080, and 4 * 146097 + 135080 - 719468 gives day 0.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year. The last term matters only
    // on day 146096, the last of an era: without it the result would be 400 instead of 399.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, day};
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

CivilDate DateOf(std::int64_t ticks) {
    return CivilFromDays(ticks / DateTime::kTicksPerDay - kUnixEpochDays);
}

std::int64_t LocalOffsetTicks() {
    // This is the offset the clock reports now, not the one in force on the date being converted.
    return DeviceClock::Current().LocalUtcOffsetSeconds() * DateTime::kTicksPerSecond;
}

// Fractional amounts are rounded to the nearest whole millisecond (halves away from zero). Anything
// beyond the whole range is clamped so the tick arithmetic stays in integers (doubles lose ticks).
std::int64_t RoundedMillisecondTicks(double milliseconds) {
    constexpr double kLimit = static_cast<double>(DateTime::kMaxTicks / DateTime::kTicksPerMillisecond);
    // NaN would pass through the clamp, and casting it to an integer is undefined. Infinities need
    // no test because the clamp bounds them.
    if (std::isnan(milliseconds)) {
        return 0;
    }
    const double rounded = std::clamp(std::round(milliseconds), -kLimit, kLimit);
    return static_cast<std::int64_t>(rounded) * DateTime::kTicksPerMillisecond;
}

} // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : m_ticks(ClampTicks(ticks)), m_kind(kind) {
    assert(ticks >= kMinTicks && ticks <= kMaxTicks && "DateTime ticks out of range");
}

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < kMinTicks || ticks > kMaxTicks) {
        return std::nullopt;
    }
    return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // The month test must come before DaysInMonth, which uses the month as a table index; the
    // short-circuit keeps a bad month away from it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return std::nullopt;
    }
    const std::int64_t days = DaysFromCivil(year, month, day) + kUnixEpochDays;
    const std::int64_t ticks = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                               second * kTicksPerSecond + millisecond * kTicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, DateTimeKind kind) {
    constexpr std::int64_t kMinSeconds = -kUnixEpochTicks / kTicksPerSecond;
    constexpr std::int64_t kMaxSeconds = (kMaxTicks - kUnixEpochTicks) / kTicksPerSecond;
    // Compared before multiplying, so extreme inputs cannot overflow.
    if (seconds <= kMinSeconds) {
        return DateTime(kMinTicks, kind);
    }
    if (seconds >= kMaxSeconds) {
        return DateTime(kMaxSeconds * kTicksPerSecond + kUnixEpochTicks, kind);
    }
    return DateTime(seconds * kTicksPerSecond + kUnixEpochTicks, kind);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds, DateTimeKind kind) {
    constexpr std::int64_t kMinMilliseconds = -kUnixEpochTicks / kTicksPerMillisecond;
    constexpr std::int64_t kMaxMilliseconds = (kMaxTicks - kUnixEpochTicks) / kTicksPerMillisecond;
    const std::int64_t clamped = std::clamp(milliseconds, kMinMilliseconds, kMaxMilliseconds);
    return DateTime(clamped * kTicksPerMillisecond + kUnixEpochTicks, kind);
}

std::int64_t DateTime::ToBinary() const {
    if (m_kind != DateTimeKind::Local) {
        const auto kindBits = static_cast<std::uint64_t>(m_kind) << kKindShift;
        return static_cast<std::int64_t>(kindBits | static_cast<std::uint64_t>(m_ticks));
    }
    std::int64_t utcTicks = m_ticks - LocalOffsetTicks();
    // Near year 1, removing a positive offset can go below zero. With an offset of two hours,
    // 01:00 on the first day becomes minus one hour and is stored as kTicksCeiling less one hour.
    // FromBinary recognises the top day of the field, subtracts the ceiling and adds the two hours
    // to get 01:00 back.
    if (utcTicks < 0) {
        utcTicks += kTicksCeiling;
    }
    return static_cast<std::int64_t>(kLocalBit | static_cast<std::uint64_t>(utcTicks));
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t binary) {
    const auto bits = static_cast<std::uint64_t>(binary);
    std::int64_t ticks = binary & kTicksMask;
    if ((bits & kLocalBit) == 0) {
        const auto kind = static_cast<DateTimeKind>(bits >> kKindShift);
        return FromTicks(ticks, kind);
    }
    // A local value just after year 1 in local time may have wrapped below zero when stored as UTC.
    if (ticks > kTicksCeiling - kTicksPerDay) {
        ticks -= kTicksCeiling;
    }
    // The stored instant is kept, so the clock time read back differs if the offset has changed
    // since writing. A sum outside the range gives nullopt.
    return FromTicks(ticks + LocalOffsetTicks(), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (m_kind != DateTimeKind::Local) {
        return DateTime(m_ticks, DateTimeKind::Utc);
    }
    // Clamped first, so a value near either end of the range does not trip the constructor's
    // assert.
    return DateTime(ClampTicks(m_ticks - LocalOffsetTicks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (m_kind == DateTimeKind::Local) {
        return *this;
    }
    return DateTime(ClampTicks(m_ticks + LocalOffsetTicks()), DateTimeKind::Local);
}

std::int64_t DateTime::ToUnixSeconds() const {
    // Ticks are never negative, so integer division floors.
    return ToUniversalTime().m_ticks / kTicksPerSecond - kUnixEpochTicks / kTicksPerSecond;
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    // Each side is divided before subtracting, which floors times before 1970: half a millisecond
    // earlier gives -1, where dividing the difference would truncate to 0.
    return ToUniversalTime().m_ticks / kTicksPerMillisecond - kUnixEpochTicks / kTicksPerMillisecond;
}

int DateTime::Year() const {
    return DateOf(m_ticks).Year;
}
int DateTime::Month() const {
    return DateOf(m_ticks).Month;
}
int DateTime::Day() const {
    return DateOf(m_ticks).Day;
}
int DateTime::Hour() const {
    return static_cast<int>(m_ticks / kTicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(m_ticks / kTicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(m_ticks / kTicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(m_ticks / kTicksPerMillisecond % 1000);
}
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const {
    return static_cast<int>((m_ticks / kTicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // m_ticks is never negative, so neither comparison can overflow.
    if (ticks > kMaxTicks - m_ticks) {
        return DateTime(kMaxTicks, m_kind);
    }
    if (ticks < 0 && m_ticks + ticks < kMinTicks) {
        return DateTime(kMinTicks, m_kind);
    }
    return DateTime(m_ticks + ticks, m_kind);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
    // Steps under half a millisecond vanish, so adding 0.4 repeatedly does not move the value.
    return AddTicks(RoundedMillisecondTicks(milliseconds));
}

DateTime DateTime::AddSeconds(double seconds) const {
    return AddMilliseconds(seconds * 1000.0);
}

DateTime DateTime::AddDays(double days) const {
    return AddMilliseconds(days * 86'400'000.0);
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    // Subtracted as integers first, because present-day tick counts exceed what a double holds
    // exactly.
    return static_cast<double>(m_ticks - earlier.m_ticks) / static_cast<double>(kTicksPerSecond);
}

std::string DateTime::ToLocalTimeText() const {
    const int hour12 = Hour() % 12 == 0 ? 12 : Hour() % 12;
    // For 0.129 s the remainder is 1,290,000 ticks, and dividing by 100,000 gives 12.
    const int hundredths = static_cast<int>(m_ticks % kTicksPerSecond / (kTicksPerSecond / 100));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", hour12, Minute(), Second(), hundredths);
    return text;
}

std::string DateTime::ToIsoUtcText() const {
    // Converted once, so the date and clock fields share a single offset reading.
    const DateTime utc = ToUniversalTime();
    const CivilDate date = DateOf(utc.m_ticks);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", date.Year, date.Month, date.Day,
                  utc.Hour(), utc.Minute(), utc.Second());
    return text;
}

} // namespace platform
