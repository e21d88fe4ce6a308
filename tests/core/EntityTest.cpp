/*
 * Checks that entity numbers, category tables and the predicates over those tables agree with one
 * another. Small helpers turn names into enum values and join them into ordered lists, which form
 * the expected side when the tables are compared element by element. The predicates then run over
 * sample types against the set of predicate names that should answer true. Further tests cover
 * parsing text into a type, car rarities, random rarity order, tax names and the enum comparers.
 * The random tests draw from one global generator, so they seed it before drawing.
 */
#include "core/Entity.h"

#include "core/EnumComparers.h"
#include "core/WRPType.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::LogCapture;
using platform::LogLevel;

// Looks the value up by its enumerator name. The expectation is not fatal: an unknown name fails
// the running test and prints itself, then None stands in so that the remaining checks still run.
EntityType Named(const std::string& name) {
    auto type = platform::EnumFromName<EntityType>(name);
    EXPECT_TRUE(type.has_value()) << name;
    return type.value_or(EntityType::None);
}

// prefix + first..last by name, so the expected tables are built from names rather than numbers.
std::vector<EntityType> Names(const std::string& prefix, int first, int last) {
    // Both ends are included, so House with 1 and 6 gives six entries. Numbers are appended
    // without zero padding, which matches names such as Citizen0_7; the padded Citizen0_07 is not
    // a member.
    std::vector<EntityType> types;
    for (int i = first; i <= last; ++i) {
        types.push_back(Named(prefix + std::to_string(i)));
    }
    return types;
}

// Builds the lettered family, which Names cannot produce because it appends numbers.
std::vector<EntityType> Farms() {
    std::vector<EntityType> types;
    // Counts through the 18 letters A to R, which relies on their codes being consecutive, as in
    // ASCII. The result lines up with FarmA at 8000 through FarmR at 8017.
    for (char c = 'A'; c <= 'R'; ++c) {
        // The explicit std::string makes + append the letter; on a bare literal it would move the
        // pointer by the character's code.
        types.push_back(Named(std::string("Farm") + c));
    }
    return types;
}

