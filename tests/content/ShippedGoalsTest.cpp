/*
 * Holds the shipped goal file to rules that loading alone does not enforce: nothing lost on the
 * way into the database, correct singulars, a tutorial that uses its hooks, and rewards and bucket
 * sizes within limits. The fixture reads the table and installs it before each test, and keeps
 * both, so that the file can be compared with what Install made of it. The last test also drives
 * GoalSelector over every level after the tutorial.
 */
#include "content/goals/GoalContent.h"
#include "core/Entity.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalSelector.h"
#include "progression/GoalSlot.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

namespace {

class ShippedGoalsTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        m_table = GoalContent::Read(GoalContent::TablePath());
        m_db = GoalContent::Install(m_table);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_db
        // without checking it.
        ASSERT_NE(m_db, nullptr);
    }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    platform::Engine m_engine;
    platform::LogCapture m_log;
    GoalTable m_table;
    GoalDatabase* m_db = nullptr;
};

TEST_F(ShippedGoalsTest, EveryGoalOfTheFileParsesValidatesAndIsInTheDatabase) {
    EXPECT_EQ(m_log.Count(platform::LogLevel::Error), 0u);
    EXPECT_EQ(m_log.Count(platform::LogLevel::Warning), 0u);
    ASSERT_GE(m_db->NumLevels(), 6) << "the tutorial and levels 1 to 5";
    ASSERT_EQ(m_db->NumLevels(), static_cast<int>(m_table.Levels.size()));
    for (int level = 0; level < m_db->NumLevels(); ++level) {
        const auto& buckets = m_table.Levels[static_cast<size_t>(level)].Buckets;
        ASSERT_EQ(m_db->GetBucketCount(level), static_cast<int>(buckets.size())) << level;
        for (int bucket = 0; bucket < static_cast<int>(buckets.size()); ++bucket) {
            const auto& goals = buckets[static_cast<size_t>(bucket)].Goals;
            // Goals after a dropped one move up an index, so the counts must agree before file and
            // database can be compared goal by goal.
            EXPECT_EQ(m_db->GetGoalCount(level, bucket), static_cast<int>(goals.size()))
                << "level " << level << ", bucket " << bucket << ": a goal was dropped";
            for (int index = 0; index < static_cast<int>(goals.size()); ++index) {
                const GoalData* data = m_db->GetGoalData({level, bucket, index});
                ASSERT_NE(data, nullptr);
                // An unknown step is skipped while its goal stays, so a lost step shows only in
                // this count.
                EXPECT_EQ(data->m_actions.size(), goals[static_cast<size_t>(index)].Actions.size())
                    << data->m_title << ": a step did not parse";
                EXPECT_FALSE(data->m_title.empty());
                EXPECT_FALSE(data->m_description.empty()) << data->m_title;
            }
        }
    }
}

// Whether a "1" in the text counts a plural: its noun, right after it or after one word ("1 power plants"),
// ends in s ("1 of the", counting from a group, is fine).
bool CountsAPluralAfterOne(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
        // Strips the end of a word, so "farms." is seen as "farms" and "1," as "1". The cast is
        // there because ispunct is undefined for negative char values.
        while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) {
            word.pop_back();
        }
        words.push_back(word);
    }
    // Only lower-case letters count, so a capitalised name or "120secs" is no plural, and neither
    // is a lone "s".
    const auto plural = [](const std::string& word) {
        return word.size() > 1 && word.back() == 's' &&
               std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    // Stops one word early: a "1" at the very end has no noun to count.
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "1" || words[i + 1] == "of") {
            continue;
        }
        // In "1 power plants" the next word is no plural but the one after it is. The size check
        // keeps i + 2 inside the list.
        if (plural(words[i + 1]) || (i + 2 < words.size() && plural(words[i + 2]))) {
            return true;
        }
    }
    return false;
}

// "Supercharge 1 power plants and 1 farms": a count of one takes the singular of the noun it counts.
TEST_F(ShippedGoalsTest, ACountOfOneCountsASingularNoun) {
    // The helper is tried on known texts first; one that always answered false would let every
    // shipped text through.
    EXPECT_TRUE(CountsAPluralAfterOne("Supercharge 1 power plants and 1 farm"));
    EXPECT_TRUE(CountsAPluralAfterOne("Build 1 farms."));
    EXPECT_FALSE(CountsAPluralAfterOne("Supercharge 1 power plant and 1 farm"));
    EXPECT_FALSE(CountsAPluralAfterOne("Upgrade 1 of your houses"));
    int texts = 0;
    for (int level = 0; level < m_db->NumLevels(); ++level) {
        for (int bucket = 0; bucket < m_db->GetBucketCount(level); ++bucket) {
            for (int index = 0; index < m_db->GetGoalCount(level, bucket); ++index) {
                const GoalData* data = m_db->GetGoalData({level, bucket, index});
                ASSERT_NE(data, nullptr);
                for (const std::string* text : {&data->m_title, &data->m_description}) {
                    ++texts;
                    EXPECT_FALSE(CountsAPluralAfterOne(*text)) << *text;
                }
            }
        }
    }
    // Guards against loops that ran over nothing. With two texts a goal, it takes at least 51
    // goals to get past 100.
    EXPECT_GT(texts, 100);
}

