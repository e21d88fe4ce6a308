/*
 * Exercises the life of a slot file: when a requested save reaches the disk, what the file looks
 * like, how it loads back, and what happens when it is damaged, oversized, not a file at all or
 * impossible to write. Most tests put bytes at a slot's path, enter that slot through a Scenario,
 * and then judge the outcome by the log lines, the city's level and the files set aside. The order
 * matters: a slot file has to be in place before the slot is entered, and the log is cleared where
 * earlier lines would spoil a count.
 */
#include "core/Utils.h"
#include "dialogs/DialogGameFinished.h"
#include "dialogs/DialogWelcomeBack.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/UITitleScreen.h"
#include "hud/UIMessage.h"
#include "map/Map.h"
#include "platform/scene/Time.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/JsonTextWriter.h"
#include "progression/Currency.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalManager.h"
#include "services/GameTime.h"
#include "support/SaveFiles.h"
#include "support/Scenario.h"
#include "vehicles/Vehicle.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using scenario::Scenario;
using test_support::ReadBytes;
using test_support::RejectedFiles;
using test_support::TopLevelKeys;

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Serialises a default record with just three values changed, so the text has the field names and
// layout of a real save. Callers vary the version to get records the game must refuse, and use the
// level and the age of 5000 seconds to recognise the record after loading.
std::string RecordText(int version, int level) {
    GameState::Snapshot record;
    record.Version = version;
    record.GameLevel = level;
    record.GameTime.CityLifeTime = 5000.0;
    return platform::DumpJson(platform::ToJson(record));
}

// Counts writes by their log lines, because rewriting the same file would not show in the folder.
// The prefix stops before the frame number, so a write in whichever frame is counted.
int CountSavedLines(const Scenario& scenario) {
    return scenario.CountMessagesStartingWith("saved user savegame (frame ");
}

// Boots as far as the title screen and enters no slot, so a test can still place a slot file
// before its city loads. A fatal failure in SetUp makes GoogleTest skip the test body.
class SaveFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scenario.Boot()); }

    Scenario m_scenario;
};

TEST_F(SaveFileTest, TwentySavesInOneFrameGiveOneWriteAtTheEndOfThatFrame) {
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    // A new city is written right after its load. These two frames let that write pass, and
    // clearing the log keeps it out of the count of the twenty requests.
    m_scenario.RunFrames(2);
    m_scenario.ClearLog();
    m_scenario.RunFrameCalling([] {
        for (int i = 0; i < 20; ++i)
            Game::State.Save();
    });
    EXPECT_EQ(CountSavedLines(m_scenario), 1);
    EXPECT_FALSE(Game::State.IsSavePending());
    // Three more frames would bring out a request left over from the twenty; the count must stay
    // at 1.
    m_scenario.RunFrames(3);
    EXPECT_EQ(CountSavedLines(m_scenario), 1);
}

TEST_F(SaveFileTest, SavesWaitWhileSavingIsPausedAndResumingWritesOnce) {
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    m_scenario.RunFrames(2);
    m_scenario.ClearLog();
    // The request made during the pause is not dropped: it stays pending through five frames
    // without a write. After resuming, no further Save is called, so the one line counted at the
    // end can come from that held request alone.
    Game::State.PauseSaving();
    Game::State.Save();
    m_scenario.RunFrames(5);
    EXPECT_EQ(CountSavedLines(m_scenario), 0);
    EXPECT_TRUE(Game::State.IsSavePending());
    Game::State.ResumeSaving();
    m_scenario.RunFrames(5);
    EXPECT_EQ(CountSavedLines(m_scenario), 1);
}

TEST_F(SaveFileTest, ANewCityIsWrittenRightAfterItsLoadAndTheTitleScreenNever) {
    // Thirty frames on the title screen must write nothing. After User2 is entered, the missing
    // User1 file shows that the write went to the entered slot and to no default one.
    m_scenario.RunFrames(30);
    EXPECT_EQ(CountSavedLines(m_scenario), 0);
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User2));
    m_scenario.RunFrames(1);
    EXPECT_TRUE(fs::exists(m_scenario.SlotFile(GameSlot::User2)));
    EXPECT_FALSE(fs::exists(m_scenario.SlotFile(GameSlot::User1)));
}

TEST(SaveWriterScenarioTest, AForcedSaveIsOnDiskWhenItReturns) {
    Scenario::Options options;
    options.SettleSavesEachFrame = false;
    Scenario scenario(options);
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    scenario.RunFrames(2);
    // Finishes the new city's own first write before the log is cleared, so that the single line
    // counted below belongs to the forced save.
    Game::State.FinishWrites();
    scenario.ClearLog();
    Scenario::TheGame().SetGameLvl(3);
    Game::State.Save();
    // No frame runs and FinishWrites is not called between this and reading the file, so level 3
    // can be found there only if the forced save had finished its write when it returned.
    Game::State.ProcessSave(true);

    EXPECT_EQ(CountSavedLines(scenario), 1);
    const auto json = platform::ParseJsonObject(ReadBytes(scenario.SlotFile(GameSlot::User1)));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["GameLevel"], 3);
}

