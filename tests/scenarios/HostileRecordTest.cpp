/*
 * Damages one value at a time in a sound saved city and checks that the city still loads, with the
 * damage repaired or dropped and reported in one log line. SoundCity builds the record, a case's
 * Damage changes it, and the test writes it as Game1.json, boots and enters the slot. The case's
 * Line is then looked up in the log and its Check looks at the loaded city through the singletons.
 * Expected numbers in the cases lean on the values in SoundCity, so changing one there means
 * changing the checks as well.
 */
#include "buildings/Building.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "map/Map.h"
#include "platform/scene/DateTime.h"
#include "platform/storage/JsonText.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "support/SaveFiles.h"
#include "support/Scenario.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::Json;
using scenario::Scenario;

// Appears in the expected log line as 2147483647, so the two have to agree.
constexpr int kMax = std::numeric_limits<int>::max();

// A saved citizen who works in building 6 and lives in building 5, the two that SoundCity has. The
// play building is -1, an id that neither of them has. Type and drive can be replaced to make a
// record that is well formed but doesn't belong among the citizens.
Json Citizen(int64_t spawnId, const char* type = "Citizen0_1", const char* drive = "Commute") {
    return {{"SpawnId", spawnId},       {"EntityType", type},       {"DriveType", drive},
            {"BuildingSpawnIdWork", 6}, {"BuildingSpawnIdRest", 5}, {"BuildingSpawnIdPlay", -1},
            {"Happiness", 0.5},         {"TimeUntilLeave", -1.0},   {"LastActiveCount", 0},
            {"LikesRevealed", false}};
}

// One entry of ActiveDeliveries. Both times are zero, so the cases differ by slot and type alone.
Json RewardTruck(int slot, const char* type) {
    return {{"Slot", slot}, {"EntityType", type}, {"TimeOfArrival", 0.0}, {"TimeOfDeparture", 0.0}};
}

// One entry of the gate queue's Arrivals; a case chooses nothing but the type.
Json QueuedCar(const char* type) {
    return {{"EntityType", type}, {"TimeOfDeparture", 1e9}};
}