TEST_F(ShippedGoalsTest, TheTutorialTeachesThroughItsHooksAndEndsWaitingForItsDialog) {
    const int count = m_db->GetGoalCount(0, 0);
    EXPECT_GE(count, 15);
    EXPECT_LE(count, 25);
    std::set<GoalActionType> used;
    std::set<EntityType> trucks;
    for (int index = 0; index < count; ++index) {
        const GoalData* data = m_db->GetGoalData({0, 0, index});
        // Only the main steps are collected, so a hook used solely among a goal's post-complete
        // steps would be reported below as unused.
        for (const GoalAction& step : data->m_actions) {
            used.insert(step.type);
        }
        if (data->m_reward.m_delivery != EntityType::None) {
            trucks.insert(data->m_reward.m_delivery);
        }
    }
    for (GoalActionType hook :
         {GoalActionType::WaitForTutorialBuilding_House,
          GoalActionType::WaitForTutorialBuilding_WorkplaceRoads,
          GoalActionType::WaitForTutorialBuilding_WorkplacePower,
          GoalActionType::WaitForTutorialBuilding_WorkplaceFood,
          GoalActionType::WaitForTutorialBuilding_Recreation, GoalActionType::CameraMove1,
          GoalActionType::SetHomePowerLevel, GoalActionType::TutorialMoreCitizens,
          GoalActionType::WaitForSupercharge_WorkplacePower, GoalActionType::WaitForTutorialDelivery,
          GoalActionType::HelpingHand, GoalActionType::HUDMode}) {
        EXPECT_TRUE(used.contains(hook)) << platform::EnumToString(hook);
    }
    EXPECT_TRUE(trucks.contains(EntityType::DeliveryTruckTutorial2)) << "the delivery the tutorial opens";
    const GoalData* last = m_db->GetGoalData({0, 0, count - 1});
    // Calling back() on an empty list is undefined, so this has to stop the test.
    ASSERT_FALSE(last->m_actions.empty());
    EXPECT_EQ(last->m_actions.back().type, GoalActionType::WaitForever);
    // The database must agree that the highest index is the end of the tutorial, so a goal
    // appended after it has to take over the waiting step.
    EXPECT_TRUE(m_db->IsFinalTutorialGoal({0, 0, count - 1}));
}

TEST_F(ShippedGoalsTest, TasksPayCoinsOrATruckAndTheSelectorReachesEachOfThem) {
    // Starts at 1 because level 0 is the tutorial, whose goals follow other rules.
    for (int level = 1; level < m_db->NumLevels(); ++level) {
        EXPECT_GE(m_db->GetBucketCount(level), 2) << level;
        EXPECT_LE(m_db->GetBucketCount(level), 4) << level;
        std::set<int> reached;
        GoalSelector selector;
        selector.Init(level, 0);
        std::vector<GoalSlot> slots(3, GoalSlot(2, 720));
        int total = 0;
        for (int bucket = 0; bucket < m_db->GetBucketCount(level); ++bucket) {
            const int goals = m_db->GetGoalCount(level, bucket);
            EXPECT_GE(goals, 6) << level << "/" << bucket;
            EXPECT_LE(goals, 10) << level << "/" << bucket;
            total += goals;
            for (int index = 0; index < goals; ++index) {
                const GoalData::Reward& reward = m_db->GetGoalData({level, bucket, index})->m_reward;
                // Two bools that must differ make an exclusive or: 30 coins and no truck passes,
                // while both together or neither fails.
                EXPECT_NE(reward.m_coins > 0, reward.m_delivery != EntityType::None)
                    << "level " << level << ", bucket " << bucket << ", goal " << index;
            }
        }
        // One slot drawing alone walks every bucket of the level once.
        for (int draw = 0; draw < total; ++draw) {
            // The slots are never filled from the drawn ids, so the selector's own state is all
            // that moves it on to another goal.
            const GoalId id = selector.GetNextGoalId(0, slots);
            ASSERT_TRUE(id.IsValid()) << "level " << level << ", draw " << draw;
            // Packs the id into one number, bucket 2 and index 7 giving 207. This stays unique
            // while a bucket has fewer than 100 goals, and 10 is the limit above.
            reached.insert(id.Bucket * 100 + id.Index);
        }
        // As many different ids as draws means no repeats and no gaps: buckets of 6 and 8 goals
        // must give 14 ids in 14 draws.
        EXPECT_EQ(static_cast<int>(reached.size()), total) << "level " << level << " has goals never drawn";
    }
}

} // namespace