// The player's data folder removed while the game runs (a cleaner, another program): the city must still
// reach the disk, on the next save and on the quit's.
TEST(RemovedDataFolderTest, TheNextSaveAndTheQuitsMakeItAgainAndTheCityComesBack) {
    // The folder is owned by the test and outlives the inner block, so the second Scenario finds
    // what the first one left. The block ends the first game before the second is created.
    test_support::TempFolder folder("scenario");
    Scenario::Options options;
    options.DataDir = folder.Path();
    {
        Scenario scenario(options);
        ASSERT_TRUE(scenario.Boot());
        ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
        scenario.RunFrames(2);
        Scenario::TheGame().SetGameLvl(3);
        fs::remove_all(scenario.DataDir());
        scenario.RunFrameCalling([] { Game::State.Save(); });
        EXPECT_TRUE(fs::exists(scenario.SlotFile(GameSlot::User1)));

        fs::remove_all(scenario.DataDir());
        // Level 4 is set after the second removal and no Save is requested, so reading 4 back at
        // the end proves that quitting wrote the file. The earlier save held level 3 and was
        // deleted with the folder. Two removals must give two lines about the folder being created
        // again.
        Scenario::TheGame().SetGameLvl(4);
        Scenario::TheGame().QuitGame();
        EXPECT_FALSE(Game::State.HasFailedWrite());
        EXPECT_EQ(scenario.CountMessagesStartingWith("failed to save user savegame"), 0);
        EXPECT_EQ(scenario.CountMessagesStartingWith("the save folder " + scenario.DataDir().string() +
                                                     " was missing: created it again"),
                  2);
    }
    Scenario again(options);
    ASSERT_TRUE(again.Boot());
    ASSERT_TRUE(again.EnterSlot(GameSlot::User1));
    EXPECT_TRUE(again.Log().ContainsPrefix("loaded user savegame: "));
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 4);
}

struct FormatCase {
    const char* Name;
    bool TestFeatures;
};

class SlotFileFormatTest : public testing::TestWithParam<FormatCase> {};

// Checks the raw bytes first, since a JSON parser would hide the indentation and the field order.
// The byte order mark has to be skipped before the text is parsed for its top-level keys, and
// these are compared as a list, so a moved field fails just as a missing one does.
TEST_P(SlotFileFormatTest, IsPrettyUtf8WithAByteOrderMarkAndTheRecordsFieldOrder) {
    Scenario::Options options;
    options.TestFeatures = GetParam().TestFeatures;
    Scenario scenario(options);
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    scenario.RunFrames(1);
    const std::string bytes = ReadBytes(scenario.SlotFile(GameSlot::User1));
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("{\n    \"Version\": 11,\n    \"GameLevel\": 0,\n"), std::string::npos);

    std::vector<std::string> expected = {"Version",
                                         "GameLevel",
                                         "GameTime",
                                         "CardManager",
                                         "Shop",
                                         "Currency",
                                         "GoalManager",
                                         "Resources",
                                         "Map",
                                         "ExpansionsLevel",
                                         "SpawnerAutoDeliveries",
                                         "SpawnerRewardDeliveries",
                                         "SpawnerCitizenVehicles",
                                         "DeliverySelector"};
    // DeliveryHistory belongs to the file only with test features on, and its place is between
    // DeliverySelector and AssistantHistory, which is why the last two names are appended after
    // it.
    if (GetParam().TestFeatures)
        expected.push_back("DeliveryHistory");
    expected.push_back("AssistantHistory");
    expected.push_back("WelcomeBack");
    EXPECT_EQ(TopLevelKeys(std::string(platform::SkipByteOrderMark(bytes))), expected);
}

