/*
 * Checks how goal levels, buckets and goals built as scene objects become the indexed table that
 * GoalDatabase answers from. The database tests describe a scene as nested specs, let
 * BuildDatabase turn it into objects, then compare lookups and captured log lines. A GoalId
 * addresses a goal by level, bucket and goal position, counted after inactive parts and empty
 * buckets are dropped. The remaining tests cover the id's hash and text, the action type enum with
 * its step kinds, and the reward delivery check.
 */
#include "GoalTestScene.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

using goal_test::BucketSpec;
using goal_test::BuildDatabase;
using goal_test::GoalSpec;
using goal_test::LevelSpec;

// Builds a goal without steps, since the database tests look only at position, title and activity.
GoalSpec G(const std::string& name, bool active = true) {
    return GoalSpec{name, {}, {}, GoalGroup::None, active};
}

class GoalDatabaseTest : public testing::Test {
protected:
    void SetUp() override { platform::Log::SetConsoleEnabled(false); }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    platform::Engine m_engine;
    platform::LogCapture m_log;
};

TEST_F(GoalDatabaseTest, BuildsLevelsOfBucketsAndSummarisesThem) {
    GoalDatabase& db = BuildDatabase({
        {"Level 0 tutorial", {{"B0", {G("t0"), G("t1"), G("t2")}}}},
        {"Level 1", {{"B0", {G("a")}}, {"B1", {G("b"), G("c")}}}},
    });
    // The summary is one message, not one per level, and its counts switch between singular and
    // plural: Level 1 gives [1 goal] for B0 but [2 goals] for B1.
    EXPECT_EQ(m_log.Messages(), std::vector<std::string>{"Goal buckets for 2 goal levels:\n"
                                                         "Level 0 tutorial: [3 goals]  ....  1 bucket\n"
                                                         "Level 1: [1 goal] [2 goals]  ....  2 buckets\n"});
    EXPECT_EQ(db.NumLevels(), 2);
    EXPECT_EQ(db.GetBucketCount(1), 2);
    EXPECT_EQ(db.GetGoalCount(1, 1), 2);
    EXPECT_EQ(db.GetGoalData({1, 1, 1})->m_title, "c");
    EXPECT_EQ(GoalDatabase::Instance, &db);
}

TEST_F(GoalDatabaseTest, InactiveObjectsAndEmptyBucketsLeaveNoGapAndALevelMayHaveNoBuckets) {
    GoalDatabase& db = BuildDatabase({
        {"Level 0", {{"B0", {G("t0")}}}},
        {"Level 1", {{"only inactive", {G("x", false)}}, {"off", {G("y")}, false}, {"B2", {G("z")}}}},
        {"Level 2", {{"empty", {}}}},
        {"Level 3 off", {{"B0", {G("w")}}}, false},
    });
    EXPECT_EQ(db.NumLevels(), 3) << "the inactive level is left out";
    // Of the three buckets one has no active goal and one is itself switched off, so B2 becomes
    // bucket 0 of level 1.
    EXPECT_EQ(db.GetBucketCount(1), 1);
    EXPECT_EQ(db.GetGoalData({1, 0, 0})->m_title, "z") << "the next bucket takes the dropped one's index";
    EXPECT_EQ(db.GetBucketCount(2), 0);
    EXPECT_TRUE(m_log.Contains("Goal buckets for 3 goal levels:\nLevel 0: [1 goal]  ....  1 bucket\n"
                               "Level 1: [1 goal]  ....  1 bucket\nLevel 2:  ....  0 buckets\n"));
}

TEST_F(GoalDatabaseTest, LevelNumbersOutOfOrderAreReportedAndLevelsWithoutANumberLeftOut) {
    GoalDatabase& db = BuildDatabase({
        {"Level 0", {{"B0", {G("a")}}}},
        {"Goals without a level", {{"B0", {G("lost")}}}},
        {"Level 2", {{"B0", {G("b")}}}},
        {"Level 3", {{"B0", {G("c")}}}},
    });
    // The skipped object takes up no position, so Level 2 lands at position 1 and Level 3 at
    // position 2; each error names the number expected at that position, not the one found.
    EXPECT_EQ(
        m_log.Messages(platform::LogLevel::Error),
        (std::vector<std::string>{"goal level object [Goals without a level] has no level number - skipped",
                                  "expected goal level 1", "expected goal level 2"}));
    EXPECT_EQ(db.NumLevels(), 3);
    EXPECT_EQ(db.GetGoalData({1, 0, 0})->m_title, "b") << "still takes the next position";
    EXPECT_EQ(db.GetGoalData({2, 0, 0})->m_title, "c");
}

TEST_F(GoalDatabaseTest, LookupsOutsideTheTableAnswerNone) {
    GoalDatabase& db = BuildDatabase({{"Level 0", {{"B0", {G("t0"), G("t1")}}}}});
    // With one level, one bucket and two goals, the valid ids are (0, 0, 0) and (0, 0, 1). The
    // list steps one past the end in each part and also goes negative, which a check against the
    // upper bound alone would let through.
    for (GoalId id : {GoalId::None(), GoalId{0, 0, 2}, GoalId{0, 1, 0}, GoalId{1, 0, 0}, GoalId{0, -1, 0},
                      GoalId{0, 0, -1}}) {
        SCOPED_TRACE(id.ToString());
        EXPECT_EQ(db.GetGoalData(id), nullptr);
    }
    EXPECT_EQ(db.GetBucketCount(-1), 0);
    EXPECT_EQ(db.GetGoalCount(0, 5), 0);
}

