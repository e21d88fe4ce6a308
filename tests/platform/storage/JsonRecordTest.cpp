/*
 * Checks the conversion between C++ records and JSON text in both directions. Small structs list
 * their fields in a macro; ToJsonText then writes such a struct, and FromJsonText gives back
 * either a whole record or nothing plus a reason that names the path of the bad value.
 * FromJsonRepairing meets the same damage but keeps the rest of the record and logs what was lost.
 * Where a test checks warnings or errors, a LogCapture is created before the call that may log and
 * asked afterwards. Other tests cover the limits on nesting and number ranges, and types that
 * bring their own conversion.
 */
#include "platform/storage/JsonRecord.h"

#include "platform/scene/Log.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// The values are neither consecutive nor zero-based, so a member's number cannot be confused with
// its position in the list: House is written as 2000 where numbers are used, not as 1.
enum class Kind { None = -1, House = 2000, Farm = 3000 };
PLATFORM_ENUM_MEMBERS(Kind, None, House, Farm);

// Has no member list, unlike Kind, so it goes into the text as a number: User2 becomes 2.
enum class Slot { None, User1, User2 };

namespace {

struct Point {
    int X = 0;
    int Y = 0;
    PLATFORM_JSON_RECORD(Point, X, Y);
};

// Holds the same enum in two forms. EnumText writes the member's name, while the plain Kind field
// writes its number, so Kind::Farm in Raw appears as 3000.
struct Entity {
    platform::EnumText<Kind> Type = Kind::None;
    Kind Raw = Kind::None;
    Point Position;
    float Rotation = 0;
    PLATFORM_JSON_RECORD(Entity, Type, Raw, Position, Rotation);
};

// Gathers the field types a record has to support in one struct. Several defaults differ from zero
// (11, "unnamed", {7, 8}), so a test can tell a field that kept its default from one that was
// merely zeroed. Changing a default here changes what the reading and repairing tests expect.
struct Save {
    int Version = 11;
    std::int64_t SaveTime = 0;
    std::uint64_t Seed = 0;
    double Age = 0;
    float Ratio = 0;
    float Third = 0;
    std::string Name = "unnamed";
    bool Paused = false;
    Slot LoadSlot = Slot::None;
    Point Origin{7, 8};
    std::vector<Entity> Entities;
    // An optional list has three states to preserve: absent, present but empty, and filled.
    // MakeSave leaves History absent and sets Visits to an empty list to cover the first two.
    std::optional<std::vector<int>> History;
    std::optional<std::vector<int>> Visits;
    std::optional<Point> Extra;
    // The enum keys become JSON object keys by name, as in "House": 3, although the same enum as a
    // plain field is written as a number.
    std::map<Kind, int> Cards;
    std::array<int, 3> Slots{};
    PLATFORM_JSON_RECORD(Save, Version, SaveTime, Seed, Age, Ratio, Third, Name, Paused, LoadSlot, Origin,
                         Entities, History, Visits, Extra, Cards, Slots);
};

// Declared after the type, as for records that cannot be edited.
struct Outside {
    int Level = 1;
    std::string Label;
};
PLATFORM_JSON_RECORD_NON_INTRUSIVE(Outside, Level, Label);

// Fills a Save with values that are easy to damage on the way through text. History and Extra stay
// unset on purpose, because the round trip test checks that their keys do not appear.
Save MakeSave() {
    Save save;
    // Lies above 2^53, where a double can no longer hold each integer, so a detour through double
    // would change the last digits.
    save.SaveTime = 5200000000000000123;
    // The largest unsigned 64-bit value does not fit a signed one, so this fails if unsigned
    // fields are handled as signed.
    save.Seed = std::numeric_limits<std::uint64_t>::max();
    save.Age = 1.0 / 3;
    save.Ratio = 0.1f;
    save.Third = 1.0f / 3;
    save.Name = "Town \xC3\xA9";
    save.Paused = true;
    save.LoadSlot = Slot::User2;
    save.Origin = {-3, 4};
    // The second entity has type 42, which no Kind member has. With no name to write, its Type
    // must fall back to the bare number, and it must survive being read again.
    save.Entities = {{Kind::House, Kind::Farm, {1, 2}, 90.5f}, {static_cast<Kind>(42), Kind::House, {}, 0}};
    save.Visits = std::vector<int>{};
    save.Cards = {{Kind::House, 3}, {Kind::Farm, 1}};
    save.Slots = {1, 2, 3};
    return save;
}

TEST(JsonRecordTest, NestedRecordRoundTrip) {
    const Save original = MakeSave();
    const std::string text = platform::ToJsonText(original);

    // Fields in declaration order; absent optionals are not written; text enums by name.
    std::size_t last = 0;
    // The position found for each key must lie behind the one before it, which proves the order.
    // Searching for the first occurrence is enough because none of these names is also a field of
    // Entity or Point. Starting from 0 works too, as the opening brace already pushes the first
    // key past it.
    for (const char* key : {"\"Version\"", "\"SaveTime\"", "\"Seed\"", "\"Age\"", "\"Ratio\"", "\"Third\"",
                            "\"Name\"", "\"Paused\"", "\"LoadSlot\"", "\"Origin\"", "\"Entities\"",
                            "\"Visits\"", "\"Cards\"", "\"Slots\""}) {
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_EQ(text.find("\"History\""), std::string::npos);
    EXPECT_EQ(text.find("\"Extra\""), std::string::npos);
    // The comma after 0.1 matters: it shows that the digits end there. A float widened to double
    // before printing would give 0.10000000149011612 instead.
    for (const char* fragment : {"\"SaveTime\": 5200000000000000123", "\"Seed\": 18446744073709551615",
                                 "\"Ratio\": 0.1,", "\"LoadSlot\": 2", "\"Type\": \"House\"", "\"Raw\": 3000",
                                 "\"Type\": 42", "\"Visits\": []", "\"House\": 3"})
        EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;

    std::string reason;
    const std::optional<Save> back = platform::FromJsonText<Save>(text, &reason);
    ASSERT_TRUE(back.has_value()) << reason;
    EXPECT_EQ(back->Version, 11);
    EXPECT_EQ(back->SaveTime, original.SaveTime);
    EXPECT_EQ(back->Seed, original.Seed);
    // Comparing bits demands the exact value that was written, with no tolerance for a last digit
    // lost in the text.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back->Age), std::bit_cast<std::uint64_t>(original.Age));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->Ratio), std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->Third), std::bit_cast<std::uint32_t>(1.0f / 3));
    EXPECT_EQ(back->Name, original.Name);
    EXPECT_TRUE(back->Paused);
    EXPECT_EQ(back->LoadSlot, Slot::User2);
    EXPECT_EQ(back->Origin.X, -3);
    EXPECT_EQ(back->Origin.Y, 4);
    ASSERT_EQ(back->Entities.size(), 2u);
    EXPECT_EQ(back->Entities[0].Type, Kind::House);
    EXPECT_EQ(back->Entities[0].Raw, Kind::Farm);
    EXPECT_EQ(back->Entities[0].Position.Y, 2);
    EXPECT_EQ(back->Entities[0].Rotation, 90.5f);
    EXPECT_EQ(back->Entities[1].Type, static_cast<Kind>(42)) << "a non-member is stored as its number";
    EXPECT_FALSE(back->History.has_value()) << "absent list";
    ASSERT_TRUE(back->Visits.has_value()) << "empty list";
    EXPECT_TRUE(back->Visits->empty());
    EXPECT_FALSE(back->Extra.has_value());
    EXPECT_EQ(back->Cards, original.Cards);
    EXPECT_EQ(back->Slots, original.Slots);
    // Writing the read record again must give identical text, which also covers values not
    // compared above, such as Raw of the second entity.
    EXPECT_EQ(platform::ToJsonText(*back), text);
}

TEST(JsonRecordTest, PrettyPrintsWithFourSpaces) {
    EXPECT_EQ(platform::ToJsonText(Point{1, -2}), "{\n    \"X\": 1,\n    \"Y\": -2\n}");
    // Passing false selects the one-line form with no spaces at all; leaving the argument out
    // gives the indented form.
    EXPECT_EQ(platform::ToJsonText(Point{1, -2}, false), "{\"X\":1,\"Y\":-2}");
    EXPECT_EQ(platform::ToJsonText(Outside{3, "a"}), "{\n    \"Level\": 3,\n    \"Label\": \"a\"\n}");
}

TEST(JsonRecordTest, ReadingKeepsDefaultsAndIgnoresUnknownKeys) {
    // Byte-order mark, keys out of order, unknown keys, a null, and the nested record left out.
    const std::string text = "\xEF\xBB\xBF{\"Name\": \"x\", \"Future\": {\"a\": [1, 2]}, \"Version\": 10,"
                             " \"Entities\": [{\"Position\": {\"Y\": 5}, \"Extra\": true}], \"Age\": null}";
    std::string reason;
    const std::optional<Save> save = platform::FromJsonText<Save>(text, &reason);
    ASSERT_TRUE(save.has_value()) << reason;
    EXPECT_EQ(save->Name, "x");
    EXPECT_EQ(save->Version, 10);
    // A null counts as a value that was not given: Age stays at its default of 0 and the read
    // still succeeds.
    EXPECT_EQ(save->Age, 0);
    EXPECT_EQ(save->Origin.X, 7) << "missing nested record keeps its defaults";
    EXPECT_EQ(save->Origin.Y, 8);
    ASSERT_EQ(save->Entities.size(), 1u);
    EXPECT_EQ(save->Entities[0].Type, Kind::None);
    // Defaults hold inside a partly given record as well. The text sets only Y of this Position,
    // so X stays 0 while Y becomes 5.
    EXPECT_EQ(save->Entities[0].Position.X, 0);
    EXPECT_EQ(save->Entities[0].Position.Y, 5);
    EXPECT_FALSE(save->History.has_value());

    Outside outside;
    outside.Label = "kept";
    // Level is replaced, but Label has no key in the text and so keeps "kept" rather than going
    // back to an empty string. Old values therefore survive when a used record is read into again.
    ASSERT_TRUE(platform::ReadJson(*platform::ParseJson("{\"Level\": 4}"), outside));
    EXPECT_EQ(outside.Level, 4);
    EXPECT_EQ(outside.Label, "kept") << "ReadJson fills an existing record";
}

TEST(JsonRecordTest, EnumsReadFromNamesOrNumbers) {
    // Captures the log for both reads below, so the order matters: the count of zero warnings has
    // to be checked before the read of "Castle", which adds one.
    platform::LogCapture log;
    const auto entity =
        platform::FromJsonText<Entity>("{\"Type\": 3000, \"Raw\": \"House\", \"Position\": {\"X\": 2.0}}");
    ASSERT_TRUE(entity.has_value());
    // Either form is accepted whatever the field's own way of writing: the EnumText field takes
    // the number 3000 and the plain field takes the name "House".
    EXPECT_EQ(entity->Type, Kind::Farm);
    EXPECT_EQ(entity->Raw, Kind::House);
    EXPECT_EQ(entity->Position.X, 2) << "an integral float reads as an integer";
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);

    const auto unknown = platform::FromJsonText<Entity>("{\"Type\": \"Castle\", \"Raw\": \"Farm\"}");
    ASSERT_TRUE(unknown.has_value()) << "an unknown name is not a failure";
    EXPECT_EQ(unknown->Type, Kind::None);
    EXPECT_EQ(unknown->Raw, Kind::Farm);
    // The message gives the enum, the unknown name and the path of the field, which is the only
    // trace left of the lost value, since the read itself succeeds with None.
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "unknown Kind name \"Castle\" (at Type)"));
}