INSTANTIATE_TEST_SUITE_P(Builds, SlotFileFormatTest,
                         testing::Values(FormatCase{"Release", false}, FormatCase{"TestFeatures", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Fills the record's sections with values that differ from what an empty record holds. A field
// left at its default would read back the same even if the reader ignored it, so a field added to
// the record needs a telling value here for the round trip to cover it.
GameState::Snapshot FullyPopulatedRecord() {
    GameState::Snapshot s;
    s.Version = 11;
    s.GameLevel = 4;
    // The extra 1234 ticks give the save time a part beyond its whole milliseconds, so a reader
    // that rounds the time fails the exact comparison. The parts form a valid date, which is what
    // allows the result to be dereferenced unchecked.
    const platform::DateTime saved =
        *platform::DateTime::FromParts(2031, 2, 3, 4, 5, 6, 789, platform::DateTimeKind::Utc);
    s.GameTime = {"04:05 Monday, 3 February 2031", saved.AddTicks(1234).ToBinary(), 987654.123456789,
                  4321.0625};
    s.CardManager.m_cardData = {{EntityState::Discovered, EntityType::House2, true, 3}};
    s.Shop.Cards.emplace();
    s.Shop.Cards->Set(EntityType::House2, 7);
    s.Currency = {12345, 67, 8};
    s.GoalManager.IsTutorial = false;
    s.GoalManager.Selector.m_currentLevel = 2;
    s.GoalManager.Selector.m_currentBucket = 1;
    s.GoalManager.Selector.m_usedGoals = {true, false, true};
    // Three slots are made but just the middle one is filled, so untouched slots and one with goal
    // data have to survive the same trip.
    s.GoalManager.Slots = std::vector<GoalManager::Snapshot::SlotData>(3);
    s.GoalManager.Slots->at(1).StartTimes = {10.5, 20.25};
    s.GoalManager.Slots->at(1).ActiveGoalId = {2, 1, 0};
    s.Resources = {10, 20, 30, 100, 200, 300};
    s.Map.Buildings = {{901, "House2", 1, 2, -1, {40, 50}, 90, 0.25f, 1.5f}};
    s.Map.Roads = {{902, {41, 50}}, {903, {42, 50}}};
    s.Map.Vehicles = std::vector<Vehicle::Snapshot>(1);
    s.Map.Vehicles->at(0).SpawnId = 904;
    s.Map.Vehicles->at(0).EntityType = "House2";
    s.Map.Vehicles->at(0).DriveType = "Commute";
    s.Map.Vehicles->at(0).Happiness = 0.75f;
    s.Map.Gizmos = {{905, "Gizmo1", {43, 50}, 180}};
    s.ExpansionsLevel = 2;
    s.SpawnerAutoDeliveries.OccupiedBays = {0, 1};
    s.SpawnerAutoDeliveries.TimeOfNextArrival = 990000.5;
    s.SpawnerRewardDeliveries.ActiveDeliveries = {{1, "DeliveryTruckReward3", 980000.0, 995000.0}};
    s.SpawnerCitizenVehicles.AvailableRarities = {EntityRarity::Rarity0, EntityRarity::Rarity2};
    s.SpawnerCitizenVehicles.RarityMixBucketIndex = 3;
    s.SpawnerCitizenVehicles.EnRouteTimeSpan = 12.5f;
    s.SpawnerCitizenVehicles.TimeOfNextArrival = 987700.0;
    s.SpawnerCitizenVehicles.Arrivals = {{"House2", 987800.0}};
    s.DeliverySelector.BucketSelectors = {{{100, 50}, {0, 2}, 4}};
    s.DeliverySelector.AutoGemIndex = 1;
    s.DeliverySelector.TotalDeliveries = 9;
    s.DeliverySelector.TotalPulls = 27;
    s.DeliveryHistory.emplace();
    s.DeliveryHistory->Reports = std::vector<DeliveryReport>(1);
    s.DeliveryHistory->Reports->at(0).deliveryNumber = 9;
    s.AssistantHistory.PowerTipShown = true;
    s.AssistantHistory.CanAffordExpansionTipShown = true;
    s.WelcomeBack = DialogWelcomeBack::Snapshot{2, 3};
    return s;
}

TEST(SlotFileRoundTripTest, AFullyPopulatedRecordReadsBackUnchangedWithAnExactSaveTime) {
    test_support::TempFolder folder("scenario");
    const GameState::Snapshot original = FullyPopulatedRecord();
    const std::string text = platform::DumpJson(platform::ToJson(original));
    // Two routes lead to the text: building a JSON tree and dumping it, or streaming the record
    // directly. Files in these tests come from the first, so the two must agree for those files to
    // stand for what a save writes.
    EXPECT_EQ(platform::StreamJsonText(original), text) << "a save streams the same text";
    const fs::path path = folder.Path() / "Game1.json";
    ASSERT_TRUE(Utils::WriteStringToFile(text, path.string()).IsOk());

    // No Scenario runs here, since LoadUserGame needs no booted game. The capture has to exist
    // before the call to catch its log line.
    platform::LogCapture log;
    const std::optional<GameState::Snapshot> read = GameState::LoadUserGame(path.string());
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(log.Contains("loaded user savegame: " + path.string()));
    EXPECT_EQ(read->GameTime.SaveTimeUTC, original.GameTime.SaveTimeUTC);
    EXPECT_EQ(platform::DateTime::FromBinary(read->GameTime.SaveTimeUTC)->Kind(),
              platform::DateTimeKind::Utc);
    EXPECT_EQ(read->GameTime.CityLifeTime, 987654.123456789);
    EXPECT_EQ(read->Map.Buildings->at(0).TilePos, Vector2i(40, 50));
    EXPECT_EQ(read->Shop.Cards->At(EntityType::House2), 7);
    // Comparing the whole text again covers the fields that have no check of their own above, such
    // as the gizmos, the deliveries and the goal selector.
    EXPECT_EQ(platform::DumpJson(platform::ToJson(*read)), text) << "every value must read back as written";
}

// One unusable slot file with the log line it must cause. In the cases below damaged content is
// logged as an error, while a sound record of another version is a warning.
struct BadFile {
    const char* Name;
    std::string Bytes;
    platform::LogLevel Level;
    // The line is "failed to load user savegame (<Kind>): <path>", then ": " and a reason holding Detail.
    const char* Kind;
    const char* Detail;
};

// Looks for the detail only behind the given start, so words in the start or the path cannot
// satisfy it. An empty detail is found at once, which leaves the level and the start as the whole
// condition.
bool HasLineWith(const platform::LogCapture& log, platform::LogLevel level, std::string_view start,
                 std::string_view detail) {
    for (const platform::LogEntry& entry : log.Entries()) {
        if (entry.Level == level && entry.Message.starts_with(start) &&
            entry.Message.find(detail, start.size()) != std::string::npos)
            return true;
    }
    return false;
}

// Cuts a record the way an interrupted write would: the closing brace is lost, so the parser
// reaches the end of the text too early.
std::string HalfOf(const std::string& text) {
    return text.substr(0, text.size() / 2);
}

// A tutorial record of the current version whose goal list does not fit: 57 used flags, a number
// that the loader has to replace with the shipped tutorial's own count.
std::string TutorialRecordWithWrongGoalCount() {
    GameState::Snapshot record;
    record.Version = 11;
    record.GoalManager.IsTutorial = true;
    record.GoalManager.Slots = std::vector<GoalManager::Snapshot::SlotData>(3);
    record.GoalManager.Selector.m_usedGoals = std::vector<bool>(57, false);
    return platform::DumpJson(platform::ToJson(record));
}

class BadSlotFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(BadSlotFileTest, IsReportedKeptAsideAndTheSlotStartsANewCity) {
    const BadFile& bad = GetParam();
    Scenario scenario;
    const fs::path slotFile = scenario.DataDir() / "Game1.json";
    // The file goes in before Boot, so the title screen and the entry into the slot both meet the
    // bad file, and still just one copy may be set aside.
    WriteBytes(slotFile, bad.Bytes);
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // Gives the new city a frame in which to be saved at the same path. The reload at the end of
    // the test depends on that write, and the old bytes survive it only because they were moved
    // aside first.
    scenario.RunFrames(1);

    // The separator after the path is expected only when a reason follows. The torn file gives
    // "failed to load user savegame (bad JSON): ", the path and ": ", with "parse error" somewhere
    // behind it; for the empty file the expected text ends with the path.
    const std::string line = "failed to load user savegame (" + std::string(bad.Kind) +
                             "): " + slotFile.string() + (bad.Detail[0] != '\0' ? ": " : "");
    EXPECT_TRUE(HasLineWith(scenario.Log(), bad.Level, line, bad.Detail))
        << "expected: " << line << bad.Detail;
    EXPECT_TRUE(scenario.Log().Contains("loaded internal savegame: NewGame"));
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 0);
    const auto rejected = RejectedFiles(scenario.DataDir(), "Game1.json");
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(ReadBytes(rejected[0]), bad.Bytes) << "the original bytes are kept";

    platform::LogCapture reload;
    EXPECT_TRUE(GameState::LoadUserGame(slotFile.string()).has_value()) << "the new city's file replaced it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSlotFileTest,
    testing::Values(
        BadFile{"Empty", "", platform::LogLevel::Error, "empty file", ""},
        BadFile{"Torn", HalfOf(RecordText(11, 3)), platform::LogLevel::Error, "bad JSON", "parse error"},
        BadFile{"NotJson", "city of dreams", platform::LogLevel::Error, "bad JSON", "parse error"},
        BadFile{"AnArray", "[11]", platform::LogLevel::Error, "bad JSON", "not a JSON object: an array"},
        BadFile{"NoVersion", "{}", platform::LogLevel::Error, "no version", "no \"Version\" field"},
        BadFile{"Version10", RecordText(10, 3), platform::LogLevel::Warning,
                "old version 10, this game reads 11", ""},
        BadFile{"Version12", RecordText(12, 3), platform::LogLevel::Warning,
                "newer version 12, this game reads 11", ""},
        BadFile{"DeeplyNested",
                "{\"Deep\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"Version\": 11}",
                platform::LogLevel::Error, "bad JSON", "nested deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Names one value to overwrite, as a field within a top-level record, and the warning that must
// follow. The value is kept as JSON so that it can hold numbers its C++ field cannot, such as
// 9223372036854775808, one more than the largest signed 64-bit integer.
struct DamagedValue {
    const char* Name;
    const char* Record;
    const char* Field;
    platform::Json Value;
    const char* Warning;
};

class DamagedSlotValueTest : public testing::TestWithParam<DamagedValue> {};

// Values in range for their type but not for their meaning: the city loads with them clamped.
TEST_P(DamagedSlotValueTest, IsClampedWithAWarningAndTheCityLoads) {
    const DamagedValue& damaged = GetParam();
    Scenario scenario;
    // Starts from a sound record of level 2 and changes a single value, so a failure points at
    // that value. Level 2 after loading also shows that the record was used and not replaced by a
    // new city, which would be at level 0.
    platform::Json record = *platform::ParseJson(RecordText(11, 2));
    record[damaged.Record][damaged.Field] = damaged.Value;
    WriteBytes(scenario.DataDir() / "Game1.json", platform::DumpJson(record));
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    scenario.RunFrames(3);

    EXPECT_TRUE(scenario.Log().Contains(platform::LogLevel::Warning, damaged.Warning));
    EXPECT_TRUE(scenario.Log().ContainsPrefix("loaded user savegame: "));
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 2);
    // The limit applies to the value as loaded. The city has aged for three frames since then,
    // which the extra second allows for.
    EXPECT_LE(GameTime::Instance->CityLifeTime(), GameTime::kMaxSavedSeconds + 1.0);
    EXPECT_GE(GameTime::Instance->CityPlayTime(), 0.0);
    EXPECT_GE(DialogWelcomeBack::Instance->m_lastTrucks, 0);
    EXPECT_GE(DialogWelcomeBack::Instance->m_lastCitizens, 0);
    EXPECT_TRUE(DialogWelcomeBack::Instance->Lines().empty()) << "nothing arrived while away";
    EXPECT_TRUE(RejectedFiles(scenario.DataDir(), "Game1.json").empty());
}

// The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int and the
// minus sign is not part of the literal. Its neighbour -2147483647 is tested for the other
// counter.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSlotValueTest,
    testing::Values(DamagedValue{"HugeAge", "GameTime", "CityLifeTime", 1e308,
                                 "saved CityLifeTime 1E+308 is out of range: using 100000000000"},
                    DamagedValue{
                        "AgeBeyondInt64", "GameTime", "CityLifeTime", 9223372036854775808u,
                        "saved CityLifeTime 9.223372036854776E+18 is out of range: using 100000000000"},
                    DamagedValue{"NegativePlayTime", "GameTime", "CityPlayTime", -1e308,
                                 "saved CityPlayTime -1E+308 is out of range: using 0"},
                    DamagedValue{"TrucksNearIntMin", "WelcomeBack", "LastTrucks", -2147483647 - 1,
                                 "saved WelcomeBack.LastTrucks -2147483648 is negative: using 0"},
                    DamagedValue{"CitizensNearIntMin", "WelcomeBack", "CitizensWaiting", -2147483647,
                                 "saved WelcomeBack.CitizensWaiting -2147483647 is negative: using 0"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Signed overflow is undefined in C++, so each addition has to stop at the limit before it passes
// it. Coins start at the limit and get 100 more; gems start one below it and get 2, where just 1
// fits; expansion cards go through the general Add. All three must end at the limit.
TEST(SavedAmountTest, AmountsAtTheIntLimitSaturateInsteadOfWrappingToNothing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Scenario scenario;
    platform::Json record = *platform::ParseJson(RecordText(11, 2));
    record["Currency"] = {{"Coins", kMax}, {"Gems", kMax - 1}, {"ExpansionCards", kMax}};
    WriteBytes(scenario.DataDir() / "Game1.json", platform::DumpJson(record));
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));

    Currency& currency = *Currency::Instance;
    EXPECT_EQ(currency.AddCoins(100), kMax);
    EXPECT_EQ(currency.AddGems(2), kMax);
    currency.Add(1, CurrencyType::ExpansionCards);
    EXPECT_EQ(currency.TakeSnapshot().ExpansionCards, kMax);
    EXPECT_EQ(currency.TakeSnapshot().Coins, kMax);
}

TEST_F(SaveFileTest, ASavedCityLoadsBackWithItsLevelAndTheSummaryOfItsSlot) {
    WriteBytes(m_scenario.DataDir() / "Game3.json", RecordText(11, 2));
    // The summary is available from the title screen with no city entered, and it returns the
    // level and age that RecordText wrote. A slot without a file gives no summary at all.
    const std::optional<GameState::CityInfo> info = GameState::GetCityInfo(GameSlot::User3);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->level, 2);
    EXPECT_EQ(info->cityAgeAtSaveTime, 5000.0);
    EXPECT_FALSE(GameState::GetCityInfo(GameSlot::User2).has_value());

    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User3));
    EXPECT_TRUE(m_scenario.Log().ContainsPrefix("loaded user savegame: "));
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 2);
    EXPECT_TRUE(RejectedFiles(m_scenario.DataDir(), "Game3.json").empty());
}