// A level-1 city past its tutorial with a house, a power plant, a card and a few shop cards, all sound.
Json SoundCity() {
    // Starts from a default snapshot turned into JSON, so the fields that are not set below still
    // have the names and forms that the loader expects.
    GameState::Snapshot record;
    record.Version = GameState::SaveGameVersion;
    record.GameLevel = 1;
    Json city = platform::ToJson(record);
    city["Map"]["Buildings"] = Json::array({{{"SpawnId", 5},
                                             {"EntityType", "House2"},
                                             {"Variant", 0},
                                             {"Level", 1},
                                             {"TilePos", {{"x", 60}, {"y", 60}}},
                                             {"Heading", 0},
                                             {"ResourceProduction", 0.0},
                                             {"CoinProduction", 2.0}},
                                            {{"SpawnId", 6},
                                             {"EntityType", "WorkplacePower1"},
                                             {"Variant", 0},
                                             {"Level", 1},
                                             {"TilePos", {{"x", 66}, {"y", 60}}},
                                             {"Heading", 0},
                                             {"ResourceProduction", 4.0},
                                             {"CoinProduction", 0.0}}});
    // Key 2001 is the card of House2, as the log lines of the card cases show. The card cases
    // damage this one entry.
    city["CardManager"]["m_cardData"] =
        Json::array({{{"m_state", 2}, {"m_key", 2001}, {"m_viewed", true}, {"m_level", 0}}});
    // Two parallel lists, matched by position: House1 has 3 cards and House2 has 4. CityKept and
    // several cases look for that 4.
    city["Shop"]["Cards"] = {{"EntityTypes", {"House1", "House2"}}, {"Vals", {3, 4}}};
    city["Currency"] = {{"Coins", 500}, {"Gems", 7}, {"ExpansionCards", 1}};
    // A fixed moment in UTC, so the record is the same on each run and on machines in other time
    // zones.
    city["GameTime"]["SaveTimeUTC"] =
        platform::DateTime::FromParts(2024, 6, 1, 11, 0, 0, 0, platform::DateTimeKind::Utc)->ToBinary();
    // One truck in slot 0. Cases that leave it alone therefore expect one assigned slot, and those
    // that append start at index 1.
    city["SpawnerRewardDeliveries"]["ActiveDeliveries"] =
        Json::array({RewardTruck(0, "DeliveryTruckReward1")});
    city["SpawnerAutoDeliveries"] = {{"OccupiedBays", Json::array()}, {"TimeOfNextArrival", 0.0}};
    city["SpawnerCitizenVehicles"] = {{"AvailableRarities", {0, 1, 2, 3}},
                                      {"RarityMixBucketIndex", 0},
                                      {"EnRouteTimeSpan", 0.0},
                                      {"TimeOfNextArrival", 0.0},
                                      {"Arrivals", Json::array()}};
    // Goal (1, 0, 0) in slot 0 is the one that the goal cases later look for with RunsGoal.
    // ProgressCount is not written here, so the case that damages it adds the field.
    const Json goalSlot = {{"StartTimes", {1e12, 1e12}},
                           {"ActiveGoalId", {{"Level", 1}, {"Bucket", 0}, {"Index", 0}}}};
    Json emptySlot = goalSlot;
    // An id of -1 in all three parts marks a slot without a goal. Slots 1 and 2 are copies of slot
    // 0 apart from this.
    emptySlot["ActiveGoalId"] = {{"Level", -1}, {"Bucket", -1}, {"Index", -1}};
    city["GoalManager"] = {{"IsTutorial", false},
                           {"Selector",
                            {{"m_currentLevel", 1},
                             {"m_currentBucket", 0},
                             {"m_usedGoals", {true, false, false, false, false, false}}}},
                           {"Slots", {goalSlot, emptySlot, emptySlot}}};
    // A single selector, so one that a case appends is reported as BucketSelectors[1].
    city["DeliverySelector"]["BucketSelectors"] =
        Json::array({{{"ItemWeights", {100}}, {"PullsSinceLastPick", {0}}, {"PullsFromThisBucket", 0}}});
    city["DeliveryHistory"] = {{"Reports", Json::array()}};
    city["WelcomeBack"] = {{"LastTrucks", 1}, {"CitizensWaiting", 0}};
    return city;
}

// Gives null when there is no map as well, so a city that failed to load shows up as a failed
// ASSERT in the checks and not as a crash.
const Building* BuildingOf(int64_t spawnId) {
    return Map::Instance != nullptr ? Map::Instance->GetBuilding(spawnId) : nullptr;
}

const SpawnerRewardDeliveries& Rewards() {
    return *SpawnerRewardDeliveries::Instance;
}

// Needs a loaded map, unlike BuildingOf. The citizen cases call CityKept first and read this
// afterwards.
int Population() {
    return Map::Instance->GetCityPopulation();
}

// Asks for both an active slot and the right id, since a slot object exists whether or not a goal
// runs in it.
bool RunsGoal(int slot, GoalId id) {
    const GoalSlot& held = GoalManager::Instance->GetGoalSlot(slot);
    return held.IsGoalActive() && held.m_activeGoalId == id;
}

// Every lasting amount of the sound city is still there, so a repair never cost more than its record.
void CityKept() {
    // An ASSERT that fails here ends this function but not the check that called it, so the
    // caller's own expectations still run. The function takes and returns nothing, which lets a
    // case name it directly as its Check.
    ASSERT_NE(BuildingOf(5), nullptr);
    ASSERT_NE(BuildingOf(6), nullptr);
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 1);
    EXPECT_EQ(Currency::Instance->TakeSnapshot().Coins, 500);
    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House2), 4);
}

// One kind of damage with its expected outcome. Damage and Check are plain function pointers, so
// the lambdas given for them can't capture anything; what they need comes from their argument,
// from constants or from the singletons. An empty Line stands for an undamaged city, for which no
// warning at all is accepted.
struct Hostile {
    const char* Name;
    void (*Damage)(Json& city);
    // The one line that names the record and the value.
    const char* Line;
    // What the city holds instead.
    void (*Check)();
};

