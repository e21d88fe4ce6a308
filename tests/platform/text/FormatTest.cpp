/*
 * Pins down the text that Format, FormatValue and FormatTo produce from patterns with numbered
 * items, widths and number formats. Most of it is one table whose rows hold a pattern, the text it
 * gave and the text expected. The remaining tests cover patterns that cannot be used, which log an
 * error and come back as their own text, and output appended to a buffer of limited size or to a
 * string.
 */
#include "platform/text/Format.h"

#include "platform/scene/Log.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

enum class Currency { None = -1, Coins = 10, Gems = 11 };
PLATFORM_ENUM_MEMBERS(Currency, None, Coins, Gems);

// No names are registered, so Format prints the number 3.
enum class Unnamed { A = 3 };

struct Tile {
    int X = 0;
    int Y = 0;
    std::string ToString() const { return platform::Format("({0}, {1})", X, Y); }
    // Used when the item has a format: {0:00} passes 00 on to both parts and gives (03, -02).
    std::string ToString(std::string_view format) const {
        return "(" + platform::FormatValue(X, format) + ", " + platform::FormatValue(Y, format) + ")";
    }
};

// Has no ToString that takes a format, so the F2 in {0:F2} changes nothing.
struct Label {
    std::string ToString() const { return "label"; }
};

struct Case {
    std::string Pattern;
    std::string Actual;
    std::string Expected;
};

// Format runs while the table is being built, and its result is stored beside the pattern for the
// loop to compare.
template <class... Args>
Case Row(std::string_view pattern, std::string_view expected, const Args&... args) {
    return {std::string(pattern), platform::Format(pattern, args...), std::string(expected)};
}