TEST_F(SaveFileTest, ATutorialCityWhoseGoalCountChangedStillLoadsAndKeepsItsFile) {
    WriteBytes(m_scenario.DataDir() / "Game2.json", TutorialRecordWithWrongGoalCount());
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User2));
    EXPECT_TRUE(m_scenario.Log().ContainsPrefix("loaded user savegame: "));
    EXPECT_FALSE(m_scenario.Log().Contains("loaded internal savegame: NewGame"));
    EXPECT_TRUE(GoalManager::Instance->IsTutorial());
    // The loader must not trust the 57 flags from the file: their number has to match the goals of
    // level 0, bucket 0, or later lookups by goal index would not line up with the database.
    EXPECT_EQ(GoalManager::Instance->Selector().m_usedGoals.size(),
              static_cast<size_t>(GoalDatabase::Instance->GetGoalCount(0, 0)))
        << "the used flags are rebuilt for the shipped tutorial";
    EXPECT_TRUE(RejectedFiles(m_scenario.DataDir(), "Game2.json").empty());
}

TEST_F(SaveFileTest, EnteringACityUsesTheRecordTheTitleScreenReadUnlessTheFileChangedSince) {
    const fs::path slotFile = m_scenario.DataDir() / "Game3.json";
    WriteBytes(slotFile, RecordText(11, 2));
    // The title screen came up in SetUp, before this file existed, so it has to be told to read
    // the slots again.
    UITitleScreen::Instance->RefreshCityInfo();
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User3));
    // The first line comes from the title screen's read, the second from entering the city with
    // the record already read, which the log marks with its own ending.
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("loaded user savegame: "), 2) << "one read, two loads";
    EXPECT_TRUE(m_scenario.Log().Contains("loaded user savegame: " + slotFile.string() +
                                          " (as read for the title screen)"));
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 2);

    ASSERT_TRUE(m_scenario.LeaveToTitleScreen());
    // Another size, so that the change shows even within one tick of the file clock.
    WriteBytes(slotFile, RecordText(11, 4) + "\n\n");
    // Has to come before the second entry: the first visit logged the same path, and that older
    // line would satisfy the check below even if the changed file were never read.
    m_scenario.ClearLog();
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User3));
    EXPECT_TRUE(m_scenario.Log().Contains("loaded user savegame: " + slotFile.string()));
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 4) << "the file as it is now";
}

