/*
 * Feeds response bodies to the HTTP time fallback's parser and compares exact ticks, so a wrong
 * fraction shows as clearly as a wrong second. A body that is not wholly a plain decimal number
 * within range must give no time at all.
 */
#include "services/CloudTimeFallback.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

// Returns an optional so that it can share a table column with std::nullopt. A tick is 100 ns, so
// a quarter of a second is 2'500'000 extra ticks.
std::optional<std::int64_t> UnixTicks(std::int64_t seconds, std::int64_t extraTicks = 0) {
    return DateTime::kUnixEpochTicks + seconds * DateTime::kTicksPerSecond + extraTicks;
}

// Surrounding whitespace is accepted, but counts towards the length: 54 spaces and 10 digits make
// 64 characters and pass, one more space fails. Digits beyond the seventh decimal are cut, not
// rounded, so .123456789 gives 1'234'567 ticks. The lower bound of the range is inclusive:
// 946684800 passes and one second less does not.
TEST(CloudTimeFallbackTest, OnlyPlainDecimalUnixSecondsInASaneRangeAreATime) {
    const std::string longest = std::string(54, ' ') + "1718000000";
    const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
        {"1718000000", UnixTicks(1'718'000'000)},
        {"1718000000.25", UnixTicks(1'718'000'000, 2'500'000)},
        {"1718000000.123456789", UnixTicks(1'718'000'000, 1'234'567)},
        {"1718000000\n", UnixTicks(1'718'000'000)},
        {" \t1718000000\r\n", UnixTicks(1'718'000'000)},
        {longest, UnixTicks(1'718'000'000)},
        {longest + " ", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"garbage", std::nullopt},
        {"<html>1718000000</html>", std::nullopt},
        {"1718000000abc", std::nullopt},
        {"17180 00000", std::nullopt},
        {"-1718000000", std::nullopt},
        {"+1718000000", std::nullopt},
        {"1718000000.", std::nullopt},
        {".5", std::nullopt},
        {"1718000000.2.5", std::nullopt},
        {"1.718e9", std::nullopt},
        {"0x6668A080", std::nullopt},
        {"123", std::nullopt},
        {"946684799", std::nullopt},
        {"946684800", UnixTicks(946'684'800)},
        {"7258118400", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [body, expected] : cases) {
        const std::optional<DateTime> parsed = CloudTimeFallback::ParseBody(body);
        // Asserted so that the dereference below is reached only when a value exists.
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << '"' << body << '"';
        if (expected) {
            EXPECT_EQ(parsed->Ticks(), *expected) << '"' << body << '"';
            EXPECT_EQ(parsed->Kind(), platform::DateTimeKind::Utc);
        }
    }
}

} // namespace
