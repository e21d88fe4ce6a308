/*
 * Tests the insertion-ordered dictionary, the variants built on it for particular key types, and
 * their JSON forms. Most checks turn a dictionary into a list of pairs, so they test the order as
 * well as the content. The JSON holds two parallel lists: one form writes entity types by name,
 * the other writes keys as plain values. The reading tests start from a dictionary that already
 * holds something, which shows whether a read replaced the content or left it alone.
 */
#include "core/EdgeDictionary.h"
#include "core/EntityRarityDictionary.h"
#include "core/EntityTypeDictionary.h"
#include "core/OrderedDictionary.h"
#include "core/SerializableDictionary.h"
#include "core/WRPTypeDictionary.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Json;
using platform::LogCapture;
using platform::LogLevel;

// Copies the pairs in the order of enumeration. Two dictionaries with the same pairs in another
// order therefore compare as different.
template <typename Dictionary>
std::vector<std::pair<typename Dictionary::KeyType, typename Dictionary::ValueType>>
PairsOf(const Dictionary& d) {
    std::vector<std::pair<typename Dictionary::KeyType, typename Dictionary::ValueType>> pairs;
    for (const auto& [key, value] : d) {
        pairs.emplace_back(key, value);
    }
    return pairs;
}

TEST(OrderedDictionaryTest, EnumeratesInInsertionOrderThroughReplaceAndRemove) {
    OrderedDictionary<EntityType, int, EntityTypeComparer> d;
    EXPECT_TRUE(d.Add(EntityType::FarmR, 1));
    EXPECT_TRUE(d.Add(EntityType::House1, 2));
    EXPECT_TRUE(d.Add(EntityType::None, 3));
    EXPECT_TRUE(d.Add(EntityType::Gizmo1, 4));
    // Add refuses a key that is already there and keeps its value, so House1 is still 2 below.
    EXPECT_FALSE(d.Add(EntityType::House1, 99));
    // Set on an existing key changes the value in place; FarmR stays first.
    d.Set(EntityType::FarmR, 10);
    // The missing key is added at the end with a value of 0, and then 5 is added to it.
    d[EntityType::RoadEnd] += 5;

    using P = std::pair<EntityType, int>;
    EXPECT_EQ(PairsOf(d), (std::vector<P>{{EntityType::FarmR, 10},
                                          {EntityType::House1, 2},
                                          {EntityType::None, 3},
                                          {EntityType::Gizmo1, 4},
                                          {EntityType::RoadEnd, 5}}));

    EXPECT_TRUE(d.Remove(EntityType::House1));
    EXPECT_FALSE(d.Remove(EntityType::House1));
    EXPECT_EQ(PairsOf(d), (std::vector<P>{{EntityType::FarmR, 10},
                                          {EntityType::None, 3},
                                          {EntityType::Gizmo1, 4},
                                          {EntityType::RoadEnd, 5}}));
    // Look-ups of the pairs after a removed one must still find them.
    EXPECT_EQ(d.At(EntityType::Gizmo1), 4);
    EXPECT_EQ(d.At(EntityType::RoadEnd), 5);
    int value = 0;
    EXPECT_TRUE(d.TryGetValue(EntityType::None, value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(d.TryGetValue(EntityType::House1, value));
    EXPECT_EQ(d.Find(EntityType::House1), nullptr);
    EXPECT_EQ(d.Count(), 4u);

    d.Clear();
    EXPECT_TRUE(d.Empty());
    EXPECT_FALSE(d.ContainsKey(EntityType::FarmR));
}

TEST(OrderedDictionaryTest, CopiesAreIndependentAndSourcesAreCopiedInTheirOrder) {
    EntityTypeDictionary<std::string> original{{EntityType::House2, "a"}, {EntityType::House1, "b"}};
    EntityTypeDictionary<std::string> copy(original);
    copy.Set(EntityType::House2, "changed");
    copy.Remove(EntityType::House1);
    EXPECT_EQ(original.At(EntityType::House2), "a");
    EXPECT_TRUE(original.ContainsKey(EntityType::House1));
    EXPECT_EQ(copy.Count(), 1u);

    // A std::map enumerates by key and not in the order written here, so Front comes before Right,
    // and the copy keeps that order.
    const std::map<Edge, int> source = {{Edge::Right, 3}, {Edge::Front, 0}};
    EdgeDictionary<int> edges(source);
    using P = std::pair<Edge, int>;
    EXPECT_EQ(PairsOf(edges), (std::vector<P>{{Edge::Front, 0}, {Edge::Right, 3}}));

    // The number in parentheses is no element: the dictionary starts out empty.
    EntityRarityDictionary<int> sized(8);
    EXPECT_TRUE(sized.Empty());
}

// The roles are present from the start with a default value, so At can be used without adding them
// first: null for a pointer, empty for a list.
TEST(WRPTypeDictionaryTest, StartsWithTheThreeRolesHoldingDefaults) {
    struct Building {};
    WRPTypeDictionary<Building*> references;
    EXPECT_EQ(references.Count(), 3u);
    using P = std::pair<WRPType, Building*>;
    EXPECT_EQ(PairsOf(references),
              (std::vector<P>{{WRPType::Work, nullptr}, {WRPType::Rest, nullptr}, {WRPType::Play, nullptr}}));

    WRPTypeDictionary<std::vector<int>> lists;
    EXPECT_TRUE(lists.At(WRPType::Rest).empty());
    EXPECT_FALSE(lists.ContainsKey(WRPType::None));
}

// Writes the dictionary, compares the compact text, then reads the written value into a
// default-made dictionary and compares pairs and order. For a WRPTypeDictionary that target
// already holds its preset roles, so the round trip works only if reading clears them.
template <typename Dictionary>
void ExpectRoundTrip(const Dictionary& dictionary, const std::string& expectedJson) {
    const Json written = platform::ToJson(dictionary);
    EXPECT_EQ(platform::DumpJson(written, false), expectedJson);
    Dictionary read;
    std::string reason;
    ASSERT_TRUE(platform::ReadJson(written, read, &reason)) << reason;
    EXPECT_EQ(PairsOf(read), PairsOf(dictionary)) << expectedJson;
}

TEST(DictionaryJsonTest, BothFormsRoundTripPairByPairInOrder) {
    ExpectRoundTrip(EntityTypeDictionary<int>{{EntityType::House2, 3}, {EntityType::Decoration11, 1}},
                    R"({"EntityTypes":["House2","Decoration11"],"Vals":[3,1]})");
    ExpectRoundTrip(EntityTypeDictionary<std::string>{{EntityType::None, "x"}, {EntityType::Citizen0_7, "y"}},
                    R"({"EntityTypes":["None","Citizen0_7"],"Vals":["x","y"]})");
    ExpectRoundTrip(EntityTypeDictionary<int>{}, R"({"EntityTypes":[],"Vals":[]})");
    // In this form enum keys are written as their numbers: Rarity2 as 2 and None as -1. Entity
    // types inside a value list are numbers too.
    ExpectRoundTrip(
        SerializableDictionary<EntityRarity, int>{{EntityRarity::Rarity2, 5}, {EntityRarity::None, 6}},
        R"({"_keys":[2,-1],"_values":[5,6]})");
    ExpectRoundTrip(
        EntityRarityDictionary<std::vector<EntityType>>{{EntityRarity::Rarity1, {EntityType::Citizen1_2}},
                                                        {EntityRarity::Rarity0, {}}},
        R"({"_keys":[1,0],"_values":[[701],[]]})");
    ExpectRoundTrip(SerializableDictionary<int, std::string>{{7, "seven"}, {-2, "minus two"}},
                    R"({"_keys":[7,-2],"_values":["seven","minus two"]})");

    WRPTypeDictionary<int> roles;
    // Setting a preset role keeps its place, so the values come out as 0, 0, 4 in the order Work,
    // Rest, Play.
    roles.Set(WRPType::Play, 4);
    ExpectRoundTrip(roles, R"({"_keys":[0,1,2],"_values":[0,0,4]})");
}

TEST(DictionaryJsonTest, EntityTypeNamesThatAreNoMembersAreLoggedAndDropped) {
    struct Case {
        const char* Json;
        std::vector<std::pair<EntityType, int>> Expected;
        std::vector<std::string> Errors;
        size_t Warnings;
    };
    // Names and values are paired by position before anything is dropped. In the second case
    // house2 takes the 2 with it, as names are case-sensitive, and "2001" is read as the number of
    // House2 and gets the 3. In the third case the second House1 is dropped along with its 2, so
    // House2 still gets 3.
    const std::vector<Case> cases = {
        {R"({"EntityTypes":["House2","NoSuchType","FarmC"],"Vals":[3,4]})",
         {{EntityType::House2, 3}},
         {"bad EntityType: NoSuchType"},
         1},
        {R"({"EntityTypes":["FarmC","house2","2001"],"Vals":[1,2,3,4]})",
         {{EntityType::FarmC, 1}, {EntityType::House2, 3}},
         {"bad EntityType: house2"},
         2},
        {R"({"EntityTypes":["House1","House1","House2"],"Vals":[1,2,3]})",
         {{EntityType::House1, 1}, {EntityType::House2, 3}},
         {},
         1},
        {R"({"EntityTypes":[],"Vals":[]})", {}, {}, 0},
        {R"({})", {}, {}, 0},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // This entry appears in no expected result, so a read replaces the old content, even when
        // the JSON object is empty.
        EntityTypeDictionary<int> d{{EntityType::GapTile, 42}};
        std::string reason;
        ASSERT_TRUE(platform::ReadJson(*platform::ParseJson(c.Json), d, &reason)) << c.Json << ": " << reason;
        EXPECT_EQ(PairsOf(d), c.Expected) << c.Json;
        // Errors are compared by their exact text and order, warnings only by number.
        EXPECT_EQ(log.Messages(LogLevel::Error), c.Errors) << c.Json;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.Warnings) << c.Json;
    }
}

TEST(DictionaryJsonTest, KeyListsReplaceContentKeepFirstDuplicateAndDropSurplusWithAWarning) {
    struct Case {
        const char* Json;
        std::vector<std::pair<EntityRarity, int>> Expected;
        size_t Warnings;
    };
    // Pairs are made up to the length of the shorter list, and several surplus entries give a
    // single warning: four keys with two values keep two pairs. For keys 1, 1, 0 with values 7, 8,
    // 9 the repeated key loses its 8, and key 0 still gets 9.
    const std::vector<Case> cases = {
        {R"({"_keys":[0,1,2,3],"_values":[5,6]})",
         {{EntityRarity::Rarity0, 5}, {EntityRarity::Rarity1, 6}},
         1},
        {R"({"_keys":[3],"_values":[5,6,7]})", {{EntityRarity::Rarity3, 5}}, 1},
        {R"({"_keys":[1,1,0],"_values":[7,8,9]})",
         {{EntityRarity::Rarity1, 7}, {EntityRarity::Rarity0, 9}},
         1},
        {R"({"_keys":[],"_values":[]})", {}, 0},
        {R"({"_values":[1]})", {}, 1},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EntityRarityDictionary<int> d{{EntityRarity::Rarity2, 1}};
        ASSERT_TRUE(platform::ReadJson(*platform::ParseJson(c.Json), d)) << c.Json;
        EXPECT_EQ(PairsOf(d), c.Expected) << c.Json;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.Warnings) << c.Json;
    }
}