// Concatenates the parts in argument order and keeps duplicates, so a wrong order or a repeated
// entry in a table shows up in the comparison. A braced list such as {EntityType::GapTile}
// converts to a one-element part.
std::vector<EntityType> Join(std::initializer_list<std::vector<EntityType>> parts) {
    std::vector<EntityType> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The tables are std::array objects whose size is part of their type. Copying them to vectors
// gives them one common type, so tables of different lengths fit into the same Case list.
template <size_t N>
std::vector<EntityType> ToVector(const std::array<EntityType, N>& table) {
    // The iterators do not convert to EntityType, so the braces select the range constructor and
    // not a two-element list.
    return {table.begin(), table.end()};
}

// Pins numeric values, mostly at the start or end of a run of numbers. An enumerator inserted or
// removed inside a run shifts the ones after it and breaks the anchor at the end, unless that one
// has an explicit number.
TEST(EntityTypeTest, HasTheFixedNumbersOfEveryFamily) {
    // The total includes None: 1 none, 3 currencies, 8 roads, 6 gizmos, 10 trucks, 120 cars and 65
    // buildings make 213.
    EXPECT_EQ(platform::EnumValues<EntityType>().size(), 213u);
    const std::vector<std::pair<std::string, int>> anchors = {
        {"None", -1},
        {"CurrencyCoins", 10},
        {"CurrencyExpansionCards", 12},
        {"RoadStraight", 100},
        {"RoadDemolished", 107},
        {"Gizmo1", 200},
        {"Gizmo6", 205},
        {"DeliveryTruckReward1", 250},
        {"DeliveryTruckReward5", 254},
        {"DeliveryTruckAuto", 280},
        {"DeliveryTruckAdWatch", 281},
        {"DeliveryTruckTutorial1", 290},
        {"DeliveryTruckTutorial3", 292},
        {"Citizen0_1", 400},
        {"Citizen0_85", 484},
        {"Citizen1_1", 700},
        {"Citizen1_20", 719},
        {"Citizen2_1", 1000},
        {"Citizen2_10", 1009},
        {"Citizen3_1", 1300},
        {"Citizen3_5", 1304},
        {"House1", 2000},
        {"House6", 2005},
        {"WorkplacePower1", 3000},
        {"WorkplaceFood4", 3303},
        {"WorkplaceRoad1", 3600},
        {"Recreation6", 4005},
        {"Service3", 5002},
        {"Decoration11", 6010},
        {"Attraction1", 7000},
        {"FarmA", 8000},
        {"FarmR", 8017},
        {"GapTile", 9000},
        {"AutoDeliveryParkingPlusLand", 9001},
        {"RewardDeliveryParking", 9002},
    };
    // Checks both directions, name to number and number to name, so parsing and printing have to
    // agree on these entries.
    for (const auto& [name, number] : anchors) {
        EXPECT_EQ(static_cast<int>(Named(name)), number) << name;
        EXPECT_EQ(platform::EnumToString(static_cast<EntityType>(number)), name);
    }
    // 2006 is one past House6 at 2005, so it has no name and prints as its digits.
    EXPECT_EQ(platform::EnumToString(static_cast<EntityType>(2006)), "2006");
}

// Compares whole sequences, so order matters as much as membership. Regrouping a table fails here
// even when the predicate built on the same category gives unchanged answers.
TEST(EntityTest, CategoryTablesHoldTheirMembersInOrder) {
    const auto houses = Names("House", 1, 6);
    const auto workplaces =
        Join({Names("WorkplacePower", 1, 4), Names("WorkplaceFood", 1, 4), Names("WorkplaceRoad", 1, 4)});
    const auto recreation = Names("Recreation", 1, 6);
    const auto services = Names("Service", 1, 3);
    const auto decorations = Names("Decoration", 1, 11);
    const auto attractions = Names("Attraction", 1, 6);
    const std::vector<EntityType> parking = {EntityType::AutoDeliveryParkingPlusLand,
                                             EntityType::RewardDeliveryParking};
    // Special buildings run farms, gap tile, parking: 18 + 1 + 2 = 21 entries.
    const auto special = Join({Farms(), {EntityType::GapTile}, parking});
    // Cars are listed band by band from R0 to R3, 85 + 20 + 10 + 5 = 120 entries.
    const auto cars = Join({Names("Citizen0_", 1, 85), Names("Citizen1_", 1, 20), Names("Citizen2_", 1, 10),
                            Names("Citizen3_", 1, 5)});
    const auto rewardTrucks = Names("DeliveryTruckReward", 1, 5);
    const auto tutorialTrucks = Names("DeliveryTruckTutorial", 1, 3);
    // The trucks follow their numbers: rewards from 250, auto 280, ad watch 281, tutorials from
    // 290.
    const auto trucks = Join(
        {rewardTrucks, {EntityType::DeliveryTruckAuto, EntityType::DeliveryTruckAdWatch}, tutorialTrucks});

    // Table is only a label for the failure message; the check compares Actual with Expected.
    struct Case {
        const char* Table;
        std::vector<EntityType> Actual;
        std::vector<EntityType> Expected;
    };
    // The group order is not the same in all tables: BuildingTypes and CardBuildingTypes start
    // with houses, while the commute and production tables start with workplaces.
    // RewardDeliveryTruckTypes takes in the tutorial trucks but leaves out the auto and ad watch
    // trucks.
    const std::vector<Case> cases = {
        {"BuildingTypes", ToVector(Entity::BuildingTypes),
         Join({houses, workplaces, recreation, services, decorations, attractions, special})},
        {"RoadTypes",
         ToVector(Entity::RoadTypes),
         {Named("RoadStraight"), Named("RoadCorner"), Named("RoadEnd"), Named("Road3WayLeft"),
          Named("Road3WayRight"), Named("Road4WayLeft"), Named("Road4WayRight"), Named("RoadDemolished")}},
        {"CommuteBuildingTypes", ToVector(Entity::CommuteBuildingTypes),
         Join({workplaces, houses, recreation})},
        {"ProductionBuildingTypes", ToVector(Entity::ProductionBuildingTypes),
         Join({workplaces, houses, recreation, attractions})},
        {"CardBuildingTypes", ToVector(Entity::CardBuildingTypes),
         Join({houses, workplaces, recreation, services, decorations, attractions})},
        {"HouseBuildingTypes", ToVector(Entity::HouseBuildingTypes), houses},
        {"WorkplaceBuildingTypes", ToVector(Entity::WorkplaceBuildingTypes), workplaces},
        {"WorkplacePowerBuildingTypes", ToVector(Entity::WorkplacePowerBuildingTypes),
         Names("WorkplacePower", 1, 4)},
        {"WorkplaceFoodBuildingTypes", ToVector(Entity::WorkplaceFoodBuildingTypes),
         Names("WorkplaceFood", 1, 4)},
        {"WorkplaceRoadsBuildingTypes", ToVector(Entity::WorkplaceRoadsBuildingTypes),
         Names("WorkplaceRoad", 1, 4)},
        {"RecreationBuildingTypes", ToVector(Entity::RecreationBuildingTypes), recreation},
        {"DecorationBuildingTypes", ToVector(Entity::DecorationBuildingTypes), decorations},
        {"AttractionBuildingTypes", ToVector(Entity::AttractionBuildingTypes), attractions},
        {"ServiceBuildingTypes", ToVector(Entity::ServiceBuildingTypes), services},
        {"SpecialBuildingTypes", ToVector(Entity::SpecialBuildingTypes), special},
        {"ExpansionTypes", ToVector(Entity::ExpansionTypes), Farms()},
        {"ParkingBuildingTypes", ToVector(Entity::ParkingBuildingTypes), parking},
        {"VehicleTypes", ToVector(Entity::VehicleTypes), Join({cars, trucks})},
        {"CarTypes", ToVector(Entity::CarTypes), cars},
        {"CarTypesR0", ToVector(Entity::CarTypesR0), Names("Citizen0_", 1, 85)},
        {"CarTypesR1", ToVector(Entity::CarTypesR1), Names("Citizen1_", 1, 20)},
        {"CarTypesR2", ToVector(Entity::CarTypesR2), Names("Citizen2_", 1, 10)},
        {"CarTypesR3", ToVector(Entity::CarTypesR3), Names("Citizen3_", 1, 5)},
        {"DeliveryTruckTypes", ToVector(Entity::DeliveryTruckTypes), trucks},
        {"RewardDeliveryTruckTypes", ToVector(Entity::RewardDeliveryTruckTypes),
         Join({rewardTrucks, tutorialTrucks})},
        {"GizmoTypes", ToVector(Entity::GizmoTypes), Names("Gizmo", 1, 6)},
        {"CurrencyTypes",
         ToVector(Entity::CurrencyTypes),
         {EntityType::CurrencyCoins, EntityType::CurrencyGems, EntityType::CurrencyExpansionCards}},
    };
    // A new table needs a row here and a higher count. The predicate map further down has the same
    // number of entries, one per table.
    ASSERT_EQ(cases.size(), 27u);
    for (const auto& c : cases) {
        EXPECT_EQ(c.Actual, c.Expected) << c.Table;
    }
    // 6 houses, 12 workplaces, 6 recreation, 3 services, 11 decorations, 6 attractions and 21
    // special buildings add up to 65.
    EXPECT_EQ(Entity::BuildingTypes.size(), 65u);
    // 120 cars and 10 trucks.
    EXPECT_EQ(Entity::VehicleTypes.size(), 130u);
    // The order matters here too, because the random order test below replays its draws starting
    // from this sequence.
    const std::array<EntityRarity, 4> rarities = {EntityRarity::Rarity0, EntityRarity::Rarity1,
                                                  EntityRarity::Rarity2, EntityRarity::Rarity3};
    EXPECT_EQ(Entity::Rarities, rarities);
}

using Test = std::function<bool(EntityType)>;

// Maps the name of a predicate to the predicate itself. The map is a function-local static, built
// on the first call and then shared, so the returned reference stays valid between tests. Keys
// must match the strings in the rows below letter for letter, since expected answers are looked up
// by text.
const std::map<std::string, Test>& MembershipTests() {
    static const std::map<std::string, Test> tests = {
        {"IsBuilding", Entity::IsBuilding},
        {"IsRoad", Entity::IsRoad},
        {"IsCommuteBuilding", Entity::IsCommuteBuilding},
        {"IsProductionBuilding", Entity::IsProductionBuilding},
        {"IsCardBuilding", Entity::IsCardBuilding},
        {"IsHouseBuilding", Entity::IsHouseBuilding},
        {"IsWorkplaceBuilding", Entity::IsWorkplaceBuilding},
        {"IsWorkplacePowerBuilding", Entity::IsWorkplacePowerBuilding},
        {"IsWorkplaceFoodBuilding", Entity::IsWorkplaceFoodBuilding},
        {"IsWorkplaceRoadsBuilding", Entity::IsWorkplaceRoadsBuilding},
        {"IsRecreationBuilding", Entity::IsRecreationBuilding},
        {"IsDecorationBuilding", Entity::IsDecorationBuilding},
        {"IsAttractionBuilding", Entity::IsAttractionBuilding},
        {"IsServiceBuilding", Entity::IsServiceBuilding},
        {"IsSpecialBuilding", Entity::IsSpecialBuilding},
        {"IsExpansionZone", Entity::IsExpansionZone},
        {"IsParkingBuilding", Entity::IsParkingBuilding},
        {"IsVehicle", Entity::IsVehicle},
        {"IsCar", Entity::IsCar},
        {"IsCarR0", Entity::IsCarR0},
        {"IsCarR1", Entity::IsCarR1},
        {"IsCarR2", Entity::IsCarR2},
        {"IsCarR3", Entity::IsCarR3},
        {"IsDeliveryTruck", Entity::IsDeliveryTruck},
        {"IsRewardDeliveryTruck", Entity::IsRewardDeliveryTruck},
        {"IsGizmo", Entity::IsGizmo},
        {"IsCurrency", Entity::IsCurrency},
    };
    return tests;
}

// Each row names every test that must be true; all other tests must be false.
TEST(EntityTest, MembershipTestsAnswerExactlyTheirTables) {
    // A repeated key would collapse into one map entry and lower this count, so the check catches
    // duplicates as well as missing predicates.
    ASSERT_EQ(MembershipTests().size(), 27u);
    struct Case {
        EntityType Type;
        std::set<std::string> TrueTests;
    };
    // None is a member of the enum yet belongs to no category, so its row is empty, like those of
    // the non-members -999 and 1. Nested categories list their parents too: WorkplaceRoad2 is a
    // roads workplace, a workplace, a card, production and commute building, and a building.
    const std::vector<Case> cases = {
        {EntityType::None, {}},
        {static_cast<EntityType>(-999), {}},
        {static_cast<EntityType>(1), {}},
        {EntityType::CurrencyGems, {"IsCurrency"}},
        {EntityType::RoadDemolished, {"IsRoad"}},
        {EntityType::Gizmo3, {"IsGizmo"}},
        {EntityType::GapTile, {"IsBuilding", "IsSpecialBuilding"}},
        {EntityType::FarmC, {"IsBuilding", "IsSpecialBuilding", "IsExpansionZone"}},
        {EntityType::RewardDeliveryParking, {"IsBuilding", "IsSpecialBuilding", "IsParkingBuilding"}},
        {EntityType::Attraction2,
         {"IsBuilding", "IsProductionBuilding", "IsCardBuilding", "IsAttractionBuilding"}},
        {EntityType::Service1, {"IsBuilding", "IsCardBuilding", "IsServiceBuilding"}},
        {EntityType::Decoration11, {"IsBuilding", "IsCardBuilding", "IsDecorationBuilding"}},
        {EntityType::House6,
         {"IsBuilding", "IsCommuteBuilding", "IsProductionBuilding", "IsCardBuilding", "IsHouseBuilding"}},
        {EntityType::WorkplaceRoad2,
         {"IsBuilding", "IsCommuteBuilding", "IsProductionBuilding", "IsCardBuilding", "IsWorkplaceBuilding",
          "IsWorkplaceRoadsBuilding"}},
        {EntityType::WorkplaceFood1,
         {"IsBuilding", "IsCommuteBuilding", "IsProductionBuilding", "IsCardBuilding", "IsWorkplaceBuilding",
          "IsWorkplaceFoodBuilding"}},
        {EntityType::Recreation4,
         {"IsBuilding", "IsCommuteBuilding", "IsProductionBuilding", "IsCardBuilding",
          "IsRecreationBuilding"}},
        {EntityType::DeliveryTruckAdWatch, {"IsVehicle", "IsDeliveryTruck"}},
        {EntityType::DeliveryTruckAuto, {"IsVehicle", "IsDeliveryTruck"}},
        {EntityType::DeliveryTruckTutorial2, {"IsVehicle", "IsDeliveryTruck", "IsRewardDeliveryTruck"}},
        {EntityType::DeliveryTruckReward5, {"IsVehicle", "IsDeliveryTruck", "IsRewardDeliveryTruck"}},
        {EntityType::Citizen0_85, {"IsVehicle", "IsCar", "IsCarR0"}},
        {EntityType::Citizen1_1, {"IsVehicle", "IsCar", "IsCarR1"}},
        {EntityType::Citizen2_10, {"IsVehicle", "IsCar", "IsCarR2"}},
        {EntityType::Citizen3_5, {"IsVehicle", "IsCar", "IsCarR3"}},
    };
    // Runs the full cross product, so a predicate that accepts too much fails as surely as one
    // that accepts too little. FarmC must get true from 3 predicates and false from the other 24.
    for (const auto& c : cases) {
        for (const auto& [name, test] : MembershipTests()) {
            EXPECT_EQ(test(c.Type), c.TrueTests.contains(name))
                << name << "(" << platform::EnumToString(c.Type) << ")";
        }
    }
}

// Counts the accepted numbers over a range wide enough to hold the lowest member, -1, and the
// highest anchored one, 9002. The count alone cannot tell which numbers passed, so the single
// checks after it pin a member and a few values that must be refused.
TEST(EntityTest, IsDefinedAcceptsExactlyTheMembers) {
    int members = 0;
    for (int number = -1000; number <= 10000; ++number) {
        members += Entity::IsDefined(static_cast<EntityType>(number)) ? 1 : 0;
    }
    EXPECT_EQ(members, 213);
    EXPECT_TRUE(Entity::IsDefined(EntityType::None));
    EXPECT_FALSE(Entity::IsDefined(Entity::kBadEntityType));
    EXPECT_FALSE(Entity::IsDefined(static_cast<EntityType>(1)));
    // 485 lies just past Citizen0_85 at 484, in the gap before the next car band starts at 700.
    EXPECT_FALSE(Entity::IsDefined(static_cast<EntityType>(485)));
}

// Failure is reported by the value -999 together with a logged error, which keeps it apart from
// None: the text None, or -1, is a valid input and logs nothing.
TEST(EntityTest, GetEntityTypeParsesNamesAndNumbersAndRejectsTheRest) {
    struct Case {
        std::string Text;
        int Expected;
        bool LogsError;
    };
    // Surrounding whitespace is ignored, but letter case and zero padding are not. Digits are
    // accepted only when they give a member, so 2000 passes while 2006 fails. Trailing characters
    // and a number too large for a 32-bit int are refused as well.
    const std::vector<Case> cases = {
        {"FarmR", 8017, false},
        {"House3", 2002, false},
        {"Citizen1_20", 719, false},
        {"None", -1, false},
        {"  GapTile\t", 9000, false},
        {"2000", 2000, false},
        {"-1", -1, false},
        {"farmr", -999, true},
        {"HOUSE1", -999, true},
        {"Citizen0_07", -999, true},
        {"1", -999, true},
        {"2006", -999, true},
        {"-999", -999, true},
        {"", -999, true},
        {"House1x", -999, true},
        {"99999999999", -999, true},
    };
    for (const auto& c : cases) {
        // A new capture for each row keeps the error counts limited to that row's single call.
        LogCapture log;
        EXPECT_EQ(static_cast<int>(Entity::GetEntityType(c.Text)), c.Expected) << '"' << c.Text << '"';
        if (c.LogsError) {
            // The message has to repeat the rejected text, so a bad entry in the data can be found
            // from the log.
            EXPECT_TRUE(log.Contains(LogLevel::Error, "bad EntityType: " + c.Text)) << '"' << c.Text << '"';
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u) << '"' << c.Text << '"';
        }
    }
}