// `prefix`, then `depth` arrays around a 1, then `suffix`.
std::string Nested(int depth, std::string_view prefix = "", std::string_view suffix = "") {
    // Nested(2) gives [[1]], so the depth counts arrays alone. An object opened in the prefix adds
    // one more level on top.
    const auto count = static_cast<std::size_t>(depth);
    return std::string(prefix) + std::string(count, '[') + "1" + std::string(count, ']') +
           std::string(suffix);
}

// Strict reading is all or nothing: one bad value anywhere gives no record at all, and the reason
// leads to it with a path such as Entities[1].Position.X, where list positions count from zero.
TEST(JsonRecordTest, TryParseRejectsWhatIsNoRecord) {
    struct Case {
        std::string Text;
        std::string ReasonPart;
    };
    // The numbers sit just past their limits. An int ends at 2147483647 and -2147483648, a signed
    // 64-bit integer at 9223372036854775807, and a float near 3.4028235e38. The value 1e400
    // exceeds even a double, so it is refused while parsing, before any field is known. In the
    // last case the object takes level 1 and 8 bytes come before the first bracket, so level 257
    // is the 256th bracket, at byte 8 + 255 = 263.
    const Case cases[] = {
        {"[]", "not a JSON object"},
        {"3", "not a JSON object"},
        {"null", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {"", "empty text"},
        {"  \n", "empty text"},
        {"{", "parse error"},
        {"{\"Version\": 11} trailing", "parse error"},
        {"{\"Version\": \"eleven\"}", "Version: expected an integer, got a string"},
        {"{\"Version\": 3000000000}", "Version: integer 3000000000 out of range"},
        {"{\"Version\": 1.5}", "Version: expected an integer"},
        {"{\"Origin\": 5}", "Origin: expected an object, got a number"},
        {"{\"Entities\": [{}, {\"Position\": {\"X\": true}}]}",
         "Entities[1].Position.X: expected an integer"},
        {"{\"Paused\": 1}", "Paused: expected true or false"},
        {"{\"Name\": 5}", "Name: expected a string"},
        {"{\"History\": {}}", "History: expected an array"},
        {"{\"Cards\": {\"House\": \"x\"}}", "Cards.House: expected an integer"},
        {"{\"Version\": -2147483649}", "Version: integer -2147483649 out of range"},
        {"{\"Version\": 1e308}", "Version: integer 1e+308 out of range"},
        {"{\"SaveTime\": 9223372036854775808}", "SaveTime: integer 9223372036854775808 out of range"},
        {"{\"SaveTime\": 9.3e18}", "SaveTime: integer 9.3e+18 out of range"},
        {"{\"Ratio\": 3.5e38}", "Ratio: number 3.5e+38 beyond the range of a float"},
        {"{\"Entities\": [{\"Rotation\": -1e39}]}", "Entities[0].Rotation: number -1e+39 beyond the range"},
        {"{\"Age\": 1e400}", "number overflow"},
        {Nested(257, "{\"Age\": ", "}"), "nested deeper than 256 levels at byte 263"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason left over from the previous case cannot
        // satisfy the check.
        std::string reason;
        EXPECT_FALSE(platform::FromJsonText<Save>(c.Text, &reason).has_value()) << c.Text;
        EXPECT_NE(reason.find(c.ReasonPart), std::string::npos) << c.Text << " -> " << reason;
    }
    // An array is valid JSON yet refused here, as the top level must be an object. A leading
    // byte-order mark is skipped.
    EXPECT_FALSE(platform::ParseJsonObject("[1]").has_value());
    EXPECT_TRUE(platform::ParseJsonObject("\xEF\xBB\xBF{}").has_value());
}

// The same damage, read for a player's data: each bad value costs only itself, with one line naming it.
TEST(JsonRecordTest, RepairingKeepsEverythingButTheBadValueAndNamesIt) {
    // Check is a plain function pointer, so the lambdas below cannot capture anything and see
    // nothing but the record they are given.
    struct Case {
        std::string Text;
        std::string Line;
        void (*Check)(const Save&);
    };
    // What replaces a bad value depends on where it stands. A field goes back to its default, a
    // list element that should be a record is dropped, and so is a map entry. A bad number in a
    // list or fixed array becomes 0 instead, so that its neighbours keep their positions: [1, "2",
    // 3] reads as 1, 0, 3.
    const Case cases[] = {
        {R"({"Version": "eleven", "Name": "town"})",
         "saved Version: expected an integer, got a string: using the default",
         [](const Save& s) {
             // This 11 is the default of Version, not something taken from the text.
             EXPECT_EQ(s.Version, 11);
             EXPECT_EQ(s.Name, "town");
         }},
        {R"({"Entities": [{"Rotation": 2}, 4, {"Position": {"X": true, "Y": 3}}], "Paused": true})",
         "saved Entities[1]: expected an object, got a number: dropped",
         [](const Save& s) {
             // Three elements were given and the 4 in the middle was dropped, so the third element
             // has moved to index 1. Its own bad X does not cost it its Y.
             ASSERT_EQ(s.Entities.size(), 2u);
             EXPECT_EQ(s.Entities[1].Position.Y, 3);
             EXPECT_TRUE(s.Paused);
         }},
        {R"({"Entities": [{"Position": {"X": true, "Y": 3}}]})",
         "saved Entities[0].Position.X: expected an integer, got a boolean: using the default",
         [](const Save& s) {
             ASSERT_EQ(s.Entities.size(), 1u);
             EXPECT_EQ(s.Entities[0].Position.Y, 3);
         }},
        {R"({"History": {}, "Visits": [1, "2", 3]})",
         "saved History: expected an array, got an object: using the default",
         [](const Save& s) {
             // The default of an optional list is to be absent, so a History of the wrong kind
             // ends up as if it had never been written, not as an empty list.
             EXPECT_FALSE(s.History.has_value());
             EXPECT_EQ(s.Visits, (std::vector<int>{1, 0, 3})) << "a value keeps its place in the list";
         }},
        {R"({"Cards": {"House": "x", "Farm": 2}})",
         "saved Cards.House: expected an integer, got a string: dropped",
         [](const Save& s) {
             // The entry is removed instead of being set to 0, so House does not show up as a card
             // with a count of zero.
             EXPECT_EQ(s.Cards, (std::map<Kind, int>{{Kind::Farm, 2}}));
         }},
        {R"({"Slots": [1, 1e300, 3]})", "saved Slots[1]: integer 1e+300 out of range: using the default",
         [](const Save& s) {
             EXPECT_EQ(s.Slots, (std::array<int, 3>{1, 0, 3}));
         }},
        {R"({"Origin": 5, "Ratio": 3.5e38})",
         "saved Origin: expected an object, got a number: using the default",
         [](const Save& s) {
             EXPECT_EQ(s.Origin.X, 7);
             EXPECT_EQ(s.Ratio, 0.0f);
         }},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a warning from an earlier one from matching.
        platform::LogCapture log;
        const std::optional<Save> read =
            platform::FromJsonRepairing<Save>(*platform::ParseJson(c.Text), "saved");
        ASSERT_TRUE(read.has_value()) << c.Text;
        EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, c.Line)) << c.Text;
        c.Check(*read);
        std::string reason;
        // Reads the same text strictly, which proves that each case holds real damage and that
        // repairing did not loosen the other way of reading.
        EXPECT_FALSE(platform::FromJsonText<Save>(c.Text, &reason).has_value())
            << "strict reading still refuses";
    }
    platform::LogCapture log;
    EXPECT_TRUE(
        platform::FromJsonRepairing<Save>(*platform::ParseJson(R"({"Version": 11, "Visits": [2]})"), "saved")
            .has_value());
    EXPECT_TRUE(log.Entries().empty()) << "a sound record says nothing";
    // Repair needs an object to start from. With an array there is nothing to keep, so the result
    // is empty and not a record made of defaults.
    EXPECT_FALSE(platform::FromJsonRepairing<Save>(platform::Json::array(), "saved").has_value());
}