TEST_F(SaveFileTest, LeavingACitySummarisesAndReentersItFromTheRecordItWroteWhileTheFileIsUnchanged) {
    const fs::path slotFile = m_scenario.DataDir() / "Game1.json";
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    m_scenario.RunFrames(2);
    m_scenario.ClearLog();
    ASSERT_TRUE(m_scenario.LeaveToTitleScreen());
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("loaded user savegame: "), 0)
        << "the title screen summarises the record it has just written";

    // Reads the file independently of the game's own loader, which gives the test something to
    // compare the summary and the city with and adds no "loaded" line to the counts.
    const std::optional<GameState::Snapshot> written =
        platform::FromJsonText<GameState::Snapshot>(ReadBytes(slotFile));
    ASSERT_TRUE(written.has_value());
    const std::optional<GameState::CityInfo> info = GameState::GetCityInfo(GameSlot::User1);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->level, written->GameLevel);
    EXPECT_EQ(info->cityAgeAtSaveTime, written->GameTime.CityLifeTime);
    EXPECT_EQ(info->saveTimeLocal, written->GameTime.SaveTimeLocal);

    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    // The count runs from the ClearLog above, so one line in total means that neither leaving nor
    // the GetCityInfo call read the file again; the line is the one for entering the city.
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("loaded user savegame: "), 1);
    EXPECT_TRUE(m_scenario.Log().Contains("loaded user savegame: " + slotFile.string() +
                                          " (as read for the title screen)"));
    ASSERT_TRUE(written->Map.Roads.has_value());
    // Taken straight after the entry, with no frame run in between, so the roads are still those
    // that were loaded. Comparing them as text covers the order and the whole content of the
    // records.
    const std::optional<std::vector<RoadRecord>>& roads = Map::Instance->TakeSnapshot().Roads;
    ASSERT_TRUE(roads.has_value());
    EXPECT_EQ(platform::StreamJsonText(*roads), platform::StreamJsonText(*written->Map.Roads))
        << "the city entered is the one in the file";
}

