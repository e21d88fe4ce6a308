/*
 * Holds the streaming JSON writer to the output of the older route through a tree. StreamJsonText
 * turns a record straight into text, and Expected builds the JSON tree of the same value and dumps
 * it; the two strings must agree byte for byte, indented and on one line. The records here are
 * chosen for variety: nearly each field type, odd strings, extreme numbers and nesting past the
 * limit. No expected text is spelled out, so a change to the tree's format has to be matched by
 * the streaming writer.
 */
#include "platform/storage/JsonTextWriter.h"

#include "platform/scene/Log.h"
#include "platform/storage/JsonRecord.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

enum class WriterKind { None = -1, House = 2000, Farm = 3000 };
PLATFORM_ENUM_MEMBERS(WriterKind, None, House, Farm);

// Based on an 8-bit type that C++ streams would print as a character, so it checks that the value
// is written as a number.
enum class WriterSlot : std::uint8_t { None, User1 };

namespace {

struct Tile {
    int X = 0;
    int Y = 0;
    PLATFORM_JSON_RECORD(Tile, X, Y);
};

// Written through a JSON value of its own, as the game's dictionaries are.
struct Counts {
    // A vector of pairs keeps the order in which it was filled, unlike a map, so Farm can be
    // written before House.
    std::vector<std::pair<WriterKind, int>> Pairs;

    // Produces a JSON value and not text, so the streaming writer has to fit a finished tree into
    // its output at the right indentation.
    friend void PlatformJsonWrite(platform::Json& out, const Counts& counts) {
        platform::Json names = platform::Json::array();
        platform::Json values = platform::Json::array();
        for (const auto& [kind, count] : counts.Pairs) {
            names.push_back(platform::EnumToString(kind));
            values.push_back(count);
        }
        out = platform::Json::object();
        out["Kinds"] = std::move(names);
        out["Vals"] = std::move(values);
    }
    // These tests do not read Counts back, so this leaves the record untouched and reports
    // success.
    friend bool PlatformJsonRead(const platform::Json&, Counts&, platform::JsonReadContext&) { return true; }
};

struct Building {
    std::int64_t SpawnId = 0;
    platform::EnumText<WriterKind> Type = WriterKind::None;
    WriterKind Raw = WriterKind::None;
    Tile Position;
    float Rotation = 0;
    std::optional<Tile> Door;
    PLATFORM_JSON_RECORD(Building, SpawnId, Type, Raw, Position, Rotation, Door);
};

// Contains itself, which allows nesting of any depth. Each generation adds two levels to the text,
// one for the object and one for its Children list.
struct Nested {
    std::vector<Nested> Children;
    PLATFORM_JSON_RECORD(Nested, Children);
};

// Puts ready-made JSON values two levels down, inside an object and a list.
struct Holder {
    std::vector<platform::Json> Values;
    PLATFORM_JSON_RECORD(Holder, Values);
};

struct Everything {
    int Version = 11;
    std::int64_t Big = 0;
    std::uint64_t Seed = 0;
    std::int8_t Small = 0;
    WriterSlot Slot = WriterSlot::None;
    bool Paused = false;
    std::vector<float> Floats;
    std::vector<double> Doubles;
    std::vector<std::string> Texts;
    std::optional<int> Absent;
    std::optional<std::vector<int>> Present;
    // An empty optional as a list element is a different case from the empty field Absent, which
    // can be left out along with its key.
    std::vector<std::optional<int>> Holes;
    std::vector<Building> Buildings;
    std::vector<int> Empty;
    std::optional<Tile> EmptyRecordHolder;
    std::map<WriterKind, int> Cards;
    std::map<int, std::string> Numbered;
    std::map<std::string, Tile> Named;
    std::unordered_map<std::string, int> Unordered;
    platform::JsonLenientDictionary<double> Lenient;
    std::array<Tile, 2> Corners{};
    Counts Counted;
    platform::Json Extra;
    std::vector<std::vector<int>> Grid;
    PLATFORM_JSON_RECORD(Everything, Version, Big, Seed, Small, Slot, Paused, Floats, Doubles, Texts, Absent,
                         Present, Holes, Buildings, Empty, EmptyRecordHolder, Cards, Numbered, Named,
                         Unordered, Lenient, Corners, Counted, Extra, Grid);
};

// With both fields empty nothing is written between the braces, and with some left out the commas
// must still come out right.
struct Sparse {
    std::optional<int> A;
    std::optional<std::string> B;
    PLATFORM_JSON_RECORD(Sparse, A, B);
};

// Fills the record with values on which two writers could disagree. Absent stays empty, while
// EmptyRecordHolder holds a Tile of defaults.
Everything RichRecord() {
    Everything e;
    e.Big = std::numeric_limits<std::int64_t>::min();
    e.Seed = std::numeric_limits<std::uint64_t>::max();
    e.Small = -7;
    e.Slot = WriterSlot::User1;
    e.Paused = true;
    // The value 16777217 cannot be held by a float and is already rounded to 16777216 here. The
    // 1e-45f is the smallest subnormal.
    e.Floats = {0.0f,        -0.0f, 0.1f,  1.0f / 3.0f, 1e-45f,       3.4028235e38f,
                16777217.0f, 1e20f, -2.5f, 100.0f,      7.038531e-26f};
    e.Doubles = {0.1,         1.0,
                 1e100,       -1e-300,
                 5e-324,      123456789012345678.0,
                 3456789.125, std::numeric_limits<double>::max()};
    // Covers characters with a short escape, control characters without one, valid UTF-8, and two
    // broken sequences: a stray FF and a C3 that lacks its second byte at the end of the string.
    e.Texts = {"",         "plain",       "quote \" and \\ backslash", "tab\tnew\nline\r\f\b",
               "\x01\x1f", "caf\xC3\xA9", "bad \xFF utf8 \xC3",        "del \x7F"};
    e.Present = std::vector<int>{1, 2, 3};
    e.Holes = {1, std::nullopt, 3};
    // The second building has type 17, which has no name, and no door. The key 5 in Cards below is
    // likewise not a member.
    e.Buildings = {{5250000000000000000, WriterKind::House, WriterKind::Farm, {30, 41}, 0.5f, Tile{1, 2}},
                   {2, static_cast<WriterKind>(17), static_cast<WriterKind>(17), {-3, 0}, 1.25f, {}}};
    e.EmptyRecordHolder = Tile{};
    e.Cards = {{WriterKind::House, 12}, {WriterKind::Farm, -1}, {static_cast<WriterKind>(5), 4}};
    e.Numbered = {{-2, "minus"}, {10, "ten"}};
    e.Named = {{"a key", {1, 1}}, {"odd \"key\"\n", {2, 2}}};
    e.Unordered = {{"one", 1}, {"two", 2}, {"three", 3}};
    e.Lenient = {{"x", 0.25}, {"y", -3.0}};
    e.Corners = {Tile{1, 2}, Tile{3, 4}};
    e.Counted.Pairs = {{WriterKind::Farm, 3}, {WriterKind::House, 0}};
    e.Extra = platform::Json::parse(R"({"k": [1, {"n": null, "e": {}}, []], "s": "t\u0001", "f": 2.5})");
    e.Grid = {{}, {1}, {2, 3}};
    return e;
}

// The reference text: converts the value to a JSON tree first and dumps that.
std::string Expected(const auto& value, bool pretty) {
    return platform::DumpJson(platform::ToJson(value), pretty);
}

TEST(JsonTextWriterTest, WritesTheTextOfTheJsonTreeByteForByte) {
    const Everything rich = RichRecord();
    const Sparse none;
    const Sparse some{4, "b"};
    const std::vector<Tile> tiles = {{1, 2}};
    const std::vector<Tile> noTiles;
    // Lists, a string and a number also stand at the top level, where no record surrounds them.
    for (const bool pretty : {true, false}) {
        SCOPED_TRACE(pretty ? "pretty" : "one line");
        EXPECT_EQ(platform::StreamJsonText(rich, pretty), Expected(rich, pretty));
        EXPECT_EQ(platform::StreamJsonText(none, pretty), Expected(none, pretty));
        EXPECT_EQ(platform::StreamJsonText(some, pretty), Expected(some, pretty));
        EXPECT_EQ(platform::StreamJsonText(tiles, pretty), Expected(tiles, pretty));
        EXPECT_EQ(platform::StreamJsonText(noTiles, pretty), Expected(noTiles, pretty));
        EXPECT_EQ(platform::StreamJsonText(std::string("a\"b"), pretty),
                  Expected(std::string("a\"b"), pretty));
        EXPECT_EQ(platform::StreamJsonText(0.1f, pretty), Expected(0.1f, pretty));
    }
}

TEST(JsonTextWriterTest, NonFiniteNumbersAreWrittenAsTheTreeWritesThemWithTheSameWarnings) {
    struct Case {
        float Float;
        double Double;
    };
    const std::vector<Case> cases = {
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()},
        {std::numeric_limits<float>::infinity(), -std::numeric_limits<double>::infinity()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        Everything record;
        record.Floats = {c.Float};
        record.Doubles = {c.Double};
        std::string streamed;
        {
            platform::LogCapture log;
            streamed = platform::StreamJsonText(record);
            // Two warnings, one for the float and one for the double. The inner block ends this
            // capture before the tree writes the same record, so the tree's own warnings are not
            // counted.
            EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u);
        }
        platform::LogCapture log;
        EXPECT_EQ(streamed, Expected(record, true));
    }
}

