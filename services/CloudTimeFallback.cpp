/*
 * Reads the body of the HTTP fallback as a Unix time in seconds with an optional decimal fraction,
 * and yields nothing for other text, so an error page is not taken for a time.
 */
#include "services/CloudTimeFallback.h"

#include <cstdint>

namespace {

// 2000-01-01 and 2200-01-01 00:00:00 UTC.
constexpr std::int64_t kEarliestSeconds = 946'684'800;
constexpr std::int64_t kLatestSeconds = 7'258'118'400;
// More digits than this cannot be in range, and the sum below cannot overflow.
constexpr std::size_t kMaxWholeDigits = 10;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<platform::DateTime> CloudTimeFallback::ParseBody(std::string_view body) {
    if (body.size() > kMaxBodyBytes) {
        return std::nullopt;
    }
    const std::string_view text = Trim(body);
    const size_t point = text.find('.');
    // Without a point, substr takes the whole text. "1700000000.25" splits into 1700000000 and 25,
    // while ".5" and "1700000000." are refused; a second point or a sign fails the digit test.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() || whole.size() > kMaxWholeDigits ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    std::int64_t seconds = 0;
    for (const char c : whole) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        seconds = seconds * 10 + (c - '0');
    }
    std::int64_t fractionTicks = 0;
    std::int64_t scale = platform::DateTime::kTicksPerSecond;
    for (const char c : fraction) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        // For "25" this adds two tenths and five hundredths of kTicksPerSecond. Once scale reaches
        // 0, further digits are still checked but add nothing.
        scale /= 10;
        fractionTicks += (c - '0') * scale;
    }
    // The lower bound is included, the upper one is not.
    if (seconds < kEarliestSeconds || seconds >= kLatestSeconds) {
        return std::nullopt;
    }
    return platform::DateTime(platform::DateTime::kUnixEpochTicks +
                                  seconds * platform::DateTime::kTicksPerSecond + fractionTicks,
                              platform::DateTimeKind::Utc);
}