TEST_F(SaveFileTest, ASlotFileFarLargerThanAnyCityIsRefusedUnreadAndKeptAside) {
    const fs::path slotFile = m_scenario.DataDir() / "Game2.json";
    WriteBytes(slotFile, "{\"Version\": 11, \"Map\": [");
    // One byte over the limit, the smallest size that must be refused. Resizing extends the file
    // without the test having to build that many bytes in memory.
    const std::uintmax_t size = GameState::kMaxSlotFileBytes + 1;
    fs::resize_file(slotFile, size);
    EXPECT_FALSE(GameState::GetCityInfo(GameSlot::User2).has_value());

    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User2));
    EXPECT_TRUE(m_scenario.Log().Contains(
        platform::LogLevel::Error, "failed to load user savegame (too large: " + std::to_string(size) +
                                       " bytes, at most " + std::to_string(GameState::kMaxSlotFileBytes) +
                                       "): " + slotFile.string()));
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 0);
    const auto rejected = RejectedFiles(m_scenario.DataDir(), "Game2.json");
    ASSERT_EQ(rejected.size(), 1u);
    // Compares the size alone, which shows that the file was kept whole without reading all of it
    // back.
    EXPECT_EQ(fs::file_size(rejected[0]), size);
}

// Something other than a regular file, and the function that creates it at the slot's path. The
// cases are lambdas without captures, which convert to this plain function pointer.
struct NotAFile {
    const char* Name;
    void (*Make)(const fs::path& slotFile);
};

