/*
 * Checks how the stored vocabulary types are written to and read from JSON: a filled record reads
 * back equal, its text matches a fixed string, and absent fields keep their defaults.
 * FilledSnapshot feeds the first two tests, so a change to its values has to be matched in the
 * expected text. PairsOf flattens dictionaries into lists so that entries and their order are
 * compared together.
 */
#include "core/Angle.h"
#include "core/EntityRarityDictionary.h"
#include "core/EntityTypeDictionary.h"
#include "core/IntRange.h"
#include "core/SerializableDictionary.h"
#include "core/TimeLength.h"
#include "core/TimeRange.h"
#include "core/Vector2i.h"
#include "core/WRPTypeDictionary.h"
#include "platform/storage/JsonRecord.h"
#include "platform/storage/JsonText.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Spot {
    Vector2i tile;
    float weight = 0.0f;
    // The listed members become the JSON keys in this order, so tile is written before weight.
    PLATFORM_JSON_RECORD(Spot, tile, weight);
    // Comparing the flattened Spots dictionaries compares vectors of Spot, which needs this
    // operator.
    friend bool operator==(const Spot&, const Spot&) = default;
};

// Every stored vocabulary type in one record, as a save file would hold them.
struct Snapshot {
    EntityTypeDictionary<int> Cards;
    EntityTypeDictionary<std::vector<Spot>> Spots;
    EntityRarityDictionary<float> Weights;
    WRPTypeDictionary<int> Taxes;
    SerializableDictionary<EntityRarity, std::string> Names;
    Vector2i Gate;
    Angle Heading;
    TimeRange Arrival;
    TimeLength Cooldown;
    IntRange Level;
    // Member names and their order here decide the keys of the written text, so renaming or moving
    // one breaks WrittenFormIsStable.
    PLATFORM_JSON_RECORD(Snapshot, Cards, Spots, Weights, Taxes, Names, Gate, Heading, Arrival, Cooldown,
                         Level);
};

Snapshot FilledSnapshot() {
    Snapshot s;
    // The zero for FarmA and the empty list for GapTile are real entries, which must be written
    // and read back rather than dropped.
    s.Cards = {{EntityType::House2, 3}, {EntityType::Decoration11, 1}, {EntityType::FarmA, 0}};
    s.Spots = {{EntityType::WorkplaceFood3, {{{65, 83}, 0.5f}, {{-1, -1}, 2.0f}}}, {EntityType::GapTile, {}}};
    // Rarity3 goes in before Rarity0 and is written that way, as keys 3, 0: entries keep their
    // order and are not sorted.
    s.Weights = {{EntityRarity::Rarity3, 0.1f}, {EntityRarity::Rarity0, 0.7f}};
    // One key is set, yet the text lists keys 0, 1, 2 with values 0, 12, 0, because this
    // dictionary starts with all three present.
    s.Taxes.Set(WRPType::Rest, 12);
    s.Names = {{EntityRarity::Rarity1, "Uncommon"}};
    s.Gate = {65, 83};
    s.Heading = Angle(-137.3f);
    s.Arrival = {TimeUnits::Minutes, 1.5f, 2.25f};
    s.Cooldown = {TimeUnits::Hours, 0.3f};
    s.Level = {2, 5};
    return s;
}

template <typename Dictionary>
auto PairsOf(const Dictionary& d) {
    std::vector<std::pair<typename Dictionary::KeyType, typename Dictionary::ValueType>> pairs;
    for (const auto& [key, value] : d) {
        pairs.emplace_back(key, value);
    }
    return pairs;
}

TEST(SaveRecordTest, EveryVocabularyTypeSurvivesAJsonTextRoundTrip) {
    const Snapshot original = FilledSnapshot();
    const std::string text = platform::ToJsonText(original);

    std::string reason;
    const std::optional<Snapshot> read = platform::FromJsonText<Snapshot>(text, &reason);
    // The checks below dereference the result, so a failed read has to stop the test here.
    ASSERT_TRUE(read.has_value()) << reason;
    EXPECT_EQ(PairsOf(read->Cards), PairsOf(original.Cards));
    EXPECT_EQ(PairsOf(read->Spots), PairsOf(original.Spots));
    EXPECT_EQ(PairsOf(read->Weights), PairsOf(original.Weights));
    EXPECT_EQ(PairsOf(read->Taxes), PairsOf(original.Taxes));
    EXPECT_EQ(PairsOf(read->Names), PairsOf(original.Names));
    EXPECT_EQ(read->Gate, original.Gate);
    EXPECT_TRUE(read->Heading.Equals(original.Heading));
    EXPECT_EQ(read->Arrival, original.Arrival);
    EXPECT_EQ(read->Cooldown, original.Cooldown);
    EXPECT_EQ(read->Level, original.Level);

    // Writing the copy again would also catch a heading that passes Equals but prints with other
    // digits.
    EXPECT_EQ(platform::ToJsonText(*read), text);
}

TEST(SaveRecordTest, WrittenFormIsStable) {
    // EntityType keys are stored by name, while the other dictionaries store enum numbers under
    // _keys. Time units are numbers too: Minutes is 1 and Hours is 2.
    EXPECT_EQ(platform::ToJsonText(FilledSnapshot(), false),
              R"({"Cards":{"EntityTypes":["House2","Decoration11","FarmA"],"Vals":[3,1,0]},)"
              R"("Spots":{"EntityTypes":["WorkplaceFood3","GapTile"],)"
              R"("Vals":[[{"tile":{"x":65,"y":83},"weight":0.5},{"tile":{"x":-1,"y":-1},"weight":2.0}],[]]},)"
              R"("Weights":{"_keys":[3,0],"_values":[0.1,0.7]},)"
              R"("Taxes":{"_keys":[0,1,2],"_values":[0,12,0]},)"
              R"("Names":{"_keys":[1],"_values":["Uncommon"]},)"
              R"("Gate":{"x":65,"y":83},"Heading":{"_normalizedDegrees":-137.3},)"
              R"("Arrival":{"units":1,"minTime":1.5,"maxTime":2.25},"Cooldown":{"units":2,"time":0.3},)"
              R"("Level":{"min":2,"max":5}})");
}

TEST(SaveRecordTest, MissingFieldsKeepTheirDefaults) {
    const auto read = platform::FromJsonText<Snapshot>(R"({"Gate":{"x":1,"y":2}})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Gate, Vector2i(1, 2));
    EXPECT_EQ(read->Cards.Count(), 0u);
    EXPECT_EQ(read->Taxes.Count(), 3u);
    EXPECT_EQ(read->Heading.Degrees(), 0.0f);
    EXPECT_EQ(read->Arrival, TimeRange{});
}

} // namespace