// Samples the car bands, mostly at their first or last member. Anything that is not a car gets
// EntityRarity::None, whether it is a truck, a house, 485 in the gap between bands, or -999.
TEST(EntityTest, GetCarRarityTypeFollowsTheCarBands) {
    const std::vector<std::pair<EntityType, EntityRarity>> cases = {
        {EntityType::Citizen0_1, EntityRarity::Rarity0},
        {EntityType::Citizen0_85, EntityRarity::Rarity0},
        {EntityType::Citizen1_20, EntityRarity::Rarity1},
        {EntityType::Citizen2_10, EntityRarity::Rarity2},
        {EntityType::Citizen3_1, EntityRarity::Rarity3},
        {EntityType::DeliveryTruckAuto, EntityRarity::None},
        {EntityType::House1, EntityRarity::None},
        {static_cast<EntityType>(485), EntityRarity::None},
        {static_cast<EntityType>(-999), EntityRarity::None},
    };
    for (const auto& [type, rarity] : cases) {
        EXPECT_EQ(Entity::GetCarRarityType(type), rarity) << platform::EnumToString(type);
    }
}

TEST(EntityTest, RaritiesInRandomOrderArePermutationsCoveringEveryOrder) {
    // A fixed seed makes the run repeatable, so the coverage check at the end cannot fail by
    // chance from one run to the next.
    platform::Random::InitState(1234);
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 500; ++i) {
        const auto rarities = Entity::GetRaritiesInRandomOrder();
        std::vector<int> order;
        for (EntityRarity rarity : rarities) {
            order.push_back(static_cast<int>(rarity));
        }
        // Sorts a copy, because the drawn order itself is still needed for the set. A sorted
        // result of 0, 1, 2, 3 proves that no rarity is missing or repeated.
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
        orders.insert(order);
    }
    // Four rarities have 4! = 24 orders. With 500 draws each order is expected about 21 times, so
    // a missing one points to a biased shuffle.
    EXPECT_EQ(orders.size(), 24u);
}