// Alignment counts characters, not bytes: the three-byte, two-character word is padded to width 4
// with two spaces. Text longer than its width, such as Gems in 3, is kept whole.
TEST(FormatTest, PatternTable) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // A null C string prints as empty text.
    const char* nullText = nullptr;
    // F rounds the exact binary value: 2.675 is stored slightly below that, so F2 gives 2.67,
    // while the custom pattern 0.00 gives 2.68. Exact ties go away from zero, 0.125 to 0.13. In
    // custom patterns a value that rounds to zero loses its minus sign (-0.04 gives 0.0) and takes
    // the third section, as 0.01 does. Each trailing comma divides by 1000, so 0,, turns 1234567
    // into 1. X follows the argument's width: -1 gives 8 digits as int and 16 as int64_t.
    const std::vector<Case> cases = {
        // Plain arguments.
        Row("{0}", "5", 5),
        Row("{0} and {1}, {0}", "-42 and x, -42", -42, "x"),
        Row("no items", "no items"),
        Row("{0}|{1}|{2}", "text|view|", std::string("text"), std::string_view("view"), nullText),
        Row("{0}{1}", "x7", 'x', static_cast<std::uint8_t>(7)),
        Row("{0} {1}", "True False", true, false),
        Row("{0} {1}", "-9223372036854775808 18446744073709551615", std::numeric_limits<std::int64_t>::min(),
            std::numeric_limits<std::uint64_t>::max()),
        Row("{0}", "5200000000000000123", std::int64_t{5200000000000000123}),
        // Enums print member names; "D" and non-members print numbers.
        Row("{0} {1} {2}", "Gems None 5", Currency::Gems, Currency::None, static_cast<Currency>(5)),
        Row("{0:D} {0:G} {0:X}", "11 Gems 0000000B", Currency::Gems),
        Row("{0}", "Coins", platform::EnumText<Currency>(Currency::Coins)),
        Row("{0}", "3", Unnamed::A),
        // Floats with no format: shortest round-trip text, .NET's switch to exponents.
        Row("{0} {1} {2} {3}", "0.5 1 1E-05 0.0001", 0.5, 1.0, 1e-5, 1e-4),
        Row("{0} {1} {2}", "0.1 0.33333334 0.3333333333333333", 0.1f, 1.0f / 3, 1.0 / 3),
        Row("{0} {1} {2}", "1E+15 100000000000000 1.2345678901234568E+18", 1e15, 1e14, 1234567890123456789.0),
        Row("{0} {1} {2} {3}", "100 1E+07 16777216 -0", 100.0f, 1e7f, 16777216.0f, -0.0),
        Row("{0} {1} {2}", "NaN Infinity -Infinity", kNaN, kInfinity, -kInfinity),
        // Fixed point: the exact binary value, halves away from zero.
        Row("{0:f3} {0:F3} {1:F3}", "3.142 3.142 2.000", 3.14159, 2.0f),
        Row("{0:F2} {1:F0} {2:F0} {3:F0} {4:F0}", "0.13 3 -3 1 2", 0.125, 2.5, -2.5, 0.5, 1.5),
        Row("{0:F2} {1:F3}", "2.67 0.100", 2.675, 0.1f),
        Row("{0:f1} {1:F}", "7.0 1234.57", 7, 1234.567),
        Row("{2:f2}%", "12.50%", 0, 0, 12.5),
        Row("{0:N0} {1:N2} {2:N0}", "1,234,567 1,234.50 -1,235", 1234567, 1234.5, -1234.5),
        Row("{0:D5} {1:D}", "-00042 7", -42, 7),
        Row("{0:E} {1:e2} {2:G3} {3:G3}", "1.234568E+004 1.23e+004 1.23E+04 0.000123", 12345.678, 12345.678,
            12345, 0.00012345),
        Row("{0:P1} {1:P0}", "12.3 % -50 %", 0.1234, -0.5),
        Row("{0:R}", "0.1", 0.1),
        // Hexadecimal at the argument's own width.
        Row("{0:X2} {1:X2} {2:X2} {3:x}", "FF 0A 1000 ff", 255, 10, 4096, 255),
        Row("{0:X} {1:X} {2:X2}", "FFFFFFFF FFFFFFFFFFFFFFFF C8", -1, std::int64_t{-1},
            static_cast<std::uint8_t>(200)),
        Row("{1:X2}{2:X2}{3:X2}", "FF8000", 0, 255, 128, 0),
        // Custom patterns: digit placeholders, grouping, scaling, percent, sections, literals.
        Row("{1:00} {1:00} {2:00}", "07 07 123", 0, 7, 123),
        Row("{0:000} {1:000} {2:0}", "007 1234 2", 7, 1234, 1.5),
        Row("{0:#,##0} {1:#,##0} {2:#,##0} {3:#,##0}", "0 999 1,234,567 -1,234", 0, 999, 1234567, -1234),
        Row("{0:#,##0}", "5,200,000,000,000,000,000", std::int64_t{5200000000000000000}),
        Row("{0:#,##0} {1:#,##0}", "1,235 1,234,568", 1234.5f, 1234567.9f),
        Row("{0:0.0} {1:0.0} {2:0.0} {3:0.0} {4:0.0}", "0.1 0.3 -0.3 2.0 0.0", 0.05, 0.25, -0.25, 2, -0.04),
        Row("{3:0.00} {4:0.00}", "2.68 0.00", 0, 0, 0, 2.675, -0.001),
        Row("{0:00.00} {1:0.##} {2:#.##} {3:#}", "05.50 5 .5 ", 5.5, 5.0, 0.5, 0),
        Row("{0:0%} {1:0.0%}", "50% 12.5%", 0.5, 0.125),
        Row("{0:#,##0,} {1:0,,}", "1,235 1", 1234567, 1234567),
        Row("{0:0;(0);zero} {1:0;(0);zero} {2:0;(0);zero}", "5 (5) zero", 5, -5, 0),
        Row("{0:0.0;(0.0)} {1:0.0;(0.0);-}", "(1.5) -", -1.5, 0.01),
        Row("{0:0.00E+00} {1:0.0e0}", "1.23E+04 1.2e-3", 12345.0, 0.00123),
        Row("{0:'#'0} {1:\\#0} {2:0 pts}", "#5 #5 3 pts", 5, 5, 3),
        // Alignment pads to the width in characters.
        Row("[{0,5}] [{0,-5}] [{1,2}]", "[   42] [42   ] [abcd]", 42, "abcd"),
        Row("[{0,6:0.0}] [{1,4}]", "[   1.3] [  h\xC3\xA9]", 1.25, "h\xC3\xA9"),
        Row("[{0,-6}] [{1,3}]", "[True  ] [Gems]", true, Currency::Gems),
        // Escaped braces.
        Row("{{{0}}} }}{{", "{5} }{", 5),
        // Other argument types through ToString.
        Row("{0} {0:00}", "(3, -2) (03, -02)", Tile{3, -2}),
        Row("{0} {0:F2}", "label label", Label{}),
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Actual, c.Expected) << "pattern " << c.Pattern;
}

