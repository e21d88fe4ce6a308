/*
 * Follows fires from their start to their end by time or by removal of the building. Deploy adds a
 * fire with its own timer to the active list, and at most one fire goes out per frame. Setting
 * both time bounds to the same value makes the end predictable to within a few frames.
 */
#include "DisasterFixture.h"
#include "platform/scene/Log.h"

#include <gtest/gtest.h>

namespace {

using disaster_test::DisasterFixture;

class FireTest : public DisasterFixture {};

TEST_F(FireTest, ABurningBuildingStopsProducingAndRecoversWhenItsTimeRunsOut) {
    fire->m_minFireTime = 1.0f;
    fire->m_maxFireTime = 1.0f;
    Building* plant = Plant({0, 0});
    ASSERT_NE(plant, nullptr);
    plant->m_coinProduction = 7.0f;
    plant->m_isReadyToCollectCoins = true;
    // Opened before the fire starts, so it sees all five messages, one for each fire point.
    platform::LogCapture log;

    disasters->SetOnFire(plant);
    EXPECT_TRUE(plant->DisasterActive());
    EXPECT_FLOAT_EQ(plant->m_coinProduction, 0.0f);
    EXPECT_FALSE(plant->ReadyToCollect());
    ASSERT_EQ(fire->ActiveFires().size(), 1u);
    EXPECT_EQ(fire->ActiveFires().front().m_firePoints.size(), 5u);
    EXPECT_TRUE(disasters->IsFireDisasterActive());
    EXPECT_FALSE(disasters->IsUfoDisasterActive());

    // One frame short of the second, so the fire must still burn; three more frames take it safely
    // past the end.
    StepFrames(59);
    EXPECT_TRUE(plant->DisasterActive());
    EXPECT_EQ(CountOf(log, "Extinguish fire"), 0);
    StepFrames(3);
    EXPECT_FALSE(plant->DisasterActive());
    EXPECT_FALSE(fire->IsActive());
    EXPECT_EQ(CountOf(log, "Extinguish fire"), 5);
}

TEST_F(FireTest, FiresDueInTheSameFrameGoOutInConsecutiveFramesEarliestFirst) {
    fire->m_minFireTime = 0.5f;
    fire->m_maxFireTime = 0.5f;
    Building* first = Plant({0, 0});
    Building* second = Plant({3, 0});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    fire->Deploy(first);
    fire->Deploy(second);
    ASSERT_TRUE(RunUntil([&] { return !first->DisasterActive(); }, 60));
    EXPECT_TRUE(second->DisasterActive()) << "at most one fire goes out per frame";
    StepFrames(1);
    EXPECT_FALSE(second->DisasterActive());
    EXPECT_FALSE(fire->IsActive());
}

TEST_F(FireTest, ASecondFireOnABurningBuildingKeepsTheFirstBurningTime) {
    Building* plant = Plant({0, 0});
    ASSERT_NE(plant, nullptr);
    fire->Deploy(plant);
    StepFrames(60);
    const float left = fire->ActiveFires().front().m_timer;
    // About 9 of the 10 seconds are left. A restarted timer would jump to 100, which makes the
    // difference plain.
    fire->m_minFireTime = 100.0f;
    fire->m_maxFireTime = 100.0f;
    fire->Deploy(plant);
    ASSERT_EQ(fire->ActiveFires().size(), 1u);
    EXPECT_FLOAT_EQ(fire->ActiveFires().front().m_timer, left);
}

TEST_F(FireTest, ABuildingRemovedWhileBurningTakesItsFireWithIt) {
    Building* plant = Plant({0, 0});
    ASSERT_NE(plant, nullptr);
    fire->Deploy(plant);
    plant->Despawn();
    // Two frames are far less than the burning time of 10 seconds, so only the removal can have
    // ended the fire.
    StepFrames(2);
    EXPECT_FALSE(fire->IsActive());
    EXPECT_FALSE(disasters->IsAnyDisasterActive());
}

} // namespace
