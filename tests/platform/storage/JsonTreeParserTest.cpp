/*
 * Compares a fast JSON parser with the nlohmann library. JsonTreeParser either builds a tree or
 * returns nothing, and nothing means that the text is left to the library, whether it is invalid
 * or merely unusual. For text it accepts, its tree must match the library's in number kinds, float
 * bits and key order, which SameTree checks. ParseJson shows the combined result for the rest: a
 * tree for valid text and a reason for invalid text. Random trees then widen the comparison beyond
 * the fixed examples.
 */
#include "platform/storage/JsonTreeParser.h"

#include "platform/storage/JsonText.h"

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using platform::Json;

// Calls the parser on its own, without the library behind it, so an empty result shows that it
// declined the text.
std::optional<Json> Fast(std::string_view text) {
    return platform::detail::JsonTreeParser(platform::kMaxJsonDepth).Parse(text);
}

// Equal down to the kind of every number, the bits of every float and the order of every key, which the
// library's own == does not check (it finds 1 and 1u and 1.0 equal).
::testing::AssertionResult SameTree(const Json& a, const Json& b, const std::string& path = "$") {
    // The type tells signed, unsigned and floating-point numbers apart, so 1 and 1.0 already
    // differ here.
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << path << ": " << a.type_name() << " vs " << b.type_name();
    if (a.is_number_float()) {
        // Bits also separate -0.0 from 0.0, which == treats as equal.
        if (std::bit_cast<std::uint64_t>(a.get<double>()) != std::bit_cast<std::uint64_t>(b.get<double>()))
            return ::testing::AssertionFailure() << path << ": " << a.dump() << " vs " << b.dump();
        return ::testing::AssertionSuccess();
    }
    if (a.is_object()) {
        // Has to come before the loop, which tests only the first iterator for its end and would
        // run past the second object if that were shorter.
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << path << ": object sizes differ";
        // Walks both objects in step, so the same keys in another order count as a difference. The
        // path grows with each level, giving for example $.a[1] for the second element under a.
        for (auto x = a.items().begin(), y = b.items().begin(); x != a.items().end(); ++x, ++y) {
            if (x.key() != y.key())
                return ::testing::AssertionFailure() << path << ": key " << x.key() << " vs " << y.key();
            if (auto same = SameTree(x.value(), y.value(), path + "." + x.key()); !same)
                return same;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << path << ": array sizes differ";
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (auto same = SameTree(a[i], b[i], path + "[" + std::to_string(i) + "]"); !same)
                return same;
        }
        return ::testing::AssertionSuccess();
    }
    // What remains is null, booleans, strings and integers whose types are already known to agree,
    // so plain comparison is exact.
    if (a != b)
        return ::testing::AssertionFailure() << path << ": " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

TEST(JsonTreeParserTest, BuildsTheLibrarysTreeForTheTextTheGameWrites) {
    // Includes pairs that are easily mixed up, such as -0, an integer, and -0.0, a float, along
    // with the extremes of both 64-bit integer types and the smallest and largest doubles.
    const char* const texts[] = {
        "{}",
        " [ ] ",
        "{\"a\": 1, \"b\": -1, \"c\": 0, \"d\": -0, \"e\": 1.5, \"f\": -0.0, \"g\": 1e+20, \"h\": 2E-3}",
        "[18446744073709551615, -9223372036854775808, 9223372036854775807, 0.1, 3.4028234663852886e+38]",
        "[4.9e-324, 1.7976931348623157e308, 123456789012345678.0]",
        "{\"text\": \"plain \\\" \\\\ \\/ \\b \\f \\n \\r \\t end\", \"empty\": \"\", \"del\": \"\x7F\"}",
        "[true, false, null, [null, [true]], {\"x\": {\"y\": {}}}]",
        "\t\r\n{\n    \"Map\": {\n        \"Roads\": [\n            {\"SpawnId\": 7, \"Tile\": {\"x\": 30, "
        "\"y\": "
        "41}}\n        ]\n    }\n}\n",
    };
    for (const char* text : texts) {
        const std::optional<Json> fast = Fast(text);
        ASSERT_TRUE(fast.has_value()) << text;
        EXPECT_TRUE(SameTree(*fast, Json::parse(text))) << text;
    }
}

// What it leaves to the library, which then gives its own tree or its own reason, as before.
TEST(JsonTreeParserTest, LeavesEverythingElseToTheLibrary) {
    struct Case {
        const char* Text;
        bool Valid;
    };
    const Case cases[] = {
        {"[\"\\u00e9\"]", true},
        {"[\"caf\xC3\xA9\"]", true},
        {"{\"a\": 1, \"a\": 2, \"b\": 3}", true},
        {"[18446744073709551616, -9223372036854775809]", true},
        {"[1e999]", false},
        {"", false},
        {"[1,]", false},
        {"{\"a\" 1}", false},
        {"[01]", false},
        {"[1.]", false},
        {"[-]", false},
        {"[+1]", false},
        {"[tru]", false},
        {"[\"tab\there\"]", false},
        {"[\"\\x\"]", false},
        {"[\"open]", false},
        {"{} {}", false},
        {"[\"\xFF\"]", false},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Fast(c.Text).has_value()) << c.Text;
        std::string reason;
        const std::optional<Json> parsed = platform::ParseJson(c.Text, &reason);
        ASSERT_EQ(parsed.has_value(), c.Valid) << c.Text << ": " << reason;
        // Valid text must give the library's own tree even though the fast parser stepped aside.
        if (c.Valid)
            EXPECT_TRUE(SameTree(*parsed, Json::parse(c.Text))) << c.Text;
        else
            EXPECT_FALSE(reason.empty()) << c.Text;
    }
}