TEST(DictionaryJsonTest, ReadingAWRPTypeDictionaryClearsThePresetRoles) {
    // Starts with three roles and ends with one: the roles missing from the JSON are not kept or
    // filled in again.
    WRPTypeDictionary<int> d;
    ASSERT_TRUE(platform::ReadJson(*platform::ParseJson(R"({"_keys":[2],"_values":[9]})"), d));
    using P = std::pair<WRPType, int>;
    EXPECT_EQ(PairsOf(d), (std::vector<P>{{WRPType::Play, 9}}));
}

TEST(DictionaryJsonTest, MalformedListsFailTheReadAndLeaveTheContent) {
    // Each text is valid JSON, so the failure belongs to the read: a key list that is a string, a
    // value of the wrong type, and a list where an object is expected.
    const std::vector<const char*> cases = {
        R"({"_keys":"Rarity0","_values":[1]})",
        R"({"_keys":[0],"_values":["one"]})",
        R"([1, 2])",
    };
    for (const char* json : cases) {
        EntityRarityDictionary<int> d{{EntityRarity::Rarity2, 1}};
        std::string reason;
        EXPECT_FALSE(platform::ReadJson(*platform::ParseJson(json), d, &reason)) << json;
        EXPECT_FALSE(reason.empty()) << json;
        // The old pair survives although the second case has a valid key list, so the content may
        // be replaced only after both lists have been converted.
        EXPECT_EQ(PairsOf(d), (std::vector<std::pair<EntityRarity, int>>{{EntityRarity::Rarity2, 1}}))
            << json;
    }
    // The form with names follows the same rule: true is not accepted as an int, and the old entry
    // stays. The reason argument can be left out.
    EntityTypeDictionary<int> types{{EntityType::House1, 1}};
    EXPECT_FALSE(
        platform::ReadJson(*platform::ParseJson(R"({"EntityTypes":["House2"],"Vals":[true]})"), types));
    EXPECT_EQ(types.At(EntityType::House1), 1);
}

} // namespace
