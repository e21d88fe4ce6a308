/*
 * Drives the disaster manager through its spawn timer, its choice of a resource to attack and its
 * reset. A timer that falls due does not attack by itself: it hands a delay to the alert port, and
 * the attack begins when the scheduler calls back. The port here only records, so tests make that
 * call or start the saucer directly. Times are counted in frames of 1/60 second.
 */
#include "DisasterFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Log.h"

#include <gtest/gtest.h>

namespace {

using disaster_test::DisasterFixture;

// Bounds of 100 to 200 seconds keep the timer from falling due by accident in tests that step only
// a few frames.
class DisasterManagerTest : public DisasterFixture {
protected:
    void SetUp() override {
        DisasterFixture::SetUp();
        disasters->m_minSpawnTime = 100.0f;
        disasters->m_maxSpawnTime = 200.0f;
        // Drops a time drawn from the old bounds during the base SetUp's frame, so the next draw
        // uses the new ones.
        disasters->Reset();
    }
};

// Each blocked case differs from the running level 3 case in one condition, so a failure points at
// that condition alone.
TEST_F(DisasterManagerTest, TheTimerRunsOnlyInACityFromTheMinimumLevelWithNoDisasterGoingOn) {
    struct Case {
        const char* Name;
        int Level;
        bool Saucer;
        bool Burning;
        bool TitleScreen;
        bool Intro;
        bool Runs;
    };
    const Case cases[] = {
        {"level 3", 3, false, false, false, false, true},
        {"level 6", 6, false, false, false, false, true},
        {"level 2", 2, false, false, false, false, false},
        {"saucer active", 3, true, false, false, false, false},
        {"fire burning", 3, false, true, false, false, false},
        {"title screen", 3, false, false, true, false, false},
        {"intro", 3, false, false, false, true, false},
    };
    Building* plant = Plant({0, 0});
    ASSERT_NE(plant, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Session session(c.TitleScreen, c.Intro, GameSlot::User1, GameSlot::User1, false);
        Session::SetCurrent(&session);
        controller.Level = c.Level;
        ufo->GetGameObject()->SetActive(c.Saucer);
        if (c.Burning) {
            fire->Deploy(plant);
        }
        StepFrames(30);
        if (c.Runs) {
            EXPECT_GT(disasters->DisasterSpawnTimer(), 99.0f);
            // One of the 30 frames may go to the draw itself, so at least 29 must have counted
            // down: at most 200 - 29/60, about 199.52 seconds.
            EXPECT_LT(disasters->DisasterSpawnTimer(), 200.0f - 29.0f / 60.0f);
        } else {
            // -1 marks a timer that has not been drawn.
            EXPECT_EQ(disasters->DisasterSpawnTimer(), -1.0f);
        }
        // Also puts out the fire of the burning case, which would otherwise block the timer in the
        // cases after it.
        disasters->Reset();
        // The session is local to the loop body, so the pointer to it must be replaced before it
        // goes out of scope.
        Session::SetCurrent(&Game::State);
    }
    EXPECT_TRUE(alerts.Delays.empty());
}

TEST_F(DisasterManagerTest, ADueTimerGoesToTheSchedulerWithItsDelayAndDrawsAgain) {
    disasters->m_minSpawnTime = 0.5f;
    disasters->m_maxSpawnTime = 0.5f;
    disasters->Reset();
    // Half a second is 30 frames: after 29 nothing may be due, after 31 it must be.
    StepFrames(29);
    EXPECT_TRUE(alerts.Delays.empty());
    StepFrames(2);
    EXPECT_EQ(alerts.Delays, std::vector<float>{3.0f});
    EXPECT_NEAR(disasters->DisasterSpawnTimer(), 0.5f, 0.02f) << "drawn afresh at the hand-over";

    StepFrames(10);
    // Ten frames have taken the timer to about a third of a second, so reading exactly 0.5 proves
    // a new draw.
    disasters->ScheduledDisaster();
    EXPECT_FLOAT_EQ(disasters->DisasterSpawnTimer(), 0.5f) << "timed again from the attack's start";
}

TEST_F(DisasterManagerTest, ReleasingTheUKeyMakesTheNextAttemptFallDue) {
    auto& script = platform::InputSystem::Get().UseSource<platform::ScriptedInput>();
    StepFrames(5);
    ASSERT_GT(disasters->DisasterSpawnTimer(), 99.0f);
    // The key is held for one frame and released in the next. The release only sets the timer to
    // zero; the hand-over follows a frame later.
    script.At(script.Playhead()).PressKey(platform::Key::U, 1);
    StepFrames(2);
    EXPECT_EQ(disasters->DisasterSpawnTimer(), 0.0f);
    EXPECT_TRUE(alerts.Delays.empty());
    StepFrames(1);
    EXPECT_EQ(alerts.Delays, std::vector<float>{3.0f});
}

TEST_F(DisasterManagerTest, AResourceQualifiesFromATenthFullAndAttractionNever) {
    ASSERT_NE(Plant({0, 0}), nullptr);
    ASSERT_NE(Plant({3, 0}, EntityType::WorkplaceFood1), nullptr);
    ASSERT_EQ(resource->GetCapacity(ResourceType::Power), 120);
    ASSERT_EQ(resource->GetCapacity(ResourceType::Food), 50);
    struct Case {
        const char* Name;
        int Power;
        int Food;
        std::vector<ResourceType> Candidates;
    };
    const Case cases[] = {
        {"both empty", 0, 0, {}},
        {"power exactly a tenth", 12, 0, {ResourceType::Power}},
        {"power just below a tenth", 11, 0, {}},
        {"food first, then power", 12, 5, {ResourceType::Food, ResourceType::Power}},
        {"full food", 0, 50, {ResourceType::Food}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // DirectAdd takes a difference, so the current level is subtracted. Going from 12 to 11
        // adds -1.
        resource->DirectAdd(ResourceType::Power, c.Power - resource->GetLevel(ResourceType::Power), true);
        resource->DirectAdd(ResourceType::Food, c.Food - resource->GetLevel(ResourceType::Food), true);
        EXPECT_EQ(disasters->AttackCandidates(), c.Candidates);
    }
}

TEST_F(DisasterManagerTest, NoQualifyingResourceMeansNoAttack) {
    ASSERT_NE(Plant({0, 0}), nullptr);
    // 11 of 120 is just under a tenth; the single unit added further down reaches 12 and lets the
    // attack start.
    resource->DirectAdd(ResourceType::Power, 11, true);
    disasters->CheckDisasterDeploy();
    EXPECT_FALSE(UfoActive());
    EXPECT_FALSE(panel.IsOpen);

    resource->DirectAdd(ResourceType::Power, 1, true);
    disasters->CheckDisasterDeploy();
    EXPECT_TRUE(UfoActive());
    EXPECT_TRUE(disasters->IsUfoDisasterActive());
    EXPECT_TRUE(disasters->IsAnyDisasterActive());
    EXPECT_EQ(alerts.Messages, std::vector<std::string>{ufo->m_ufoMessage});
}

TEST_F(DisasterManagerTest, ASessionSwitchEndsAFireAndAnAttackAtOnce) {
    Building* burning = Plant({0, 0});
    Building* drained = Plant({4, 0});
    ASSERT_NE(burning, nullptr);
    ASSERT_NE(drained, nullptr);
    // Far longer than the test runs, so only the reset can put this fire out.
    fire->m_minFireTime = 1000.0f;
    fire->m_maxFireTime = 1000.0f;
    disasters->SetOnFire(burning);
    // Two plants store 240, so the 200 fit.
    resource->DirectAdd(ResourceType::Power, 200, true);
    ufo->Attack(ResourceType::Power);
    ASSERT_TRUE(RunUntil([&] { return ufo->Attacking(); }, 1200));
    Building* target = ufo->Target();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->DisasterActive());
    ASSERT_GT(ufo->Beam().ActiveCount(), 0);
    StepFrames(5);
    // Opened just before the reset, so the five messages counted below, one for each fire point,
    // come from the reset alone.
    platform::LogCapture log;

    disasters->Reset();
    EXPECT_EQ(disasters->DisasterSpawnTimer(), -1.0f);
    EXPECT_FALSE(UfoActive());
    EXPECT_FALSE(ufo->Attacking());
    EXPECT_EQ(ufo->Target(), nullptr);
    EXPECT_EQ(ufo->Beam().ActiveCount(), 0);
    EXPECT_FALSE(panel.IsOpen);
    EXPECT_FALSE(fire->IsActive());
    EXPECT_FALSE(disasters->IsAnyDisasterActive());
    EXPECT_FALSE(burning->DisasterActive());
    EXPECT_FALSE(drained->DisasterActive());
    EXPECT_EQ(CountOf(log, "Extinguish fire"), 5);

    const int level = resource->GetLevel(ResourceType::Power);
    // Five seconds, long enough for a drain left running to show in the stock.
    StepFrames(300);
    EXPECT_EQ(resource->GetLevel(ResourceType::Power), level) << "no routine of the attack outlived it";
}

} // namespace
