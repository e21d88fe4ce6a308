/*
 * Runs the commute manager frame by frame and checks when its target moves, what the labels say
 * and how a citizen's leaving is reported. Time comes from a GameTime object stepped at 60 frames
 * a second, so the default interval of 15 seconds is 900 frames. Most timing checks go through one
 * helper that counts frames until the global target changes. The clock has to be enabled before a
 * commute can be started or brought forward.
 */
#include "CommuteFixture.h"
#include "platform/scene/Log.h"
#include "platform/ui/Text.h"
#include "services/GameTime.h"

#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

class CommuteScheduleTest : public CommuteFixture {
protected:
    void SetUp() override {
        {
            platform::ConstructionScope scope;
            platform::GameObject::Create("GameTime")->AddComponent<GameTime>();
        }
        // This base setup ends by running a frame, so the city clock is made before it. The labels
        // follow it because the manager they are handed to is created inside.
        CommuteFixture::SetUp();
        platform::ConstructionScope scope;
        countdown = platform::GameObject::Create("Countdown")->AddComponent<platform::Text>();
        phrase = platform::GameObject::Create("Phrase")->AddComponent<platform::Text>();
        manager->m_timerText = countdown;
        manager->m_hudTimeOfDay_Alt = phrase;
    }

    // Frames until the target changes, at most `seconds`; -1 when it did not.
    int FramesUntilCommute(float seconds) {
        // Only a change of role is seen: a commute to the role already in force would run the
        // count out and give -1.
        const WRPType before = manager->GlobalCommuteTarget();
        // Counting starts at 1, so a result of 1 means the very next frame.
        for (int frame = 1; frame <= static_cast<int>(seconds * 60.0f); ++frame) {
            Engine().RunFrame();
            if (manager->GlobalCommuteTarget() != before) {
                return frame;
            }
        }
        return -1;
    }

    platform::Text* countdown = nullptr;
    platform::Text* phrase = nullptr;
};

TEST_F(CommuteScheduleTest, TheClockRunsTheCycleEveryIntervalOfCityTimeAndSendsEveryCommuter) {
    platform::LogCapture log;
    manager->EnableCommuteTimer(true);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "commute timer enabled = True"));
    Engine().RunFrame();
    EXPECT_EQ(countdown->GetText(), "15 sec");
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    struct Step {
        WRPType Target;
        const char* Phrase;
    };
    // The default cycle: Work, Play, Rest, then round again.
    for (const Step& step :
         {Step{WRPType::Work, "Let's go to work!"}, Step{WRPType::Play, "Time to relax and have fun!"},
          Step{WRPType::Rest, "Time to go home!"}, Step{WRPType::Work, "Let's go to work!"}}) {
        // One second more than the interval: 960 frames to find a change due at about 900. The
        // tolerance of 2 absorbs rounding in the summed frame times.
        const int frames = FramesUntilCommute(16.0f);
        EXPECT_NEAR(frames, 15 * 60, 2) << platform::EnumToString(step.Target);
        EXPECT_EQ(manager->GlobalCommuteTarget(), step.Target);
        EXPECT_EQ(phrase->GetText(), step.Phrase);
        EXPECT_EQ(car->LastCommuteTarget(), step.Target) << "every commuter is sent";
    }
}

TEST_F(CommuteScheduleTest, StartingAndBringingForwardAMoveOnlyARunningClock) {
    manager->StartCommute();
    EXPECT_EQ(FramesUntilCommute(1.0f), -1) << "the clock is off";
    manager->EnableCommuteTimer(true);
    manager->StartCommute();
    EXPECT_EQ(FramesUntilCommute(1.0f), 1) << "at the next step";
    EXPECT_NEAR(FramesUntilCommute(16.0f), 15 * 60, 2) << "the next a full interval later";
    // 100 is far more than the interval of 15, so the time has to stop at a lower bound instead of
    // going below zero; the move then comes on the next frame.
    manager->BringForwardCommuteTime(100);
    EXPECT_GE(manager->TimeOfNextCommute(), 1.0);
    EXPECT_EQ(FramesUntilCommute(1.0f), 1);
    manager->EnableCommuteTimer(false);
    // 20 seconds is longer than a whole interval, so a clock still running would be caught.
    EXPECT_EQ(FramesUntilCommute(20.0f), -1);
}

TEST_F(CommuteScheduleTest, ACycleOfOneSendsEveryoneToTheSameRoleAndAnEmptyOneIsRefusedAtStart) {
    manager->m_commuteCycle = {WRPType::Play};
    manager->Reset();
    // Starting from another role makes the first move to Play a real change. The later rounds read
    // the target directly, as Play to Play changes nothing.
    manager->SetCommuteTarget(WRPType::Rest);
    manager->EnableCommuteTimer(true);
    for (int commute = 0; commute < 3; ++commute) {
        manager->StartCommute();
        Engine().RunFrame();
        EXPECT_EQ(manager->GlobalCommuteTarget(), WRPType::Play);
    }
    platform::LogCapture log;
    // The old manager goes first, so that its successor is the only one when the frame runs.
    platform::DestroyImmediate(manager->GetGameObject());
    {
        platform::ConstructionScope scope;
        manager = platform::GameObject::Create("CommuteManager")->AddComponent<CommuteManager>();
        // Emptied before the manager's first frame, which is when the check on the cycle reports
        // it.
        manager->m_commuteCycle.clear();
    }
    Engine().RunFrame();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "commute cycle is empty; using Work, Play, Rest"));
    manager->EnableCommuteTimer(true);
    manager->StartCommute();
    Engine().RunFrame();
    EXPECT_EQ(manager->GlobalCommuteTarget(), WRPType::Work);
}

TEST_F(CommuteScheduleTest, ASecondCitizenLeavingTakesTheCameraOverAndTheEventComesOnce) {
    int left = 0;
    // The event is static and outlives this test, while the handler refers to a local counter;
    // hence the unsubscribe at the end.
    const auto token = CommuteManager::OnCitizenLeft.Subscribe([&] { ++left; });
    LayStreet();
    Vehicle* first = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    Vehicle* second = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
    StandOnStreet(first, 62);
    StandOnStreet(second, 66);
    manager->CommuterLeaving(first);
    // The second call replaces the sequence of the first, so the first car's despawn must not
    // raise the event.
    manager->CommuterLeaving(second);
    EXPECT_TRUE(manager->IsCitizenLeavingSequenceRunning());
    first->Despawn();
    Engine().RunFrame();
    EXPECT_EQ(left, 0) << "the first sequence was stopped";
    second->Despawn();
    Engine().RunFrame();
    Engine().RunFrame();
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(manager->IsCitizenLeavingSequenceRunning());
    CommuteManager::OnCitizenLeft.Unsubscribe(token);
}

} // namespace
} // namespace vehicle_test