struct Numbers {
    float Single = 0;
    double Double = 0;
    PLATFORM_JSON_RECORD(Numbers, Single, Double);
};

TEST(JsonRecordTest, FloatsAndDoublesReadBackBitExact) {
    // Covers the edges of the float range: 16777216 is 2^24, where floats stop holding each
    // integer, and next to it stand negative zero, the smallest subnormal and both extremes.
    const float floats[] = {
        0.1f,
        1.0f / 3,
        16777216.0f,
        -0.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::bit_cast<float>(0x15ae43fdu), // its shortest text rounds wrong through double
        123456.789f};
    const double doubles[] = {0.1, 1.0 / 3, 5e-324, std::numeric_limits<double>::max(), -2.5e-300, 1e21};
    for (float value : floats) {
        const auto back = platform::FromJsonText<Numbers>(platform::ToJsonText(Numbers{value, 0}));
        ASSERT_TRUE(back.has_value());
        // Bits are compared because == finds -0.0f equal to 0.0f and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->Single), std::bit_cast<std::uint32_t>(value)) << value;
    }
    for (double value : doubles) {
        const auto back = platform::FromJsonText<Numbers>(platform::ToJsonText(Numbers{0, value}));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back->Double), std::bit_cast<std::uint64_t>(value)) << value;
    }
    // A float is written with just the digits that a float needs: 0.33333334, where the same value
    // as a double would take 0.3333333432674408. A whole number such as 2.0 keeps its fraction
    // part and so remains a floating-point number in the text.
    EXPECT_EQ(platform::ToJsonText(Numbers{1.0f / 3, 0.5}, false), "{\"Single\":0.33333334,\"Double\":0.5}");
    EXPECT_EQ(platform::ToJsonText(Numbers{0.3f, 2.0}, false), "{\"Single\":0.3,\"Double\":2.0}");
}