class NotAFileAtTheSlotPathTest : public testing::TestWithParam<NotAFile> {};

// Reading a FIFO would block the game until some other process wrote to it.
TEST_P(NotAFileAtTheSlotPathTest, IsRefusedUnopenedWithOneLineAndTheSlotStartsANewCity) {
    Scenario scenario;
    const fs::path slotFile = scenario.DataDir() / "Game1.json";
    GetParam().Make(slotFile);
    ASSERT_TRUE(scenario.Boot());
    EXPECT_FALSE(GameState::GetCityInfo(GameSlot::User1).has_value());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));

    // GetCityInfo and EnterSlot both look at the path, yet the player's log must hold a single
    // line about it.
    EXPECT_EQ(scenario.CountMessagesStartingWith("failed to load user savegame (not a regular file): " +
                                                 slotFile.string()),
              1);
    EXPECT_TRUE(scenario.Log().Contains("loaded internal savegame: NewGame"));
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 0);
}

// The device link exists and could be opened, so it has to be refused by the kind of its target
// and not by a failed open. The folder is not empty, so a plain remove would not clear the path
// for the new city.
INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileAtTheSlotPathTest,
                         testing::Values(NotAFile{"Fifo",
                                                  [](const fs::path& p) {
                                                      // A fatal assertion leaves only this lambda: the
                                                      // test goes on without its FIFO, but is still marked
                                                      // as failed.
                                                      ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
                                                  }},
                                         NotAFile{"LinkToADevice",
                                                  [](const fs::path& p) {
                                                      fs::create_symlink("/dev/null", p);
                                                  }},
                                         NotAFile{"Folder",
                                                  [](const fs::path& p) {
                                                      fs::create_directories(p / "inside");
                                                  }}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The record's version is current, so just the level is wrong: 42 becomes 6, the last one, and the
// city opens with the finished dialog instead of being rejected.
TEST_F(SaveFileTest, ASavedLevelBeyondTheLastIsClampedAndOpensTheFinishedCity) {
    WriteBytes(m_scenario.DataDir() / "Game1.json", RecordText(11, 42));
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    EXPECT_TRUE(m_scenario.Log().ContainsPrefix("saved GameLevel 42 is not a city level: using 6"));
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 6);
    EXPECT_TRUE(DialogGameFinished::Instance->IsInUse());
}

