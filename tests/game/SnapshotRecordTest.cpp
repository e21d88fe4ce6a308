/*
 * Pins the JSON form of the game's saved records: key names and their order, enumerations as
 * numbers or names, and lists that are absent. Filled snapshots go through Case, which writes each
 * one as text, reads it back, writes it again and also streams it, and keeps all the results in a
 * RecordCase. One test compares those results for the whole list from Cases, while the others look
 * into nested records, single stored values and the reading of an empty object. FilledGoals and
 * FilledReport supply the larger records to more than one test.
 */
#include "buildings/Resource.h"
#include "dialogs/DialogWelcomeBack.h"
#include "dialogs/UIShop.h"
#include "hud/HUDAssistant.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/JsonTextWriter.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/DeliveryHistory.h"
#include "progression/DeliverySelector.h"
#include "progression/GoalManager.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Json;

// Gives the keys in the order the object holds them. The expected lists are not alphabetical
// ("Coins", "Gems", "ExpansionCards"), so these checks rely on Json keeping the order in which
// fields were written.
std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// A filled record as JSON, the keys it must show in order, and its JSON after a write-read-write pass.
struct RecordCase {
    // Used in failure messages, since all records are checked in one loop.
    std::string Name;
    Json Written;
    std::vector<std::string> Keys;
    // Stays a null value when the text could not be read, so the comparison with Written then
    // fails as well.
    Json Rewritten;
    std::string Text;
    // The text from the streaming writer, which must equal Text character for character.
    std::string StreamedText;
};

// Reads back from the text and not from the tree, so number formatting and parsing are part of the
// round trip. A failed read is reported without stopping, and the remaining records are still
// checked.
template <typename Record>
RecordCase Case(std::string name, const Record& filled, std::vector<std::string> keys) {
    const std::string text = platform::ToJsonText(filled);
    std::string reason;
    const std::optional<Record> read = platform::FromJsonText<Record>(text, &reason);
    EXPECT_TRUE(read.has_value()) << name << ": " << reason;
    // The name is moved only here, after the message above has used it.
    return {std::move(name),
            platform::ToJson(filled),
            std::move(keys),
            read ? platform::ToJson(*read) : Json(),
            text,
            platform::StreamJsonText(filled)};
}

// Three equal slots with values that a careless conversion would change.
GoalManager::Snapshot FilledGoals() {
    GoalManager::Snapshot goals;
    goals.IsTutorial = true;
    goals.Selector.m_currentLevel = 0;
    goals.Selector.m_currentBucket = 0;
    goals.Selector.m_usedGoals = {true, false, true};
    GoalManager::Snapshot::SlotData slot;
    // One negative time and one with 14 significant digits, which would come back altered if it
    // passed through a float.
    slot.StartTimes = {-43200.0, 1234.5678901234};
    // Filled by position: Level 0, Bucket 0, Index 2.
    slot.ActiveGoalId = {0, 0, 2};
    slot.ProgressCount = 3;
    slot.ProgressCountX = 1;
    slot.ProgressCountY = 2;
    slot.IsNew = true;
    goals.Slots = std::vector<GoalManager::Snapshot::SlotData>(3, slot);
    return goals;
}

// Some fields are left at their defaults on purpose of the key checks: totalPullsRarity1 and
// pullNumberGlobal, for example, are not set here but must still be written.
DeliveryReport FilledReport() {
    DeliveryReport report;
    // With the top bit set the value is negative as an int64_t, so it has to be written and read
    // as a signed 64-bit integer.
    report.localTime = (int64_t{1} << 63) | 638000000000000000;
    report.deliveryNumber = 4;
    report.deliveryType = EntityType::DeliveryTruckAuto;
    report.gameLevel = 2;
    // A single mix whose four shares add up to 100.
    report.rarityMixes = {{70, 20, 9, 1}};
    // None is included because it is stored as a negative number, unlike Rarity2.
    report.rarityChosen = {EntityRarity::None, EntityRarity::Rarity2};
    report.autoGemQty = 5;
    report.autoGemIndex = 1;
    report.itemCountPerRarity = {1, 0, 1, 0};
    report.totalPullsRarity0 = 7;
    DeliveryReport::PullData pull;
    pull.pullNumberBucket = 3;
    pull.rarity = EntityRarity::Rarity2;
    // Braces fill the item by position, so a field inserted in the middle of the struct would
    // shift the values after it.
    pull.bucketItems = {{EntityType::House2, 4, false, true, true, false, 100, 200, 50}};
    pull.chosenIndex = 0;
    pull.chosenQty = 2;
    report.pullData = {pull};
    return report;
}

