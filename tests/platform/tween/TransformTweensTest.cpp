/*
 * Drives the transform shortcuts (paths, jumps, shakes, moves, scales and rotations) through a
 * running engine and checks where the object stands after a set number of frames. A frame is a
 * sixtieth of a second, so durations translate directly into frame counts. Most tests switch to a
 * linear ease so that the position at a given frame can be worked out by hand. The tweens live in
 * the engine's TweenManager, which the tests also use to pause, restart, rewind and kill them by
 * their transform.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/math/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class TransformTweensTest : public ::testing::Test {
protected:
    Transform& Body() { return *m_body->GetTransform(); }

    // Members are built in the order they are declared, so the engine exists before the object is
    // created. Keep it first.
    Engine m_engine;
    GameObject* m_body = GameObject::Create("body");
};

TEST_F(TransformTweensTest, PathEndsOnItsLastPointAfterExactlyItsDuration) {
    int completions = 0;
    auto& path = Tweens::Path(Body(), {{1, 0, 0}, {1, 1, 0}, {2, 1, 3}}, 2.0f);
    path.SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // Two seconds are 120 frames. Stopping one short shows that the path neither completes early
    // nor reaches its last point early.
    m_engine.RunFrames(119);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(Body().Position() == Vector3(2, 1, 3));
    m_engine.RunFrame();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Body().Position() == Vector3(2, 1, 3));
}

TEST_F(TransformTweensTest, PathStartsWhereTheTransformStandsAndMovesAtConstantSpeed) {
    // Starting at -1 makes the path 3 long for 3 seconds, so 60 frames cover one unit and end at x
    // = 0. A path starting from its first point would be elsewhere.
    Body().SetPosition({-1, 0, 0});
    // Three equal straight segments: a third of the time is a third of the way.
    auto& path = Tweens::Path(Body(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 3.0f, PathType::Linear);
    path.SetEase(Ease::Linear);
    m_engine.RunFrames(60);
    EXPECT_TRUE(Body().Position() == Vector3(0, 0, 0));
    EXPECT_NEAR(path.PathLength(), 3.0f, 1e-5f);

    // The linear path has two seconds left to run and would go on writing the position, so it is
    // killed before the body is put back.
    TweenManager::Of(m_engine).Kill(Body());
    Body().SetPosition({0, 0, 0});
    auto& curved = Tweens::Path(Body(), {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 1.0f);
    curved.SetEase(Ease::Linear);
    // The step between frames 1 and 2 is compared with the one between frames 30 and 31. On a bent
    // path they agree within 5 percent only if time is mapped to distance travelled.
    m_engine.RunFrame();
    const Vector3 first = Body().Position();
    m_engine.RunFrame();
    const float stepAtStart = Vector3::Distance(first, Body().Position());
    m_engine.RunFrames(28);
    const Vector3 middle = Body().Position();
    m_engine.RunFrame();
    const float stepInMiddle = Vector3::Distance(middle, Body().Position());
    EXPECT_NEAR(stepAtStart, stepInMiddle, stepInMiddle * 0.05f);
}

TEST_F(TransformTweensTest, TopDownPathKeepsTheHeight) {
    Body().SetPosition({0, 5, 0});
    // The point has y = 0, but in this mode the height of 5 is kept while x and z follow the path.
    Tweens::Path(Body(), {{3, 0, 4}}, 0.5f, PathType::CatmullRom, PathMode::TopDown2D);
    m_engine.RunFrames(30);
    EXPECT_TRUE(Body().Position() == Vector3(3, 5, 4));
}

TEST_F(TransformTweensTest, LocalJumpHopsAndLands) {
    // Two hops of height 2 share one second, so each takes 30 frames. Frame 15 is the top of the
    // first hop and a quarter of the way along x, which is 1.
    auto& jump = Tweens::LocalJump(Body(), {4, 0, 0}, 2.0f, 2, 1.0f);
    jump.SetEase(Ease::Linear);
    m_engine.RunFrames(15);
    EXPECT_NEAR(Body().LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Body().LocalPosition().y, 2.0f, 1e-3f) << "top of the first hop";
    m_engine.RunFrames(15);
    EXPECT_NEAR(Body().LocalPosition().y, 0.0f, 1e-3f) << "between hops";
    m_engine.RunFrames(30);
    EXPECT_TRUE(Body().LocalPosition() == Vector3(4, 0, 0));
}

TEST_F(TransformTweensTest, RotationShakeSwingsAndReturnsToTheStartRotation) {
    // A fixed seed makes the shake the same on each run, so the lower bound on the swing below
    // cannot fail by chance.
    Random::InitState(7);
    const Quaternion start = Quaternion::Euler(0, 30, 0);
    Body().SetLocalRotation(start);
    Tweens::ShakeRotation(Body(), 1.0f, {0, 0, 20}, 10, 0.0f, false).SetEase(Ease::Linear);
    float largest = 0.0f;
    // Samples 59 of the 60 frames; the last one is run separately because it has to land on the
    // start rotation.
    for (int i = 0; i < 59; ++i) {
        m_engine.RunFrame();
        largest = std::max(largest, Quaternion::Angle(start, Body().LocalRotation()));
    }
    EXPECT_GT(largest, 15.0f);
    EXPECT_LE(largest, 20.0f + 1e-3f);
    m_engine.RunFrame();
    EXPECT_TRUE(Body().LocalRotation() == start);
}

TEST_F(TransformTweensTest, EndlessLoopsOnATransformAreControlledAndKilledThroughIt) {
    TweenManager& tweens = TweenManager::Of(m_engine);
    Tweens::LocalJump(Body(), {0, 0, 0}, 0.2f, 1, 0.3f).SetLoops(-1);
    Tweens::ShakeRotation(Body(), 0.5f, {5, 5, 5}, 10, 90.0f, false).SetLoops(-1);
    m_engine.RunFrames(100);
    // The group calls return how many tweens they acted on, here the jump and the shake.
    EXPECT_EQ(tweens.Pause(Body()), 2);
    const Vector3 paused = Body().LocalPosition();
    m_engine.RunFrames(5);
    EXPECT_TRUE(Body().LocalPosition() == paused);
    EXPECT_EQ(tweens.Restart(Body()), 2);
    EXPECT_TRUE(tweens.IsTweening(Body(), true));
    // Order matters: killing leaves the body where it is, so it has to be rewound while the tweens
    // still exist.
    tweens.Rewind(Body());
    tweens.Kill(Body());
    EXPECT_TRUE(Body().LocalPosition() == Vector3::Zero()) << "rewound before the kill";
    EXPECT_FALSE(tweens.IsTweening(Body()));
}

TEST_F(TransformTweensTest, MoveScaleAndRotateShortcuts) {
    Tweens::Move(Body(), {2, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(Body(), 3.0f, 1.0f).SetEase(Ease::Linear);
    // From 0 to 350 the short way is 10 degrees backwards, so half way is -5, read back as 355.
    // Going the long way would give 175.
    Tweens::LocalRotate(Body(), {0, 350, 0}, 1.0f).SetEase(Ease::Linear);
    m_engine.RunFrames(30);
    EXPECT_TRUE(Body().Position() == Vector3(1, 0, 0));
    EXPECT_TRUE(Body().LocalScale() == Vector3(2, 2, 2));
    EXPECT_NEAR(Body().LocalEulerAngles().y, 355.0f, 1e-2f) << "the shorter way round, through 0";
}

TEST_F(TransformTweensTest, ScaledTweensFreezeAtTimeScaleZeroAndUnscaledOnesDoNot) {
    GameObject* other = GameObject::Create("other");
    Tweens::LocalMove(Body(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMove(*other->GetTransform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale(true);
    // Set after both tweens are created, so the running engine's clock stops for the first while
    // the second still covers half its way in 30 frames.
    Time::SetTimeScale(0.0f);
    m_engine.RunFrames(30);
    EXPECT_TRUE(Body().LocalPosition() == Vector3::Zero());
    EXPECT_NEAR(other->GetTransform()->LocalPosition().x, 0.5f, 1e-3f);
}

TEST_F(TransformTweensTest, DestroyingTheTransformKillsItsTweens) {
    int completions = 0;
    Tweens::LocalMove(Body(), {1, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
    m_engine.RunFrames(5);
    Destroy(m_body);
    // The tween would have ended at frame 30, so 60 more frames leave ample time for a wrong
    // completion to show up.
    m_engine.RunFrames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenManager::Of(m_engine).ActiveCount(), 0);
}

} // namespace
} // namespace platform
