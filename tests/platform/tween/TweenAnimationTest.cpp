/*
 * Tests a component that holds a list of tween descriptions, each with an id, and plays, pauses,
 * rewinds or changes them by id or all at once. The fixture adds two entries, a move and a delayed
 * scale, and records the ids reported when a run ends forwards or backwards. Each test then steps
 * the engine and compares the transform and those records with what the durations predict.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

class TweenAnimationTest : public ::testing::Test {
protected:
    // Both entries have AutoPlay off, so nothing moves until a test asks for it. They drive
    // different properties, position and scale, so a test can tell which of them ran.
    void SetUp() override {
        m_animation = m_object->AddComponent<TweenAnimation>();
        TweenAnimationEntry jump;
        jump.Id = "Jump";
        jump.Kind = TweenAnimationKind::LocalMove;
        // The end value has four components; the move uses the first three as x, y and z.
        jump.EndValue = {0, 1, 0, 0};
        jump.Duration = 0.5f;
        jump.EaseType = Ease::Linear;
        jump.AutoPlay = false;
        m_animation->Add(jump);
        TweenAnimationEntry grow;
        grow.Id = "Grow";
        grow.Kind = TweenAnimationKind::Scale;
        grow.EndValue = {2, 2, 2, 0};
        grow.Duration = 1.0f;
        grow.Delay = 0.25f;
        grow.AutoPlay = false;
        m_animation->Add(grow);
        // The callbacks write into members of the fixture, so a test can check both which entry
        // finished and how often.
        m_animation->OnForwardComplete().Subscribe([this](const std::string& id) { Forward.push_back(id); });
        m_animation->OnBackwardComplete().Subscribe(
            [this](const std::string& id) { Backward.push_back(id); });
    }

    Transform& Body() { return *m_object->GetTransform(); }

    Engine m_engine;
    GameObject* m_object = GameObject::Create("alien");
    TweenAnimation* m_animation = nullptr;
    std::vector<std::string> Forward;
    std::vector<std::string> Backward;
};

TEST_F(TweenAnimationTest, RestartByIdPlaysOnlyThatAnimationAndReportsItsCompletion) {
    m_engine.RunFrames(10);
    EXPECT_TRUE(Body().LocalPosition() == Vector3::Zero()) << "not auto-played";
    m_animation->Restart("Jump");
    EXPECT_TRUE(m_animation->IsPlaying("Jump"));
    EXPECT_FALSE(m_animation->IsPlaying("Grow"));
    // Thirty frames are the half second that Jump lasts. Had Grow been started too, its delay
    // would be over by now and the scale would have changed.
    m_engine.RunFrames(30);
    EXPECT_TRUE(Body().LocalPosition() == Vector3(0, 1, 0));
    EXPECT_TRUE(Body().LocalScale() == Vector3::One());
    EXPECT_EQ(Forward, std::vector<std::string>{"Jump"});

    // A run back to the start is reported through the backward event alone, so the forward list
    // keeps its single entry.
    m_animation->PlayBackwards("Jump");
    m_engine.RunFrames(30);
    EXPECT_TRUE(Body().LocalPosition() == Vector3::Zero());
    EXPECT_EQ(Backward, std::vector<std::string>{"Jump"});
    EXPECT_EQ(Forward.size(), 1u);
}

TEST_F(TweenAnimationTest, RunsOnUnscaledTimeByDefault) {
    Time::SetTimeScale(0.0f);
    m_animation->Restart("Jump");
    m_engine.RunFrames(30);
    EXPECT_TRUE(Body().LocalPosition() == Vector3(0, 1, 0));
}

TEST_F(TweenAnimationTest, PauseRewindAndSmoothRewind) {
    m_animation->Restart();
    // 75 frames are 1.25 seconds, the delay of 0.25 plus the duration of 1, so Grow has just
    // finished.
    m_engine.RunFrames(75);
    EXPECT_TRUE(Body().LocalScale() == Vector3(2, 2, 2));
    m_animation->SmoothRewind("Grow");
    // Half of the one second that the way back takes, so the pause catches the scale between its
    // two ends.
    m_engine.RunFrames(30);
    EXPECT_FALSE(Body().LocalScale() == Vector3(2, 2, 2));
    m_animation->Pause();
    const Vector3 paused = Body().LocalScale();
    m_engine.RunFrames(10);
    EXPECT_TRUE(Body().LocalScale() == paused);
    m_animation->Rewind();
    EXPECT_TRUE(Body().LocalScale() == Vector3::One());
    EXPECT_TRUE(Body().LocalPosition() == Vector3::Zero());
    // Without an id the longest entry counts, delay included: Grow with 0.25 + 1 against 0.5 for
    // Jump.
    EXPECT_NEAR(m_animation->TotalDuration(), 1.25f, 1e-6f);
    EXPECT_NEAR(m_animation->TotalDuration("Jump"), 0.5f, 1e-6f);
}

TEST_F(TweenAnimationTest, ChangedEndValueAndCurveRestartFromWhereTheTargetStands) {
    m_animation->Restart("Jump");
    m_engine.RunFrames(15);
    // The body is at y = 0.5 now. The restart takes that as its new start, so half of the way to
    // (3, 0, 0) is (1.5, 0.25, 0).
    m_animation->ChangeEndValue("Jump", {3, 0, 0, 0});
    // A straight curve gives the same values as the linear ease it replaces, so the midpoint can
    // still be worked out by hand.
    m_animation->SetCurve("Jump", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    m_animation->Restart("Jump", false);
    EXPECT_TRUE(Body().LocalPosition() == Vector3(0, 0.5f, 0)) << "starts from where it stood";
    m_engine.RunFrames(15);
    EXPECT_TRUE(Body().LocalPosition() == Vector3(1.5f, 0.25f, 0));
    m_engine.RunFrames(15);
    EXPECT_TRUE(Body().LocalPosition() == Vector3(3, 0, 0));
}

TEST_F(TweenAnimationTest, ATweenKilledFromOutsideIsRebuiltWhenNeeded) {
    m_animation->Restart("Jump");
    m_engine.RunFrames(10);
    // Rewinding first puts the body back at its origin, so the tween built afterwards starts from
    // the same place as the lost one.
    TweenManager::Of(m_engine).Rewind(Body());
    TweenManager::Of(m_engine).Kill(Body());
    EXPECT_FALSE(m_animation->TweenAt(0).Get() == nullptr) << "rebuilt on access";
    m_animation->Restart("Jump");
    m_engine.RunFrames(30);
    EXPECT_TRUE(Body().LocalPosition() == Vector3(0, 1, 0));
    // One entry shows two things: the killed run reported nothing, and the rebuilt tween is still
    // connected to the event.
    EXPECT_EQ(Forward, std::vector<std::string>{"Jump"});
}

} // namespace
} // namespace platform