// Root ignores permission bits, so for root the slot's name is taken by a folder, which no rename replaces.
class UnwritableSlot {
public:
    // For other users, a folder without write permission lets no file be created or renamed in it.
    // For root, the slot file must already be gone, since no folder can be made under a path that
    // is a regular file. The block stays until MakeWritable is called; destroying the object does
    // not lift it.
    UnwritableSlot(fs::path folder, fs::path slotFile)
        : m_folder(std::move(folder)), m_blocker(std::move(slotFile)) {
        if (::geteuid() == 0) {
            fs::create_directories(m_blocker / "blocked");
        } else {
            fs::permissions(m_folder,
                            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
    }
    void MakeWritable() {
        if (::geteuid() == 0)
            fs::remove_all(m_blocker);
        else
            fs::permissions(m_folder, fs::perms::owner_write, fs::perm_options::add);
    }

private:
    fs::path m_folder;
    fs::path m_blocker;
};

TEST_F(SaveFileTest, AFailedWriteKeepsTheGameRunningRetriesSlowlyAndSavesOnceWritable) {
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    m_scenario.RunFrames(2);
    const fs::path slotFile = m_scenario.SlotFile(GameSlot::User1);
    // Removes the new city's first save, which frees the name for the blocking folder and makes
    // sure that the file loaded at the end was written after the block was lifted.
    fs::remove(slotFile);
    UnwritableSlot unwritable(m_scenario.DataDir(), slotFile);
    m_scenario.ClearLog();

    Game::State.Save();
    const int frameBefore = platform::Time::FrameCount();
    // One request is made and then 600 frames run, ten simulated seconds. At least two failures
    // show that the save is tried again by itself, and at most six that the tries are spaced out.
    m_scenario.RunFrames(600);
    EXPECT_EQ(platform::Time::FrameCount(), frameBefore + 600) << "the frame loop goes on";
    EXPECT_EQ(CountSavedLines(m_scenario), 0);
    const int failures = m_scenario.CountMessagesStartingWith("failed to save user savegame (frame ");
    EXPECT_GE(failures, 2);
    EXPECT_LE(failures, 6) << "ten seconds of failures must not mean a write every frame";
    EXPECT_TRUE(Game::State.IsSavePending());

    unwritable.MakeWritable();
    // Save is not called again, so the write has to come from the request still pending. The limit
    // of 4200 frames, 70 simulated seconds, leaves room for a long pause before the next try.
    ASSERT_TRUE(m_scenario.RunUntil([this] { return CountSavedLines(m_scenario) == 1; }, 60 * 70));
    EXPECT_FALSE(Game::State.IsSavePending());
    EXPECT_TRUE(GameState::LoadUserGame(slotFile.string()).has_value());
}

// Compares the start of the message, because the reason after it depends on how the write was
// blocked. It names City 1, so it fits tests that play in slot User1.
bool IsShowingSaveFailure() {
    const UIMessage* box = UIMessage::Instance;
    return box != nullptr && box->IsInUse() && box->Title() == "Cannot Save" &&
           box->Message().starts_with("City 1 cannot be saved: ");
}

TEST_F(SaveFileTest, AFailingSaveTellsThePlayerWhyOnceAndAgainWhenALaterSuccessTurnsIntoFailure) {
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
    m_scenario.RunFrames(2);
    const fs::path slotFile = m_scenario.SlotFile(GameSlot::User1);
    fs::remove(slotFile);
    // Held in an optional so that the same slot can be blocked a second time further down, by
    // constructing a fresh object in place.
    std::optional<UnwritableSlot> unwritable(std::in_place, m_scenario.DataDir(), slotFile);

    Game::State.Save();
    m_scenario.RunFrames(2);
    ASSERT_TRUE(IsShowingSaveFailure());
    EXPECT_TRUE(Game::State.HasFailedWrite());
    EXPECT_NE(UIMessage::Instance->Message().find(slotFile.string()), std::string::npos)
        << "the reason names what failed: " << UIMessage::Instance->Message();
    // Closes the box by hand. The following 600 frames bring more failed tries, and a box in use
    // after them would mean that a repeated failure had opened it again.
    UIMessage::Instance->UICallback_Cancel();
    m_scenario.RunFrames(600);
    EXPECT_GE(m_scenario.CountMessagesStartingWith("failed to save user savegame (frame "), 3);
    EXPECT_FALSE(UIMessage::Instance->IsInUse()) << "once per run of failures";

    unwritable->MakeWritable();
    ASSERT_TRUE(m_scenario.RunUntil([] { return !Game::State.HasFailedWrite(); }, 60 * 70));
    EXPECT_FALSE(UIMessage::Instance->IsInUse());

    // The successful retry has put a file here again, so it is removed before the second block, as
    // before the first. That success ended the first run of failures, which is why the box must
    // now appear once more.
    fs::remove(slotFile);
    unwritable.emplace(m_scenario.DataDir(), slotFile);
    Game::State.Save();
    m_scenario.RunFrames(2);
    EXPECT_TRUE(IsShowingSaveFailure());
    // Gives the folder its write permission back so that it can be cleaned up after the test.
    unwritable->MakeWritable();
}

// The real seconds away and the shorter span the city is to catch up on. A minute counts in full
// and 130 seconds almost so, but an hour shrinks to 185.111 seconds, and a day, 24 times as long,
// to just 259.626.
struct TimeAway {
    double Seconds;
    double Adjusted;
};

class TimeAwayTest : public testing::TestWithParam<TimeAway> {};

TEST_P(TimeAwayTest, ReturningToACityAddsTheTimeAwayAndCompressesTheCatchUp) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    scenario.RunFrames(120);
    // The device clock stands still from the save on, so the time away is exactly the span.
    scenario.SetClockFollowsFrames(false);
    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    // Takes the city's age from the file and not from the running game, since the entry below
    // continues from the saved value.
    const double savedLifeTime =
        GameState::LoadUserGame(scenario.SlotFile(GameSlot::User1).string())->GameTime.CityLifeTime;

    scenario.Clock().AdvanceUtcSeconds(GetParam().Seconds);
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    const GameTime& time = *GameTime::Instance;
    EXPECT_NEAR(time.SecsSinceLastPlayedCity(), GetParam().Seconds, 1e-6);
    EXPECT_NEAR(time.AdjustedSecsSinceLastPlayedCity(), GetParam().Adjusted, 0.001);
    // The city's age grows by the full time away, not by the compressed one: after an hour it is
    // at least 3600 seconds above the saved age, although the catch-up covers 185.111. The upper
    // bound leaves one second for what passes while the city is entered.
    EXPECT_GE(time.CityLifeTime(), savedLifeTime + GetParam().Seconds);
    EXPECT_LT(time.CityLifeTime(), savedLifeTime + GetParam().Seconds + 1.0);
}

INSTANTIATE_TEST_SUITE_P(Spans, TimeAwayTest,
                         testing::Values(TimeAway{60, 60}, TimeAway{130, 129.987}, TimeAway{3600, 185.111},
                                         TimeAway{86400, 259.626}));

} // namespace