// The warnings and errors of the slot's read (which the title screen's summary does first) and of its load.
std::vector<std::string> WarningsAndErrorsOfTheCity(const Scenario& scenario) {
    std::vector<std::string> lines;
    bool loading = false;
    for (const platform::LogEntry& entry : scenario.Log().Entries()) {
        // Stays true once the load request has been logged, so from there on each warning or error
        // counts. Before it, just those starting with "saved " do, which leaves out start-up
        // messages that have nothing to do with the city.
        loading = loading || entry.Message.starts_with("LOAD REQUEST: GameSlot");
        if (entry.Level != platform::LogLevel::Info && (loading || entry.Message.starts_with("saved ")) &&
            !entry.Message.starts_with("********** GAME SESSION START"))
            lines.push_back(entry.Message);
    }
    return lines;
}

// Takes its cases from the table at the end, so a new kind of damage needs a row there and no new
// test body.
class HostileRecordTest : public testing::TestWithParam<Hostile> {};

// A repair that says nothing makes a damaged city look healthy; each one logs the record and the value.
TEST_P(HostileRecordTest, IsRepairedOrDroppedWithOneLineAndTheCityLoads) {
    const Hostile& hostile = GetParam();
    Scenario scenario;
    Json city = SoundCity();
    hostile.Damage(city);
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before Boot reads it.
    std::ofstream(scenario.DataDir() / "Game1.json", std::ios::binary) << platform::DumpJson(city);
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));

    // The line is compared as a prefix, which lets a case stop before a value it doesn't want to
    // fix. Exactly one match is asked for, so a repair that reports itself twice fails just as a
    // silent one does.
    if (hostile.Line[0] != '\0') {
        EXPECT_EQ(scenario.CountMessagesStartingWith(hostile.Line), 1) << hostile.Line;
    } else {
        // Adds a failure for each stray line and so names them all, where a plain count would tell
        // only how many there were.
        for (const std::string& line : WarningsAndErrorsOfTheCity(scenario))
            ADD_FAILURE() << "a sound city logs: " << line;
    }
    // These three hold for each case, whatever was damaged: no building was refused, the load
    // reached its end, and the file was not set aside as rejected. Repairing one value must not
    // cost the whole save.
    EXPECT_EQ(scenario.CountMessagesStartingWith("not spawning building"), 0);
    EXPECT_TRUE(scenario.Log().ContainsPrefix("loaded user savegame: "));
    EXPECT_TRUE(test_support::RejectedFiles(scenario.DataDir(), "Game1.json").empty());
    hostile.Check();
}