TEST_F(GoalDatabaseTest, TheFinalTutorialGoalIsTheLastOfLevelZeroBucketZero) {
    GoalDatabase& db = BuildDatabase({{"Level 0", {{"B0", {G("t0"), G("t1"), G("t2")}}}},
                                      {"Level 1", {{"B0", {G("a"), G("b"), G("c")}}}}});
    EXPECT_TRUE(db.IsFinalTutorialGoal({0, 0, 2}));
    EXPECT_FALSE(db.IsFinalTutorialGoal({0, 0, 1}));
    EXPECT_FALSE(db.IsFinalTutorialGoal({1, 0, 2}));
}

TEST_F(GoalDatabaseTest, WithoutATutorialBucketNoGoalIsTheFinalTutorialGoal) {
    GoalDatabase& db = BuildDatabase({{"Level 0", {{"empty", {}}}}, {"Level 1", {{"B0", {G("a")}}}}});
    EXPECT_FALSE(db.IsFinalTutorialGoal({0, 0, 0}));
    // The empty bucket was dropped, so the goal count here is 0, and a plain comparison with count
    // minus one would accept index -1.
    EXPECT_FALSE(db.IsFinalTutorialGoal({0, 0, -1}));
}

TEST(GoalIdTest, HashesInWrapping32BitArithmeticAndReadsAsATriple) {
    struct Case {
        GoalId Id;
        int32_t Hash;
        const char* Text;
    };
    // The expected values start from 17 * 23 * 23 * 23 = 206839, with level weighing 529, bucket
    // 23 and goal 1. For (1, 0, 3) that is 206839 + 529 + 3 = 207371; for (-1, -1, -1) it is
    // 206839 - 529 - 23 - 1 = 206286. The last case overflows 32 bits, so it is computed unsigned,
    // where wrapping is defined, and then cast.
    const Case cases[] = {
        {{0, 0, 0}, 206839, "(0, 0, 0)"},
        {{1, 0, 3}, 207371, "(1, 0, 3)"},
        {{-1, -1, -1}, 206286, "(-1, -1, -1)"},
        {{INT_MAX, 0, 0}, static_cast<int32_t>(206839u + 529u * 2147483647u), "(2147483647, 0, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(c.Id.GetHashCode(), c.Hash);
        EXPECT_EQ(c.Id.ToString(), c.Text);
    }
    EXPECT_EQ((GoalId{1, 2, 3}), (GoalId{1, 2, 3}));
    EXPECT_NE((GoalId{1, 2, 3}), (GoalId{1, 3, 2}));
    EXPECT_FALSE(GoalId::None().IsValid());
}

TEST(GoalActionTypeTest, HasAllItsValuesNamedAndReadsNamesOrNumbers) {
    EXPECT_EQ(platform::EnumValues<GoalActionType>().size(), 144u);
    EXPECT_EQ(platform::EnumToString(GoalActionType::BlockPlaceLikedItem),
              "_____________PlaceLikedItem_____________");
    EXPECT_EQ(platform::EnumToString(GoalActionType::BlockNoGroup), "______________NoGroup______________");
    EXPECT_EQ(platform::EnumParse<GoalActionType>("WaitForCameraZoomOut"),
              GoalActionType::WaitForCameraZoomOut);
    EXPECT_EQ(platform::EnumParse<GoalActionType>("2640"),
              GoalActionType::SuperchargeXFoodAndYRoadWorkplaces);
    // A number is accepted only when an enumerator has it: 85 has none and gives nullopt instead
    // of a cast value.
    EXPECT_EQ(platform::EnumParse<GoalActionType>("85"), std::nullopt);
}

TEST(GoalActionTypeTest, EveryValueHasItsStepKind) {
    struct Case {
        GoalActionType Type;
        GoalStepKind Kind;
    };
    const Case cases[] = {
        {GoalActionType::None, GoalStepKind::NoRule},
        {GoalActionType::SetHomePowerLevel, GoalStepKind::Action},
        {GoalActionType::WaitForSeconds, GoalStepKind::TimedWait},
        {GoalActionType::WaitForCameraZoomIn, GoalStepKind::StateWait},
        {GoalActionType::WaitForCameraMovement, GoalStepKind::EventWait},
        {GoalActionType::WaitForCurrencySpend_Gems, GoalStepKind::Counted},
        {GoalActionType::WaitForever, GoalStepKind::Endless},
        {GoalActionType::BlockDefeatDisaster, GoalStepKind::NoRule},
        {GoalActionType::ExtinguishXFires, GoalStepKind::NoRule},
        {GoalActionType::CollectXRoadResourcesWithinYSecs, GoalStepKind::Counted},
        {GoalActionType::TapExpansionCardBeachHouse, GoalStepKind::EventWait},
        {static_cast<GoalActionType>(3000), GoalStepKind::NoRule},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumToString(c.Type));
        EXPECT_EQ(StepKindOf(c.Type), c.Kind);
    }
    // Counting over the whole enum catches a type that IsTimedGoalKind starts or stops accepting,
    // so a new timed type has to raise the number below.
    int timed = 0;
    for (GoalActionType type : platform::EnumValues<GoalActionType>()) {
        timed += IsTimedGoalKind(type) ? 1 : 0;
    }
    EXPECT_EQ(timed, 7);
}

TEST(GoalDataTest, TheRewardDeliveryIsValidOnlyForNoTruckOrARewardTruck) {
    platform::Engine engine;
    auto* data = platform::GameObject::Create("goal")->AddComponent<GoalData>();
    for (auto [type, valid] :
         {std::pair{EntityType::None, true}, std::pair{EntityType::DeliveryTruckReward3, true},
          std::pair{EntityType::DeliveryTruckAuto, false}, std::pair{EntityType::House1, false}}) {
        SCOPED_TRACE(platform::EnumToString(type));
        data->m_reward.m_delivery = type;
        EXPECT_EQ(data->IsDeliveryValid(), valid);
    }
}

} // namespace
