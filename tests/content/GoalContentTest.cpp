/*
 * Runs goal tables through GoalContent::Install and compares the database that comes back, and the
 * errors logged on the way, with what each table should yield. Small tables are written as JSON:
 * OneBucket wraps the goals in levels, TableOf parses the text, and Install leaves out what it
 * cannot use. The fixture's log capture lives for the whole test, so it hears reading and
 * installing alike.
 */
#include "content/goals/GoalContent.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "progression/GoalDatabase.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// A failed parse is recorded with EXPECT because ASSERT needs a function returning void; the
// caller then goes on with an empty table.
GoalTable TableOf(const std::string& text) {
    std::optional<platform::Json> json = platform::ParseJsonObject(text);
    EXPECT_TRUE(json.has_value());
    std::optional<GoalTable> table = json ? platform::FromJson<GoalTable>(*json) : std::nullopt;
    EXPECT_TRUE(table.has_value());
    return table.value_or(GoalTable{});
}

// One level 1 bucket holding the given goals, after an empty tutorial level.
std::string OneBucket(const std::string& goals) {
    // The goals go in as they are, so several must be separated by commas. The first is found at
    // {1, 0, 0}: level 1, bucket 0, index 0.
    return R"({"Levels": [{"Name": "Level 0", "Buckets": []},
                          {"Name": "Level 1", "Buckets": [{"Name": "B0", "Goals": [)" +
           goals + "]}]}]}";
}

class GoalContentTest : public testing::Test {
protected:
    // Errors are provoked on purpose here, so the console is silenced while m_log still receives
    // them. The switch outlives the fixture, which is why TearDown turns it back on.
    void SetUp() override { platform::Log::SetConsoleEnabled(false); }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    platform::Engine m_engine;
    platform::LogCapture m_log;
};

TEST_F(GoalContentTest, TheShippedGoalsLoadWithoutAProblemAndHoldATutorialAndALevelOneBucket) {
    GoalDatabase* db = GoalContent::Install(GoalContent::Read(GoalContent::TablePath()));
    EXPECT_EQ(m_log.Count(platform::LogLevel::Error), 0u);
    EXPECT_EQ(m_log.Count(platform::LogLevel::Warning), 0u);
    ASSERT_NE(db, nullptr);
    EXPECT_GE(db->GetGoalCount(0, 0), 1);
    EXPECT_GE(db->GetBucketCount(1), 1);
    const GoalData* houses = db->GetGoalData({1, 0, 0});
    ASSERT_NE(houses, nullptr);
    EXPECT_EQ(houses->m_title, "Place 2 houses");
    ASSERT_EQ(houses->m_actions.size(), 1u);
    EXPECT_EQ(houses->m_actions[0].type, GoalActionType::BuildXInstancesOfItemZ);
    EXPECT_EQ(houses->m_actions[0].z, EntityType::House1);
}

TEST_F(GoalContentTest, StepsReadTheirTypeByNameOrNumberAndUnknownStepsAreSkipped) {
    // Of the six steps three stay and close up to indices 0 to 2: AdvisorMessage, the number 8
    // (WaitForSeconds) and the digit string "1610" (CollectXTax). The earlier CollectXTax goes
    // because its Z names no entity type.
    GoalDatabase* db = GoalContent::Install(TableOf(OneBucket(R"(
        {"Name": "g", "Title": "t", "Group": "CollectTax", "Reward": {"Coins": 30, "Delivery": "DeliveryTruckReward2"},
         "Actions": [{"Type": "AdvisorMessage", "X": 3}, {"Type": 8, "X": 2}, {"Type": "NoSuchStep"}, {"Type": 555},
                     {"Type": "CollectXTax", "X": 40, "Z": "NoSuchThing"}, {"Type": "1610", "X": 40}],
         "PostCompleteActions": [{"Type": "CloseAdvisor"}]})")));
    const GoalData* goal = db->GetGoalData({1, 0, 0});
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->m_group, GoalGroup::CollectTax);
    EXPECT_EQ(goal->m_reward.m_coins, 30);
    EXPECT_EQ(goal->m_reward.m_delivery, EntityType::DeliveryTruckReward2);
    ASSERT_EQ(goal->m_actions.size(), 3u);
    EXPECT_EQ(goal->m_actions[0].type, GoalActionType::AdvisorMessage);
    EXPECT_EQ(goal->m_actions[0].x, 3);
    EXPECT_EQ(goal->m_actions[1].type, GoalActionType::WaitForSeconds);
    EXPECT_EQ(goal->m_actions[2].type, GoalActionType::CollectXTax);
    EXPECT_EQ(goal->m_postCompleteActions.size(), 1u);
    // Comparing the whole list pins the order of the messages and rules out a fourth error.
    EXPECT_EQ(m_log.Messages(platform::LogLevel::Error),
              (std::vector<std::string>{
                  "goal [g]: unknown step type \"NoSuchStep\" - step skipped",
                  "goal [g]: unknown step type 555 - step skipped",
                  "goal [g]: unknown EntityType \"NoSuchThing\" in step CollectXTax - step skipped"}));
}

TEST_F(GoalContentTest, GoalsThatCannotWorkAreLeftOutAndABadRewardTruckIsDropped) {
    // A timed goal's title has to contain its Y followed by "secs", so a Y of 120 needs "120secs".
    // A build step without a Z counts as None.
    GoalDatabase* db = GoalContent::Install(TableOf(OneBucket(R"(
        {"Name": "timed without secs", "Title": "Collect 60 tax quickly",
         "Actions": [{"Type": "CollectXTaxWithinYSecs", "X": 60, "Y": 120}]},
        {"Name": "timed", "Title": "Collect 60 tax within 120secs",
         "Actions": [{"Type": "CollectXTaxWithinYSecs", "X": 60, "Y": 120}]},
        {"Name": "build nothing", "Title": "Build", "Actions": [{"Type": "BuildXInstancesOfItemZ", "X": 2}]},
        {"Name": "auto truck", "Title": "Tax", "Reward": {"Coins": 5, "Delivery": "DeliveryTruckAuto"},
         "Actions": [{"Type": "CollectXTax", "X": 10}]})")));
    EXPECT_EQ(
        m_log.Messages(platform::LogLevel::Error),
        (std::vector<std::string>{
            "goal [timed without secs]: the title \"Collect 60 tax quickly\" of a timed goal lacks "
            "\"120secs\" "
            "- goal skipped",
            "goal [build nothing]: step BuildXInstancesOfItemZ names no card building (None) - goal skipped",
            "goal [auto truck]: reward delivery DeliveryTruckAuto is not a reward delivery truck - no truck "
            "sent"}));
    // Four goals went in and the two kept ones close up: the timed goal becomes index 0, the truck
    // goal index 1.
    ASSERT_EQ(db->GetGoalCount(1, 0), 2);
    EXPECT_EQ(db->GetGoalData({1, 0, 0})->m_title, "Collect 60 tax within 120secs");
    const GoalData* paid = db->GetGoalData({1, 0, 1});
    EXPECT_EQ(paid->m_reward.m_delivery, EntityType::None);
    EXPECT_EQ(paid->m_reward.m_coins, 5) << "the coins are still paid";
}

TEST_F(GoalContentTest, AMissingOrBrokenTableGivesAnEmptyDatabase) {
    // Install accepts the table of a failed read and still returns a database, one without even a
    // tutorial level.
    GoalDatabase* db = GoalContent::Install(GoalContent::Read("/nonexistent/goals.json"));
    EXPECT_TRUE(m_log.ContainsPrefix("goal table unreadable: /nonexistent/goals.json"));
    EXPECT_EQ(db->NumLevels(), 0);
}

} // namespace