// One entry for each snapshot type, with its top-level keys in the order they are written. A field
// added to, renamed in or moved within a snapshot needs the same change in its list here.
std::vector<RecordCase> Cases() {
    std::vector<RecordCase> cases;
    cases.push_back(Case("Currency", Currency::Snapshot{1200, 35, 4}, {"Coins", "Gems", "ExpansionCards"}));
    cases.push_back(
        Case("Resource", Resource::Snapshot{10, 20, 30, 100, 200, 300},
             {"LevelPower", "LevelFood", "LevelRoads", "StoragePower", "StorageFood", "StorageRoads"}));

    CardManager::Snapshot cards;
    cards.m_cardData = {{EntityState::Discovered, EntityType::House2, true, 0}};
    cases.push_back(Case("CardManager", cards, {"m_cardData"}));

    UIShop::Snapshot shop;
    // Cards is optional, so it must be given a value before anything can be set in it.
    shop.Cards.emplace();
    shop.Cards->Set(EntityType::House1, 2);
    shop.Cards->Set(EntityType::Recreation2, 1);
    cases.push_back(Case("UIShop", shop, {"Cards"}));

    cases.push_back(Case("GoalManager", FilledGoals(), {"IsTutorial", "Selector", "Slots"}));

    DeliverySelector::Snapshot selector;
    selector.BucketSelectors = {{{100, 33}, {0, 5}, 9}};
    selector.AutoGemIndex = 2;
    selector.TotalDeliveries = 11;
    // The four rarity counts below add up to this total: 30 + 6 + 3 + 1 = 40.
    selector.TotalPulls = 40;
    selector.TotalPullsRarity0 = 30;
    selector.TotalPullsRarity1 = 6;
    selector.TotalPullsRarity2 = 3;
    selector.TotalPullsRarity3 = 1;
    selector.TotalPullsAutoGems = 2;
    selector.TotalAutoGemsQty = 10;
    cases.push_back(Case("DeliverySelector", selector,
                         {"BucketSelectors", "AutoGemIndex", "TotalDeliveries", "TotalPulls",
                          "TotalPullsRarity0", "TotalPullsRarity1", "TotalPullsRarity2", "TotalPullsRarity3",
                          "TotalPullsAutoGems", "TotalAutoGemsQty"}));

    cases.push_back(
        Case("DeliveryHistory", DeliveryHistory::Snapshot{std::vector{FilledReport()}}, {"Reports"}));

    // The flags alternate, so a reader that took a neighbour's value for a field would change the
    // rewritten text.
    HUDAssistant::Snapshot assistant{true, false, true, false, true, false, true, false, true, false, true};
    cases.push_back(
        Case("HUDAssistant", assistant,
             {"LowPowerTipShown", "LowFoodTipShown", "LowRoadsTipShown", "ResourceCollectionShown",
              "PowerTipShown", "FoodTipShown", "RoadsTipShown", "TasksTipShown", "TasksReminderTipShown",
              "ExpansionPopTipShown", "CanAffordExpansionTipShown"}));
    cases.push_back(
        Case("DialogWelcomeBack", DialogWelcomeBack::Snapshot{1, 3}, {"LastTrucks", "CitizensWaiting"}));

    // The braces make a list of two bays, 0 and 1. The time 9876.125 has an exact binary form, so
    // it must come back without rounding.
    cases.push_back(Case("SpawnerAutoDeliveries",
                         SpawnerAutoDeliveries::Snapshot{std::vector{0, 1}, 9876.125},
                         {"OccupiedBays", "TimeOfNextArrival"}));

    SpawnerRewardDeliveries::Snapshot rewards;
    rewards.ActiveDeliveries = {{2, "DeliveryTruckReward3", 100.5, 400.25}};
    cases.push_back(Case("SpawnerRewardDeliveries", rewards, {"ActiveDeliveries"}));

    SpawnerCitizenVehicles::Snapshot citizens;
    citizens.AvailableRarities = {EntityRarity::Rarity0, EntityRarity::Rarity3};
    citizens.RarityMixBucketIndex = 2;
    // A float with an exact binary value, so writing it as text and reading it back cannot change
    // its digits.
    citizens.EnRouteTimeSpan = 90.5f;
    citizens.TimeOfNextArrival = 123456.789;
    citizens.Arrivals = {{"Citizen0_1", 222.5}};
    cases.push_back(Case(
        "SpawnerCitizenVehicles", citizens,
        {"AvailableRarities", "RarityMixBucketIndex", "EnRouteTimeSpan", "TimeOfNextArrival", "Arrivals"}));
    return cases;
}