TEST(JsonRecordTest, NestingIsLimitedOnReadAndOnWrite) {
    std::string reason;
    // The limit is inclusive: 256 levels still parse and 257 do not.
    EXPECT_TRUE(platform::ParseJson(Nested(256), &reason).has_value()) << reason;
    // The string also holds an escaped quote followed by a brace. A depth count that took that
    // quote for the end of the string would see the brace as real nesting.
    EXPECT_TRUE(platform::ParseJson("[\"" + std::string(1000, '[') + "\\\"{\"]").has_value())
        << "brackets in strings do not nest";
    // Both depths give the same position, since the error belongs to the 257th bracket, which is
    // at byte 256 counted from zero, however many follow.
    for (const int depth : {257, 100000}) {
        EXPECT_FALSE(platform::ParseJson(Nested(depth), &reason).has_value());
        EXPECT_EQ(reason, "nested deeper than 256 levels at byte 256");
    }

    // Built in code, a value may be nested deeper than any file; writing keeps it readable.
    platform::Json deep = 1;
    // Wraps the value from the inside out. Moving it in and out of the wrapper avoids copying the
    // whole tree in each of the 100000 rounds.
    for (int level = 0; level < 100000; ++level) {
        platform::Json wrapper = platform::Json::array();
        wrapper.push_back(std::move(deep));
        deep = std::move(wrapper);
    }
    platform::LogCapture log;
    const std::string text = platform::DumpJson(deep, false);
    // The first 256 arrays are written, and null takes the place of the array that would have
    // opened level 257. That keeps the text within the limit that reading sets.
    EXPECT_EQ(text, std::string(256, '[') + "null" + std::string(256, ']'));
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Error,
                     "JSON value nested deeper than 256 levels: its deeper parts are written as null"));
    EXPECT_TRUE(platform::ParseJson(text).has_value());
    EXPECT_EQ(platform::DumpJson(*platform::ParseJson(Nested(256)), false), Nested(256));
    // Still one error after two writes: the cut logs a single line, and a value of exactly 256
    // levels is written whole without any message.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
}