// Replays the selection by hand from the same seed and demands the same result. This fixes the
// algorithm and its use of the generator: a different shuffle, even a fair one, would change
// seeded sequences.
TEST(EntityTest, RaritiesInRandomOrderTakeOneDrawPerPositionFromTheGlobalGenerator) {
    platform::Random::InitState(99);
    std::vector<EntityRarity> remaining(Entity::Rarities.begin(), Entity::Rarities.end());
    std::vector<EntityRarity> expected;
    while (!remaining.empty()) {
        // The upper bound is exclusive, as the index must stay below the size. The ranges shrink
        // from 4 to 1, and a draw is made even when only one rarity is left.
        const int index = platform::Random::Range(0, static_cast<int>(remaining.size()));
        expected.push_back(remaining[index]);
        // Erasing keeps the rest in order. Moving the last element into the hole would give other
        // results for the same draws.
        remaining.erase(remaining.begin() + index);
    }
    // Remembers what the generator yields after the four draws, for comparison once the real
    // function has run.
    const int nextDraw = platform::Random::Range(0, 1000000);

    platform::Random::InitState(99);
    const auto actual = Entity::GetRaritiesInRandomOrder();
    EXPECT_EQ(std::vector<EntityRarity>(actual.begin(), actual.end()), expected);
    // Matches only if the function left the generator in the same state; an extra or skipped draw
    // would shift what later callers get.
    EXPECT_EQ(platform::Random::Range(0, 1000000), nextDraw);
}