TEST(SnapshotRecordTest, EveryRecordWritesItsFieldsInOrderAndReadsBackUnchanged) {
    for (const RecordCase& c : Cases()) {
        EXPECT_EQ(KeysOf(c.Written), c.Keys) << c.Name;
        // Compares the dumped text and not the values, so a change in key order or number format
        // counts as a difference too.
        EXPECT_EQ(c.Rewritten.dump(), c.Written.dump()) << c.Name;
        EXPECT_EQ(c.StreamedText, c.Text) << c.Name << ": the streamed text is the tree's text";
    }
}

// The key lists in Cases reach only the top level of a record. This follows the nested ones down,
// since a reordered inner struct would read back unchanged and pass the round trip.
TEST(SnapshotRecordTest, NestedRecordsKeepTheirOwnFieldOrder) {
    const Json goals = platform::ToJson(FilledGoals());
    EXPECT_EQ(KeysOf(goals["Selector"]),
              (std::vector<std::string>{"m_currentLevel", "m_currentBucket", "m_usedGoals"}));
    EXPECT_EQ(KeysOf(goals["Slots"][0]),
              (std::vector<std::string>{"StartTimes", "ActiveGoalId", "ProgressCount", "ProgressCountX",
                                        "ProgressCountY", "IsNew"}));
    EXPECT_EQ(KeysOf(goals["Slots"][0]["ActiveGoalId"]),
              (std::vector<std::string>{"Level", "Bucket", "Index"}));

    // The expected keys include fields that FilledReport never sets, so a writer that left out
    // default values would fail here.
    const Json report = platform::ToJson(FilledReport());
    EXPECT_EQ(KeysOf(report),
              (std::vector<std::string>{"localTime", "deliveryNumber", "deliveryType", "gameLevel",
                                        "rarityMixes", "rarityChosen", "autoGemQty", "autoGemIndex",
                                        "itemCountPerRarity", "totalPullsRarity0", "totalPullsRarity1",
                                        "totalPullsRarity2", "totalPullsRarity3", "totalPullsAutoGems",
                                        "totalAutoGemsQty", "pullData"}));
    EXPECT_EQ(
        KeysOf(report["pullData"][0]),
        (std::vector<std::string>{"pullNumberBucket", "pullNumberGlobal", "rarity", "numItemsAvailable",
                                  "unpickedStreakThreshold", "bucketItems", "chosenIndex", "chosenQty"}));
    EXPECT_EQ(KeysOf(report["pullData"][0]["bucketItems"][0]),
              (std::vector<std::string>{"entityType", "pullsSinceLastPick", "itemAlreadyInBatch", "available",
                                        "urgent", "unpickedStreak", "weightIn", "weightUse", "weightOut"}));
    EXPECT_EQ(KeysOf(report["rarityMixes"][0]),
              (std::vector<std::string>{"Rarity0", "Rarity1", "Rarity2", "Rarity3"}));
}