TEST(JsonTextWriterTest, PartsNestedTooDeepAreWrittenAsNullAsTheTreeWritesThem) {
    Nested deep;
    Nested* level = &deep;
    // Adds kMaxJsonDepth + 5 generations of two levels each, well past the limit. The pointer
    // stays valid because each Children list receives a single element and is not grown again.
    for (int i = 0; i < platform::kMaxJsonDepth + 5; ++i)
        level = &level->Children.emplace_back();
    platform::Json deepJson = 1;
    // Ends at exactly kMaxJsonDepth arrays around the 1, which is still allowed when the value
    // stands alone. Inside Holder it starts two levels down and exceeds the limit, so depth has to
    // be counted from the root of the text, not from the embedded value.
    for (int i = 0; i < platform::kMaxJsonDepth; ++i)
        deepJson = platform::Json::array({deepJson});
    const Holder holder{{deepJson}};
    for (const bool pretty : {true, false}) {
        std::string streamed;
        std::string expected;
        {
            platform::LogCapture log;
            streamed = platform::StreamJsonText(deep, pretty);
            // One error for the whole text, however much of it was cut off.
            EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
        }
        {
            platform::LogCapture log;
            expected = Expected(deep, pretty);
        }
        EXPECT_EQ(streamed, expected);
        platform::LogCapture log;
        EXPECT_EQ(platform::StreamJsonText(holder, pretty), Expected(holder, pretty));
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u) << "once by each writer";
    }
}

} // namespace