TEST(FormatTest, BadPatternsLogAnErrorAndYieldThePatternText) {
    struct Bad {
        std::string Pattern;
        std::string Actual;
    };
    // Has to exist before the table below, whose rows call Format and log while it is being built.
    platform::LogCapture log;
    // The mistake may lie in the braces, the index or the format: D and X refuse floating-point
    // values, and index 1 is out of range with one argument. Literal text comes back too, as in
    // the row that starts with a word.
    const std::vector<Bad> cases = {
        {"{0", platform::Format("{0", 1)},
        {"{1}", platform::Format("{1}", 1)},
        {"{a}", platform::Format("{a}", 1)},
        {"x } y", platform::Format("x } y", 1)},
        {"{0,}", platform::Format("{0,}", 1)},
        {"value {0:D2}", platform::Format("value {0:D2}", 1.5)},
        {"{0:X}", platform::Format("{0:X}", 2.5f)},
        {"{0:Q}", platform::Format("{0:Q}", 5)},
        {"{0:F999}", platform::Format("{0:F999}", 5.0)},
        {"{0:W}", platform::Format("{0:W}", Currency::Gems)},
    };
    for (const Bad& c : cases)
        EXPECT_EQ(c.Actual, c.Pattern);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), cases.size());
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Error, "bad format pattern \"{1}\": argument index out of range"));
}

TEST(FormatTest, FormatValueAppliesOneFormat) {
    EXPECT_EQ(platform::FormatValue(1234.5, "#,##0.00"), "1,234.50");
    EXPECT_EQ(platform::FormatValue(90.0f, "F3"), "90.000");
    EXPECT_EQ(platform::FormatValue(Currency::Coins), "Coins");
    EXPECT_EQ(platform::FormatValue(0.25f), "0.25");

    platform::LogCapture log;
    // There is no surrounding pattern here, so a bad format yields the format text itself.
    EXPECT_EQ(platform::FormatValue(1.5, "X4"), "X4");
    EXPECT_TRUE(log.ContainsPrefix("bad format \"X4\""));
}

TEST(FormatTest, FormatToAppendsIntoAFixedBuffer) {
    platform::TextBuffer buffer(24);
    buffer.Append("n=");
    platform::FormatTo(buffer, "{0:#,##0} {1}", 1234567, Currency::Gems);
    EXPECT_EQ(buffer.View(), "n=1,234,567 Gems");
    EXPECT_FALSE(buffer.Truncated());

    // 16 of the 24 characters are used; of the 20 to come only the space and seven digits fit, and
    // the rest is cut.
    platform::FormatTo(buffer, " {0} {1}", 123456789, 987654321);
    EXPECT_EQ(buffer.View(), "n=1,234,567 Gems 1234567");
    EXPECT_TRUE(buffer.Truncated());

    platform::LogCapture log;
    buffer.Clear();
    buffer.Append("a:");
    // Item 0 is valid but index 9 has no argument, so the 1 does not appear and the whole pattern
    // stands in its place.
    platform::FormatTo(buffer, "{0} {9}", 1);
    EXPECT_EQ(buffer.View(), "a:{0} {9}") << "a bad pattern replaces only its own output";

    std::string text = "b:";
    // The string overload also appends, keeping the text already there.
    platform::FormatTo(text, "{0:00}", 3);
    EXPECT_EQ(text, "b:03");
}

} // namespace