// JSON has no way to write infinity or NaN. An infinity becomes the largest finite value of the
// field's own type with its sign kept, and NaN becomes 0, so the text can be parsed again.
TEST(JsonRecordTest, NonFiniteNumbersAreWrittenAsFiniteOnes) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    platform::LogCapture log;
    EXPECT_EQ(platform::ToJsonText(Numbers{kInfinity, -std::numeric_limits<double>::infinity()}, false),
              "{\"Single\":3.4028235e+38,\"Double\":-1.7976931348623157e+308}");
    EXPECT_EQ(platform::ToJsonText(Numbers{-kInfinity, std::numeric_limits<double>::quiet_NaN()}, false),
              "{\"Single\":-3.4028235e+38,\"Double\":0.0}");
    // The message shows the largest float with the digits of a double, so it looks different from
    // the 3.4028235e+38 in the text although both are the same number.
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning, "non-finite number inf written as 3.4028234663852886e+38"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "non-finite number nan written as 0"));
    const auto back = platform::FromJsonText<Numbers>(platform::ToJsonText(Numbers{kInfinity, 0}));
    ASSERT_TRUE(back.has_value()) << "what is written reads back";
    // The infinity itself is not restored: what comes back is the largest finite float.
    EXPECT_EQ(back->Single, std::numeric_limits<float>::max());
}