// Card records and reports store enumerations as numbers; the spawners and the shop store entity types by
// name.
TEST(SnapshotRecordTest, EnumerationsAreStoredAsTheFileExpects) {
    CardManager::Snapshot cards;
    cards.m_cardData = {{EntityState::Hidden, EntityType::House2, false, 0}};
    const Json card = platform::ToJson(cards)["m_cardData"][0];
    // The stored number is the enumerator's value, so reordering EntityState would change the
    // meaning of cards already saved.
    EXPECT_EQ(card["m_state"], 3);
    EXPECT_EQ(card["m_key"], static_cast<int>(EntityType::House2));

    UIShop::Snapshot shop;
    shop.Cards.emplace();
    shop.Cards->Set(EntityType::House1, 2);
    const Json shopJson = platform::ToJson(shop)["Cards"];
    // The shop's cards become two parallel lists: the type at an index of EntityTypes owns the
    // count at the same index of Vals, here House1 with 2.
    EXPECT_EQ(shopJson["EntityTypes"][0], "House1");
    EXPECT_EQ(shopJson["Vals"][0], 2);

    SpawnerCitizenVehicles::Snapshot citizens;
    citizens.AvailableRarities = {EntityRarity::Rarity3};
    citizens.Arrivals = {{"Citizen0_1", 1.0}};
    const Json citizenJson = platform::ToJson(citizens);
    // Rarities are stored as numbers even in this record, whose arrivals hold the type by name.
    EXPECT_EQ(citizenJson["AvailableRarities"][0], 3);
    EXPECT_EQ(citizenJson["Arrivals"][0]["EntityType"], "Citizen0_1");

    const Json report = platform::ToJson(FilledReport());
    EXPECT_EQ(report["deliveryType"], static_cast<int>(EntityType::DeliveryTruckAuto));
    // None is stored as -1, so the reader has to accept negative values.
    EXPECT_EQ(report["rarityChosen"][0], -1);
    // Read as a 64-bit integer because the value does not fit an int. A second FilledReport builds
    // the same constant to compare with.
    EXPECT_EQ(report["localTime"].get<int64_t>(), FilledReport().localTime);
}

// The restores treat a missing list as nothing saved, so an empty object must read as absent lists.
TEST(SnapshotRecordTest, MissingListsReadAsAbsent) {
    // The result is dereferenced at once, since an empty object must be read successfully and not
    // rejected. Absent also has to stay distinct from an empty list, which would have a value.
    EXPECT_FALSE(platform::FromJsonText<SpawnerAutoDeliveries::Snapshot>("{}")->OccupiedBays.has_value());
    EXPECT_FALSE(
        platform::FromJsonText<SpawnerRewardDeliveries::Snapshot>("{}")->ActiveDeliveries.has_value());
    // Kept in a variable because this record has two lists that can be missing independently.
    const auto citizens = platform::FromJsonText<SpawnerCitizenVehicles::Snapshot>("{}");
    EXPECT_FALSE(citizens->AvailableRarities.has_value());
    EXPECT_FALSE(citizens->Arrivals.has_value());
    EXPECT_FALSE(platform::FromJsonText<DeliverySelector::Snapshot>("{}")->BucketSelectors.has_value());
    EXPECT_FALSE(platform::FromJsonText<DeliveryHistory::Snapshot>("{}")->Reports.has_value());
    EXPECT_FALSE(platform::FromJsonText<CardManager::Snapshot>("{}")->m_cardData.has_value());
    EXPECT_FALSE(platform::FromJsonText<GoalManager::Snapshot>("{}")->Slots.has_value());
    EXPECT_FALSE(platform::FromJsonText<UIShop::Snapshot>("{}")->Cards.has_value());
}

} // namespace