// The rows run through the record roughly by section: buildings, money and cards, level, reward
// trucks, citizens, the other spawners, goals, and the smaller histories. Many damage the JSON
// type, others keep the type but leave the allowed range or contradict another entry. The last
// argument turns Name into the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileRecordTest,
    testing::Values(
        Hostile{"SoundCitySaysNothing", [](Json&) {}, "",
                [] {
                    // The control case. It shows that the record is accepted without complaint, so
                    // a warning in another case comes from its damage.
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_EQ(BuildingOf(5)->m_coinProduction, 2.0f);
                    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House2), 4);
                }},
        Hostile{"LevelZero", [](Json& c) { c["Map"]["Buildings"][0]["Level"] = 0; },
                "saved building [5-House2] Level 0 is not a level of its type: using 1",
                [] {
                    // The house is kept at the lowest level and not dropped, which the line
                    // announces with "using 1".
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_EQ(BuildingOf(5)->m_level, 1);
                }},
        Hostile{"LevelBeyondTheLast", [](Json& c) { c["Map"]["Buildings"][0]["Level"] = 99; },
                "saved building [5-House2] Level 99 is not a level of its type: using ",
                [] {
                    ASSERT_NE(BuildingOf(5), nullptr);
                    // The line stops before the level chosen and the check asks just for less than
                    // 99, so the case still holds when the type gains or loses levels.
                    EXPECT_LT(BuildingOf(5)->m_level, 99);
                }},
        Hostile{"VariantBelowZero", [](Json& c) { c["Map"]["Buildings"][0]["Variant"] = -1; },
                "saved building [5-House2] Variant -1 is not a look of its type: using 0",
                [] {
                    // Variants count from 0 where levels count from 1, hence the different
                    // replacement for a value that is too low.
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_EQ(BuildingOf(5)->m_variant, 0);
                }},
        Hostile{"VariantBeyondTheLast", [](Json& c) { c["Map"]["Buildings"][0]["Variant"] = 99; },
                "saved building [5-House2] Variant 99 is not a look of its type: using ",
                [] {
                    // Left open like the level above: how many looks House2 has is not fixed here.
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_LT(BuildingOf(5)->m_variant, 99);
                }},
        Hostile{"StoreFarBelowZero", [](Json& c) { c["Map"]["Buildings"][1]["ResourceProduction"] = -1e30; },
                "saved building [6-WorkplacePower1] ResourceProduction ",
                [] {
                    // The line ends before the number, so the case doesn't depend on how -1e30 is
                    // printed. What matters is that the store is not negative afterwards.
                    ASSERT_NE(BuildingOf(6), nullptr);
                    EXPECT_GE(BuildingOf(6)->m_resourceProduction, 0.0f);
                }},
        Hostile{"CoinStoreBelowZero", [](Json& c) { c["Map"]["Buildings"][0]["CoinProduction"] = -3.5; },
                "saved building [5-House2] CoinProduction -3.5 is not a store: dropped",
                [] {
                    // The check allows any store from zero up, as the house may already have
                    // produced something since the bad value was dropped.
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_GE(BuildingOf(5)->m_coinProduction, 0.0f);
                }},
        Hostile{"TypeWithATrailingSpace", [](Json& c) { c["Map"]["Buildings"][0]["EntityType"] = "House2 "; },
                "EntityType \"House2 \" read as House2",
                [] {
                    // The type is still recognised, so the house survives, and the line quotes the
                    // saved text so that the extra space can be seen.
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_EQ(BuildingOf(5)->m_entityType, EntityType::House2);
                }},
        Hostile{"NegativeCoins", [](Json& c) { c["Currency"]["Coins"] = -40; },
                "saved Currency.Coins -40 is negative: using 0",
                [] {
                    // CityKept can't be used here because it expects the 500 coins that this case
                    // has overwritten.
                    EXPECT_EQ(Currency::Instance->TakeSnapshot().Coins, 0);
                }},
        Hostile{"NegativeGems", [](Json& c) { c["Currency"]["Gems"] = -1; },
                "saved Currency.Gems -1 is negative: using 0",
                [] {
                    EXPECT_EQ(Currency::Instance->TakeSnapshot().Gems, 0);
                }},
        Hostile{"CardLevelBelowZero", [](Json& c) { c["CardManager"]["m_cardData"][0]["m_level"] = -5; },
                "[CardManager] saved card [House2] m_level -5 is not a card level: using 0",
                [] {
                    // The card itself stays and falls back to level 0.
                    EXPECT_EQ(CardManager::Instance->GetCardLevel(EntityType::House2), 0);
                }},
        Hostile{"CardLevelAtTheLimit", [](Json& c) { c["CardManager"]["m_cardData"][0]["m_level"] = kMax; },
                "[CardManager] saved card [House2] m_level 2147483647 is not a card level: using 0",
                [] {
                    // A level far too high also goes back to 0. It is not cut down to the highest
                    // level, so damage can't hand out a fully upgraded card.
                    EXPECT_EQ(CardManager::Instance->GetCardLevel(EntityType::House2), 0);
                }},
        Hostile{"CardOfATypeWithoutCards",
                [](Json& c) {
                    // The entry has the right form and its key is a real type, Citizen1_1. It is
                    // refused because that type has no card, not because it can't be read.
                    c["CardManager"]["m_cardData"].push_back(
                        {{"m_state", 2}, {"m_key", 700}, {"m_viewed", true}, {"m_level", 0}});
                },
                "[CardManager] skipped saved card of [Citizen1_1], which has no card",
                [] {
                    // Looks through the whole collection, since the skipped card must be absent
                    // and not merely reset.
                    const auto snapshot = CardManager::Instance->TakeSnapShot();
                    for (const CardManager::CardData& card : *snapshot.m_cardData)
                        EXPECT_NE(card.m_key, EntityType::Citizen1_1);
                }},
        Hostile{"MoreShopTypesThanValues",
                [](Json& c) { c["Shop"]["Cards"]["EntityTypes"].push_back("House3"); },
                "3 keys but 2 values: 1 unpaired keys dropped (at Shop.Cards)",
                [] {
                    // Pairs are made from the front: of three types and two values, House1 and
                    // House2 keep their counts and House3 is left without one. Dropping the list
                    // instead would have lost the 4 cards.
                    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House2), 4);
                    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House3), 0);
                }},
        Hostile{"LevelAsText", [](Json& c) { c["GameLevel"] = "three"; },
                "saved GameLevel: expected an integer, got a string: using the default",
                [] {
                    // The level falls back to its default of 0, so CityKept, which expects 1,
                    // doesn't fit. The buildings have to be there all the same.
                    ASSERT_NE(BuildingOf(5), nullptr);
                    EXPECT_EQ(Scenario::TheGame().GameLvl(), 0);
                }},
        Hostile{"LevelBeyondInt", [](Json& c) { c["GameLevel"] = 2147483648u; },
                "saved GameLevel: integer 2147483648 out of range: using the default",
                [] {
                    // The value is one above the largest int and would turn negative if it were
                    // simply narrowed. It must be reported as out of range, and the buildings must
                    // still load.
                    ASSERT_NE(BuildingOf(5), nullptr);
                }},
        Hostile{"LevelAsAFraction", [](Json& c) { c["GameLevel"] = 2.5; },
                "saved GameLevel: expected an integer, got 2.5: using the default",
                [] {
                    // A fraction is refused outright and neither rounded nor cut to 2.
                    ASSERT_NE(BuildingOf(5), nullptr);
                }},
        Hostile{"RewardTruckSlotAsText",
                [](Json& c) { c["SpawnerRewardDeliveries"]["ActiveDeliveries"][0]["Slot"] = "zero"; },
                "saved SpawnerRewardDeliveries.ActiveDeliveries[0].Slot: expected an integer, got a string: "
                "using the default",
                [] {
                    // The slot's default is 0, which is also where this truck stood, so it is
                    // still found there.
                    CityKept();
                    EXPECT_EQ(Rewards().GetSlotType(0), EntityType::DeliveryTruckReward1);
                }},
        Hostile{"RewardTrucksNotAList", [](Json& c) { c["SpawnerRewardDeliveries"]["ActiveDeliveries"] = 3; },
                "saved SpawnerRewardDeliveries.ActiveDeliveries: expected an array, got a number: using the "
                "default",
                [] {
                    // With the list itself unreadable there is no entry left to save, so no slot
                    // is assigned, while the rest of the city stays.
                    CityKept();
                    EXPECT_EQ(Rewards().GetNumAssignedSlots(), 0);
                }},
        Hostile{
            "RewardTruckNotAnObject",
            [](Json& c) { c["SpawnerRewardDeliveries"]["ActiveDeliveries"].push_back(true); },
            "saved SpawnerRewardDeliveries.ActiveDeliveries[1]: expected an object, got a boolean: dropped",
            [] {
                // The stray value is element 1. It goes alone, and the sound truck at element 0
                // keeps its slot.
                CityKept();
                EXPECT_EQ(Rewards().GetNumAssignedSlots(), 1);
            }},
        Hostile{
            "RewardTruckInSlotMinusOne",
            [](Json& c) { c["SpawnerRewardDeliveries"]["ActiveDeliveries"][0]["Slot"] = -1; },
            "SpawnerRewardDeliveries: not restoring the saved DeliveryTruckReward1 in slot -1: there is no "
            "such slot",
            [] {
                // The truck is given up and not moved to a free slot, so the count is 0.
                CityKept();
                EXPECT_EQ(Rewards().GetNumAssignedSlots(), 0);
            }},
        Hostile{
            "RewardTruckInSlot99",
            [](Json& c) { c["SpawnerRewardDeliveries"]["ActiveDeliveries"][0]["Slot"] = 99; },
            "SpawnerRewardDeliveries: not restoring the saved DeliveryTruckReward1 in slot 99: there is no "
            "such slot",
            [] {
                // The same rule at the upper end: slot 99 is not brought down to the last real
                // one.
                CityKept();
                EXPECT_EQ(Rewards().GetNumAssignedSlots(), 0);
            }},
        Hostile{"SecondRewardTruckInOneSlot",
                [](Json& c) {
                    // Both trucks are sound on their own; the conflict lies in the shared slot 0.
                    c["SpawnerRewardDeliveries"]["ActiveDeliveries"].push_back(
                        RewardTruck(0, "DeliveryTruckReward2"));
                },
                "SpawnerRewardDeliveries: not restoring the saved DeliveryTruckReward2 in slot 0: the slot "
                "already "
                "holds a DeliveryTruckReward1",
                [] {
                    // The entry that comes first in the list keeps the slot.
                    CityKept();
                    EXPECT_EQ(Rewards().GetSlotType(0), EntityType::DeliveryTruckReward1);
                    EXPECT_EQ(Rewards().GetNumAssignedSlots(), 1);
                }},
        Hostile{"FourRewardTrucks",
                [](Json& c) {
                    // Together with the truck in slot 0 the first two additions fill slots 1 and
                    // 2. The third claims slot 1 again and is refused, which leaves 3 of the 4.
                    Json& trucks = c["SpawnerRewardDeliveries"]["ActiveDeliveries"];
                    trucks.push_back(RewardTruck(1, "DeliveryTruckReward2"));
                    trucks.push_back(RewardTruck(2, "DeliveryTruckReward3"));
                    trucks.push_back(RewardTruck(1, "DeliveryTruckReward4"));
                },
                "SpawnerRewardDeliveries: not restoring the saved DeliveryTruckReward4 in slot 1: the slot "
                "already "
                "holds a DeliveryTruckReward2",
                [] {
                    CityKept();
                    EXPECT_EQ(Rewards().GetNumAssignedSlots(), 3);
                }},
        Hostile{"RewardEntryOfAHouse",
                [](Json& c) { c["SpawnerRewardDeliveries"]["ActiveDeliveries"][0]["EntityType"] = "House2"; },
                "SpawnerRewardDeliveries: not restoring the saved House2 in slot 0: it is no reward truck",
                [] {
                    // House2 is a valid type, so the entry can be read; the spawner itself has to
                    // turn it away.
                    CityKept();
                    EXPECT_EQ(Rewards().GetNumAssignedSlots(), 0);
                }},
        Hostile{"CitizenOnTheHighway",
                [](Json& c) { c["Map"]["Vehicles"] = {Citizen(20, "Citizen0_1", "Highway")}; },
                "not spawning vehicle [20-Citizen0_1] because drive type Highway is no commute",
                [] {
                    // The type is a citizen's, but the drive type is not Commute, so the car must
                    // not be counted in the population.
                    CityKept();
                    EXPECT_EQ(Population(), 0);
                }},
        Hostile{"CitizenInATruck",
                [](Json& c) { c["Map"]["Vehicles"] = {Citizen(20, "DeliveryTruckReward1")}; },
                "not spawning vehicle [20-DeliveryTruckReward1] because it is no citizen car",
                [] {
                    // Counts cars by drive type, because this record claims to commute: a truck
                    // let in by mistake would appear under Commute.
                    CityKept();
                    EXPECT_EQ(Map::Instance->GetVehicleCount(Vehicle::DriveType::Commute), 0);
                }},
        Hostile{"CitizenHappinessAsText",
                [](Json& c) {
                    // The braces make a list with one element, which is why the line below names
                    // Vehicles[0].
                    c["Map"]["Vehicles"] = {Citizen(20)};
                    c["Map"]["Vehicles"][0]["Happiness"] = "glad";
                },
                "saved Map.Vehicles[0].Happiness: expected a number, got a string: using the default",
                [] {
                    // Just the happiness is replaced by its default. The citizen still moves in,
                    // so the population is 1.
                    CityKept();
                    EXPECT_EQ(Population(), 1);
                }},
        Hostile{"CitizensNotAList", [](Json& c) { c["Map"]["Vehicles"] = "many"; },
                "saved Map.Vehicles: expected an array, got a string: using the default",
                [] {
                    // The unreadable list counts as empty, and the city loads without citizens.
                    CityKept();
                    EXPECT_EQ(Population(), 0);
                }},
        Hostile{"ThousandsOfCitizens",
                [](Json& c) {
                    // Ids 1000 to 3999 make 3000 citizens and stay clear of the building ids 5 and
                    // 6. Homes and gate queue take 4 of them, so the single line must report 3000
                    // - 4 = 2996.
                    c["Map"]["Vehicles"] = Json::array();
                    for (int64_t id = 1000; id < 4000; ++id)
                        c["Map"]["Vehicles"].push_back(Citizen(id));
                },
                "not spawning 2996 more saved citizens: the city's homes and gate queue hold 4",
                [] {
                    // Four is what this city can hold, so the figure depends on the house and gate
                    // queue that SoundCity gives it.
                    CityKept();
                    EXPECT_EQ(Population(), 4);
                }},
        Hostile{"AutoTruckBayAsText", [](Json& c) { c["SpawnerAutoDeliveries"]["OccupiedBays"] = {"zero"}; },
                "saved SpawnerAutoDeliveries.OccupiedBays[0]: expected an integer, got a string: using the "
                "default",
                CityKept},
        Hostile{"AutoTruckInBay7", [](Json& c) { c["SpawnerAutoDeliveries"]["OccupiedBays"] = {7}; },
                "SpawnerAutoDeliveries: not restoring the truck of saved bay 7: there is no such bay",
                CityKept},
        Hostile{"CitizenRarityAsABoolean",
                [](Json& c) { c["SpawnerCitizenVehicles"]["AvailableRarities"][1] = true; },
                "saved SpawnerCitizenVehicles.AvailableRarities[1]: expected an enum name or number, got a "
                "boolean: using the default",
                CityKept},
        Hostile{
            "EnRouteTimeBeyondAFloat", [](Json& c) { c["SpawnerCitizenVehicles"]["EnRouteTimeSpan"] = 1e39; },
            "saved SpawnerCitizenVehicles.EnRouteTimeSpan: number 1e+39 beyond the range of a float: using "
            "the default",
            CityKept},
        Hostile{"MoreQueuedCarsThanTheGateHolds",
                [](Json& c) {
                    // Five cars for a queue of three, so one line reports the 2 left over instead
                    // of one line for each car.
                    for (int i = 0; i < 5; ++i)
                        c["SpawnerCitizenVehicles"]["Arrivals"].push_back(QueuedCar("Citizen0_2"));
                },
                "SpawnerCitizenVehicles: the gate queue holds 3 cars: not restoring 2 more saved arrivals",
                [] {
                    CityKept();
                    // The queue is filled to its limit and not emptied because the list was too
                    // long.
                    EXPECT_EQ(SpawnerCitizenVehicles::Instance->NumQueuedCars(), 3);
                }},
        Hostile{"QueuedTruck",
                [](Json& c) {
                    c["SpawnerCitizenVehicles"]["Arrivals"].push_back(QueuedCar("DeliveryTruckReward1"));
                },
                "SpawnerCitizenVehicles: not restoring the saved arrival DeliveryTruckReward1: it is no "
                "citizen car",
                [] {
                    // The truck was the sole arrival, so the queue ends up empty.
                    CityKept();
                    EXPECT_EQ(SpawnerCitizenVehicles::Instance->NumQueuedCars(), 0);
                }},
        Hostile{
            "GoalProgressAsText", [](Json& c) { c["GoalManager"]["Slots"][0]["ProgressCount"] = "half"; },
            "saved GoalManager.Slots[0].ProgressCount: expected an integer, got a string: using the default",
            [] {
                // Progress falls back to its default, but the goal itself goes on in slot 0.
                CityKept();
                EXPECT_TRUE(RunsGoal(0, {1, 0, 0}));
            }},
        Hostile{"GoalSlotsNotAList", [](Json& c) { c["GoalManager"]["Slots"] = Json::object(); },
                "saved GoalManager.Slots: expected an array, got an object: using the default",
                [] {
                    // Losing the slots must not send the city back into the tutorial; that flag is
                    // stored beside the list and is still sound.
                    CityKept();
                    EXPECT_FALSE(GoalManager::Instance->IsTutorial());
                }},
        Hostile{"GoalSlotNotAnObject", [](Json& c) { c["GoalManager"]["Slots"][2] = 7; },
                "saved GoalManager.Slots[2]: expected an object, got a number: dropped",
                [] {
                    // Damages the last slot, which held no goal, so dropping it takes nothing from
                    // the player.
                    CityKept();
                    EXPECT_FALSE(GoalManager::Instance->IsTutorial());
                }},
        Hostile{"OneGoalInTwoSlots",
                [](Json& c) { c["GoalManager"]["Slots"][1] = c["GoalManager"]["Slots"][0]; },
                "GoalManager.Restore(): not starting goalId (1, 0, 0) - goalSlot[1]: it runs in goalSlot[0]",
                [] {
                    // As with the trucks, the first entry wins: slot 0 goes on with the goal and
                    // slot 1 is left empty, so one goal can't count or pay twice.
                    CityKept();
                    EXPECT_TRUE(RunsGoal(0, {1, 0, 0}));
                    EXPECT_FALSE(GoalManager::Instance->GetGoalSlot(1).IsGoalActive());
                }},
        Hostile{"TutorialFlagAsText", [](Json& c) { c["GoalManager"]["IsTutorial"] = "no"; },
                "saved GoalManager.IsTutorial: expected true or false, got a string: using the default",
                [] {
                    // The default is false, the value that SoundCity had, so the city stays past
                    // its tutorial and its goal keeps running.
                    CityKept();
                    EXPECT_FALSE(GoalManager::Instance->IsTutorial());
                    EXPECT_TRUE(RunsGoal(0, {1, 0, 0}));
                }},
        Hostile{"UsedGoalAsText", [](Json& c) { c["GoalManager"]["Selector"]["m_usedGoals"][3] = "no"; },
                "saved GoalManager.Selector.m_usedGoals[3]: expected true or false, got a string: using the "
                "default",
                [] {
                    // One bad flag in the selector's list has no effect on the goal that is
                    // already running.
                    CityKept();
                    EXPECT_TRUE(RunsGoal(0, {1, 0, 0}));
                }},
        Hostile{
            "AdvisorTipAsANumber", [](Json& c) { c["AssistantHistory"]["PowerTipShown"] = 1; },
            "saved AssistantHistory.PowerTipShown: expected true or false, got a number: using the default",
            CityKept},
        Hostile{"AdvisorHistoryNotAnObject", [](Json& c) { c["AssistantHistory"] = Json::array(); },
                "saved AssistantHistory: expected an object, got an array: using the default", CityKept},
        Hostile{"WelcomeBackTrucksAsText", [](Json& c) { c["WelcomeBack"]["LastTrucks"] = "one"; },
                "saved WelcomeBack.LastTrucks: expected an integer, got a string: using the default",
                CityKept},
        Hostile{"DeliveryReportNotAnObject", [](Json& c) { c["DeliveryHistory"]["Reports"] = {5}; },
                "saved DeliveryHistory.Reports[0]: expected an object, got a number: dropped", CityKept},
        Hostile{"DeliveryCounterAsText", [](Json& c) { c["DeliverySelector"]["TotalPulls"] = "many"; },
                "saved DeliverySelector.TotalPulls: expected an integer, got a string: using the default",
                CityKept},
        Hostile{"BucketSelectorNotAnObject",
                [](Json& c) { c["DeliverySelector"]["BucketSelectors"].push_back("x"); },
                "saved DeliverySelector.BucketSelectors[1]: expected an object, got a string: dropped",
                CityKept}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