struct Config {
    std::optional<platform::JsonLenientDictionary<std::string>> sd;
    std::optional<platform::JsonLenientDictionary<int>> id;
    std::optional<platform::JsonLenientDictionary<float>> fd;
    std::optional<platform::JsonLenientDictionary<bool>> ksd;
    PLATFORM_JSON_RECORD(Config, sd, id, fd, ksd);
};

TEST(JsonRecordTest, LenientDictionariesSkipValuesOfTheWrongKind) {
    // The value type decides what survives. For int, 3.0 is kept as 3, while "2", 3.5, 4000000000
    // (too large) and true are skipped. For float, the integer 1 is accepted, but 1e39 is beyond
    // the range and left out. None of this makes the read fail.
    const auto config = platform::FromJsonText<Config>(
        "{\"sd\": {\"a\": \"x\", \"b\": 5, \"c\": null},"
        " \"id\": {\"a\": 1, \"b\": \"2\", \"c\": 3.0, \"d\": 3.5, \"e\": 4000000000, \"f\": true},"
        " \"fd\": {\"a\": 1, \"b\": 0.1, \"c\": \"0.5\", \"d\": 1e39}}");
    ASSERT_TRUE(config.has_value());
    ASSERT_TRUE(config->sd.has_value());
    EXPECT_EQ(*config->sd, (platform::JsonLenientDictionary<std::string>{{"a", "x"}}));
    EXPECT_EQ(*config->id, (platform::JsonLenientDictionary<int>{{"a", 1}, {"c", 3}}));
    EXPECT_EQ(*config->fd, (platform::JsonLenientDictionary<float>{{"a", 1.0f}, {"b", 0.1f}}));
    EXPECT_FALSE(config->ksd.has_value()) << "a missing dictionary stays distinguishable from an empty one";
    // The lookup takes a string_view directly, with no std::string built for the key.
    EXPECT_EQ(config->sd->find(std::string_view("a"))->second, "x");

    const auto flags = platform::ReadLenientDictionary<bool>(
        *platform::ParseJson("{\"on\": true, \"off\": false, \"bad\": 1}"));
    EXPECT_EQ(flags, (platform::JsonLenientDictionary<bool>{{"on", true}, {"off", false}}));
    // A value that is no object at all gives an empty dictionary and no failure.
    EXPECT_TRUE(platform::ReadLenientDictionary<int>(platform::Json::array()).empty());
}

