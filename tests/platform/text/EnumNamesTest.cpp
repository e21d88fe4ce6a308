/*
 * Tests the tables that link enum values to their names, for enums at global scope, in a namespace
 * and inside a class. The enums and their registrations come first, chosen for awkward values, and
 * the tests then go from value to name and back through the platform functions. Values without a
 * name print as numbers, and text that matches no member parses to an empty optional.
 */
#include "platform/text/EnumNames.h"

#include "WideEnum.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

// The values are negative or widely spaced, so none of them matches its position in the list.
enum class GlobalKind { None = -1, Coins = 10, Gems = 11, House = 2000 };
PLATFORM_ENUM_MEMBERS(GlobalKind, None, Coins, Gems, House);

namespace game {

enum Side { North, East, South, West };
// This form takes pairs of value and text, here for an unscoped enum.
PLATFORM_ENUM_NAMES(Side, {North, "North"}, {East, "East"}, {South, "South"}, {West, "West"});

class Building {
public:
    enum class State : std::uint8_t { Idle, Busy };
    // State is registered inside the class and Mode after it at namespace scope; lookups work the
    // same way for both.
    PLATFORM_ENUM_MEMBERS_IN_CLASS(State, Idle, Busy);
    enum class Mode { Off = 4, On = 9 };
};
PLATFORM_ENUM_MEMBERS(Building::Mode, Off, On);

// Two names for one value: the first is the value's name, both parse.
enum class Alias { First = 1, Second = 1, Other = 2 };
PLATFORM_ENUM_NAMES(Alias, {Alias::First, "First"}, {Alias::Second, "Second"}, {Alias::Other, "Other"});

} // namespace game

namespace {

// Has no registered names, so its value prints as a number and counts as not defined.
enum class NoTable { A };

template <class E>
void ExpectRoundTrip() {
    for (E value : platform::EnumValues<E>()) {
        const std::string_view name = platform::EnumName(value);
        // A failure here leaves only this helper; the calling test goes on with the next enum.
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(platform::EnumParse<E>(name), value) << name;
        EXPECT_EQ(platform::EnumToString(value), name);
        EXPECT_TRUE(platform::EnumIsDefined(value));
    }
}

TEST(EnumNamesTest, EveryMemberRoundTripsInGlobalNestedAndLongEnums) {
    ExpectRoundTrip<GlobalKind>();
    ExpectRoundTrip<game::Side>();
    ExpectRoundTrip<game::Building::State>();
    ExpectRoundTrip<game::Building::Mode>();
    ExpectRoundTrip<WideEnum>();

    EXPECT_EQ(platform::EnumValues<WideEnum>().size(), 260u);
    EXPECT_EQ(platform::EnumName(WideEnum::Member259), "Member259");
    EXPECT_EQ(platform::EnumName(WideEnum::Member0), "Member0");
    // The enclosing class is part of the name, the namespace game is not.
    EXPECT_EQ(platform::EnumTypeName<game::Building::Mode>(), "Building::Mode");
}

TEST(EnumNamesTest, ValuesKeepDeclarationOrder) {
    const std::vector<GlobalKind> expected = {GlobalKind::None, GlobalKind::Coins, GlobalKind::Gems,
                                              GlobalKind::House};
    const auto values = platform::EnumValues<GlobalKind>();
    EXPECT_EQ(std::vector<GlobalKind>(values.begin(), values.end()), expected);
}

TEST(EnumNamesTest, NonMembers) {
    EXPECT_EQ(platform::EnumName(static_cast<GlobalKind>(5)), "");
    EXPECT_EQ(platform::EnumToString(static_cast<GlobalKind>(5)), "5");
    EXPECT_EQ(platform::EnumToString(static_cast<GlobalKind>(-999)), "-999");
    EXPECT_FALSE(platform::EnumIsDefined(static_cast<GlobalKind>(12)));
    EXPECT_FALSE(platform::EnumIsDefined(static_cast<game::Side>(4)));
    EXPECT_FALSE(platform::EnumIsDefined(static_cast<WideEnum>(8)));
    // The type is one byte wide, yet the result is the number in digits, not a character.
    EXPECT_EQ(platform::EnumToString(static_cast<game::Building::State>(200)), "200");
    EXPECT_EQ(platform::EnumToString(NoTable::A), "0");
    EXPECT_FALSE(platform::EnumIsDefined(NoTable::A));
}

TEST(EnumNamesTest, ParseTable) {
    struct Case {
        std::string_view Text;
        std::optional<GlobalKind> Expected;
    };
    // Surrounding white space is dropped and case matters. Numbers may carry a sign but have to
    // match a member: 11 is Gems, 5 is nothing, and twenty digits are refused as well.
    const Case cases[] = {
        {"Gems", GlobalKind::Gems},   {"  Gems\t\r\n", GlobalKind::Gems},
        {"House", GlobalKind::House}, {"gems", std::nullopt},
        {"GEMS", std::nullopt},       {"Gem", std::nullopt},
        {"Gems2", std::nullopt},      {"11", GlobalKind::Gems},
        {" -1 ", GlobalKind::None},   {"+10", GlobalKind::Coins},
        {"2000", GlobalKind::House},  {"5", std::nullopt},
        {"-999", std::nullopt},       {"1 1", std::nullopt},
        {"11x", std::nullopt},        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},           {"   ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::EnumParse<GlobalKind>(c.Text), c.Expected) << '"' << c.Text << '"';

    EXPECT_EQ(platform::EnumParse<game::Building::State>("255"), std::nullopt);
    // 256 does not fit in a byte; cut down to 8 bits it would be 0 and pass for Idle.
    EXPECT_EQ(platform::EnumParse<game::Building::State>("256"), std::nullopt);
    EXPECT_EQ(platform::EnumParse<game::Building::State>("1"), game::Building::State::Busy);
}

TEST(EnumNamesTest, AliasesShareTheFirstName) {
    EXPECT_EQ(platform::EnumName(game::Alias::Second), "First");
    EXPECT_EQ(platform::EnumParse<game::Alias>("Second"), game::Alias::First);
    EXPECT_EQ(platform::EnumName(game::Alias::Other), "Other");
}

} // namespace
