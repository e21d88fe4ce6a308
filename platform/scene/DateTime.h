#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time as 100-ns ticks since 0001-01-01 00:00:00 (proleptic Gregorian), with a kind.
// Comparison looks at the ticks only, whatever the kinds. Conversions between Local and Utc use the
// current device clock's local offset (DeviceClock::Current()).
class DateTime {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
    static constexpr std::int64_t kMinTicks = 0;
    // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside [kMinTicks, kMaxTicks] are a programmer error (asserted) and are clamped.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    // Validating factories for data from outside.
    static std::optional<DateTime> FromTicks(std::int64_t ticks,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    // Values beyond the representable range are clamped to it.
    static DateTime FromUnixSeconds(std::int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds, DateTimeKind kind = DateTimeKind::Utc);

    // The 64-bit binary form: ticks in bits 0-61, the kind in bits 62-63. Local values store UTC ticks
    // (the local offset removed), as the common runtime form does.
    std::int64_t ToBinary() const;
    // Rejects ticks out of range; kind bits 3 (local, ambiguous daylight time) read as Local.
    static std::optional<DateTime> FromBinary(std::int64_t binary);

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    DateTime WithKind(DateTimeKind kind) const { return DateTime(m_ticks, kind); }

    // Unspecified is taken as UTC; Local is shifted by the device clock's offset.
    DateTime ToUniversalTime() const;
    // Unspecified is taken as UTC; the result is Local.
    DateTime ToLocalTime() const;
    // Seconds since 1970-01-01 UTC (floor), after ToUniversalTime().
    std::int64_t ToUnixSeconds() const;
    std::int64_t ToUnixMilliseconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // 0 = Sunday.
    int DayOfWeek() const;

    // Results saturate at the ends of the range.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;

    // (*this - earlier) in seconds, from the ticks alone.
    double SecondsSince(const DateTime& earlier) const;
    std::int64_t TicksSince(const DateTime& earlier) const { return m_ticks - earlier.m_ticks; }

    // "hh:mm:ss.ff" of this value's clock fields: 12-hour hours 01..12, hundredths truncated.
    std::string ToLocalTimeText() const;
    // "yyyy-MM-ddTHH:mm:ssZ" of ToUniversalTime(), for file names and logs.
    std::string ToIsoUtcText() const;

    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.m_ticks == b.m_ticks; }
    friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.m_ticks <=> b.m_ticks;
    }

private:
    std::int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

} // namespace platform