// A two-list dictionary converting itself, as enum-keyed tables do.
struct KindCounts {
    std::map<Kind, int> Values;
};

// Splits the map into two parallel lists in which equal positions belong together. Both are filled
// in the same loop, in the map's key order, so House (2000) comes before Farm (3000).
void PlatformJsonWrite(platform::Json& out, const KindCounts& counts) {
    platform::Json names = platform::Json::array();
    platform::Json values = platform::Json::array();
    for (const auto& [kind, count] : counts.Values) {
        names.push_back(platform::EnumToString(kind));
        values.push_back(count);
    }
    out = platform::Json::object();
    out["Kinds"] = std::move(names);
    out["Vals"] = std::move(values);
}

// Rebuilds the map from the two lists. Either key may be missing and then counts as an empty list;
// the contains checks are needed because looking up an absent key in a const JSON object is not
// allowed.
bool PlatformJsonRead(const platform::Json& in, KindCounts& counts, platform::JsonReadContext& context) {
    std::vector<platform::EnumText<Kind>> kinds;
    std::vector<int> values;
    if (!in.is_object())
        return context.Fail("expected an object");
    if (in.contains("Kinds") && !platform::ReadJsonValue(in["Kinds"], kinds, context))
        return false;
    if (in.contains("Vals")) {
        // Adds Vals to the path for as long as the block lasts, so a bad element is reported as
        // Cards.Vals[0].
        platform::JsonPathScope scope(context, "Vals");
        if (!platform::ReadJsonValue(in["Vals"], values, context))
            return false;
    }
    // Reached once both lists have been read, so a failed read returns earlier and leaves the
    // previous counts as they were.
    counts.Values.clear();
    // Stops at the end of the shorter list: Kinds [Farm, House] with Vals [4] gives Farm 4 and no
    // House. If a kind is repeated, emplace keeps its first count.
    for (std::size_t i = 0; i < kinds.size() && i < values.size(); ++i)
        counts.Values.emplace(kinds[i], values[i]);
    return true;
}