TEST(JsonTreeParserTest, LeavesTextNestedTooDeepToTheLibrary) {
    const auto nested = [](int depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    // A limit of 3 allows three levels and refuses the fourth. In the mixed text below, objects
    // and arrays count alike: { [ { [ makes four.
    EXPECT_TRUE(platform::detail::JsonTreeParser(3).Parse(nested(3)).has_value());
    EXPECT_FALSE(platform::detail::JsonTreeParser(3).Parse(nested(4)).has_value());
    EXPECT_FALSE(platform::detail::JsonTreeParser(3).Parse("{\"a\": [{\"b\": [1]}]}").has_value());
}

// Builds a random tree. Kinds 6 and 7 are the containers, and below depth 4 the range ends at 5,
// so the recursion stops at plain values.
Json RandomValue(std::mt19937& random, int depth) {
    const int kind = std::uniform_int_distribution<int>(0, depth > 4 ? 5 : 7)(random);
    switch (kind) {
    case 0:
        return nullptr;
    case 1:
        return std::bernoulli_distribution(0.5)(random);
    case 2:
        return std::uniform_int_distribution<std::int64_t>(INT64_MIN, INT64_MAX)(random);
    case 3:
        return std::uniform_int_distribution<std::uint64_t>(0, UINT64_MAX)(random);
    case 4: {
        // Drawing the exponent evenly spreads the values over all magnitudes; drawing the number
        // itself would give almost nothing but huge ones.
        const double magnitude =
            std::pow(10.0, std::uniform_real_distribution<double>(-300.0, 300.0)(random));
        return std::bernoulli_distribution(0.5)(random) ? magnitude : -magnitude;
    }
    case 5: {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 24)(random);
        // Stays within ASCII, since random bytes above 127 would be invalid UTF-8 and make dump
        // throw.
        for (int i = 0; i < length; ++i)
            text.push_back(static_cast<char>(std::uniform_int_distribution<int>(1, 127)(random)));
        return text;
    }
    case 6: {
        Json array = Json::array();
        const int count = std::uniform_int_distribution<int>(0, 6)(random);
        for (int i = 0; i < count; ++i)
            array.push_back(RandomValue(random, depth + 1));
        return array;
    }
    default: {
        Json object = Json::object();
        const int count = std::uniform_int_distribution<int>(0, 6)(random);
        // A key drawn twice overwrites its earlier value, so the text has no repeated keys, which
        // the fast parser would decline.
        for (int i = 0; i < count; ++i)
            object["k" + std::to_string(std::uniform_int_distribution<int>(0, 99)(random))] =
                RandomValue(random, depth + 1);
        return object;
    }
    }
}

// Control characters come out as \u escapes, which are left to the library; the rest must match it.
TEST(JsonTreeParserTest, MatchesTheLibraryOnRandomTrees) {
    // A fixed seed makes the generator repeat its sequence, so a failure can be reproduced.
    std::mt19937 random(20261219);
    int handled = 0;
    for (int round = 0; round < 400; ++round) {
        const Json value = RandomValue(random, 0);
        // Indent -1 writes everything on one line and 4 spreads it out, so the whitespace handling
        // is covered too.
        for (const int indent : {-1, 4}) {
            const std::string text = value.dump(indent);
            const std::optional<Json> fast = Fast(text);
            if (!fast) {
                EXPECT_NE(text.find("\\u"), std::string::npos) << text;
                continue;
            }
            ++handled;
            EXPECT_TRUE(SameTree(*fast, Json::parse(text))) << text;
        }
    }
    // Up to 800 texts are tried, two in each round. This makes sure that enough of them really
    // went through the comparison and were not skipped.
    EXPECT_GT(handled, 200);
}

} // namespace