// Fixes the order Work, Rest, Play and the display texts. None and 7, a number outside the listed
// types, share one fallback result, so neither is an error.
TEST(WRPTest, TypesAndTaxNames) {
    EXPECT_EQ(WRP::Types, (std::array<WRPType, 3>{WRPType::Work, WRPType::Rest, WRPType::Play}));
    EXPECT_EQ(WRP::GetTaxName(WRPType::Work), "Commercial Tax");
    EXPECT_EQ(WRP::GetTaxName(WRPType::Rest), "Residential Tax");
    EXPECT_EQ(WRP::GetTaxName(WRPType::Play), "Recreation Tax");
    EXPECT_EQ(WRP::GetTaxName(WRPType::None), "");
    EXPECT_EQ(WRP::GetTaxName(static_cast<WRPType>(7)), "");
}

// The hash is the plain enum number, including the negative one of None, so -1 has to work as a
// hash and as a container key.
TEST(EnumComparerTest, HashesAreTheIntegerValuesAndKeyHashContainers) {
    EXPECT_EQ(EntityTypeComparer::Instance.GetHashCode(EntityType::None), -1);
    EXPECT_EQ(EntityTypeComparer::Instance.GetHashCode(EntityType::House3), 2002);
    EXPECT_EQ(EntityRarityComparer::Instance.GetHashCode(EntityRarity::Rarity3), 3);
    EXPECT_EQ(WRPTypeComparer::Instance.GetHashCode(WRPType::Play), 2);
    EXPECT_EQ(EdgeComparer::Instance.GetHashCode(Edge::Right), 3);
    EXPECT_EQ(ShopCategoryComparer::Instance.GetHashCode(ShopCategory::TrafficTools), 6);
    EXPECT_TRUE(EdgeComparer::Instance.Equals(Edge::Left, Edge::Left));
    EXPECT_FALSE(EdgeComparer::Instance.Equals(Edge::Left, Edge::Right));

    // The comparer fills both the hash and the equality parameter, so it needs a call operator
    // with one argument and another with two.
    std::unordered_map<EntityType, int, EntityTypeComparer, EntityTypeComparer> counts;
    counts[EntityType::None] = 1;
    counts[EntityType::FarmR] = 2;
    EXPECT_EQ(counts.at(EntityType::None), 1);
    EXPECT_EQ(counts.at(EntityType::FarmR), 2);
}

} // namespace