struct Shop {
    KindCounts Cards;
    PLATFORM_JSON_RECORD(Shop, Cards);
};

// KindCounts sits in Shop like an ordinary field: its own two functions do the conversion, and the
// path of an error runs on through them.
TEST(JsonRecordTest, TypesCanConvertThemselves) {
    Shop shop;
    shop.Cards.Values = {{Kind::House, 3}, {Kind::Farm, 1}};
    EXPECT_EQ(platform::ToJsonText(shop, false),
              "{\"Cards\":{\"Kinds\":[\"House\",\"Farm\"],\"Vals\":[3,1]}}");

    std::string reason;
    const auto back = platform::FromJsonText<Shop>(
        "{\"Cards\": {\"Kinds\": [\"Farm\", \"House\"], \"Vals\": [4]}}", &reason);
    ASSERT_TRUE(back.has_value()) << reason;
    EXPECT_EQ(back->Cards.Values, (std::map<Kind, int>{{Kind::Farm, 4}}));

    EXPECT_FALSE(platform::FromJsonText<Shop>("{\"Cards\": {\"Vals\": [\"x\"]}}", &reason).has_value());
    EXPECT_EQ(reason, "Cards.Vals[0]: expected an integer, got a string");
}

TEST(JsonRecordTest, RecordsWorkWithPlainNlohmannCalls) {
    // The record macro also serves the library's own conversions, so a record can be assigned to a
    // JSON value and fetched with get.
    const platform::Json json = Point{4, 5};
    EXPECT_EQ(json.dump(), "{\"X\":4,\"Y\":5}");
    const Point point = platform::Json::parse("{\"Y\": 9}").get<Point>();
    EXPECT_EQ(point.X, 0);
    EXPECT_EQ(point.Y, 9);
    // With get there is no optional to leave empty, so a bad field is reported by an exception.
    EXPECT_THROW((void)platform::Json::parse("{\"Y\": \"9\"}").get<Point>(), std::exception);
}

// The library's dump throws on invalid UTF-8 by default. Here the stray byte FF is replaced by
// U+FFFD, whose UTF-8 form is EF BF BD, and the text around it is kept.
TEST(JsonRecordTest, DumpNeverThrowsOnBadUtf8) {
    const Outside outside{1, "bad \xFF byte"};
    const std::string text = platform::ToJsonText(outside, false);
    EXPECT_EQ(text, "{\"Level\":1,\"Label\":\"bad \xEF\xBF\xBD byte\"}");
}

} // namespace
