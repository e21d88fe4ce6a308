/*
 * Checks delayed and repeating method calls on components: the frame a call lands in, how calls
 * are cancelled and queried, and what happens when the target is inactive or destroyed. Target
 * stores the frame number of each call, so tests can compare exact frames after running the engine
 * for a fixed count. A call is identified by its target and method together.
 */
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Time;

// Records the frames in which its methods ran.
class Target : public platform::Component {
public:
    std::vector<int> PingFrames;
    std::vector<int> PongFrames;

    void Ping() { PingFrames.push_back(Time::FrameCount()); }
    void Pong() { PongFrames.push_back(Time::FrameCount()); }
};

class DerivedTarget : public Target {
public:
    // Naming the inherited method through the derived class still gives a pointer to a member of
    // Target, so it has to match a call scheduled as &Target::Ping.
    void CancelBaseMethod() { CancelInvoke(this, &DerivedTarget::Ping); }
};

struct ScheduleCase {
    const char* Name;
    float Delay;
    // 0 = a single call.
    float Rate;
    // Delays count in scaled time: at 0.5, a delay of 0.25 s takes half a real second and lands in
    // frame 29, and at 0 a call never comes due.
    float TimeScale;
    std::vector<int> ExpectedFrames;
};

class InvokeScheduleTest : public testing::TestWithParam<ScheduleCase> {};

TEST_P(InvokeScheduleTest, CallsLandInTheExpectedFrames) {
    const ScheduleCase& c = GetParam();
    Engine engine;
    Time::SetTimeScale(c.TimeScale);
    auto* target = GameObject::Create("T")->AddComponent<Target>();
    if (c.Rate > 0.0f) {
        target->InvokeRepeating(target, &Target::Ping, c.Delay, c.Rate);
    } else {
        target->Invoke(target, &Target::Ping, c.Delay);
    }
    // Covers frames 0 to 39. A 0.1 s delay repeated at 0.25 s is due at 0.1, 0.35 and 0.6 s, thus
    // in frames 5, 20 and 35. The next call, at 0.85 s, falls outside.
    engine.RunFrames(40);
    EXPECT_EQ(target->PingFrames, c.ExpectedFrames);
}

// Frame k runs at scaled time (k + 1) / 60 s.
const ScheduleCase kScheduleCases[] = {
    {"HalfSecond", 0.5f, 0.0f, 1.0f, {29}},
    {"ZeroDelayRunsInTheFirstFrame", 0.0f, 0.0f, 1.0f, {0}},
    {"Repeating", 0.1f, 0.25f, 1.0f, {5, 20, 35}},
    {"RepeatingFasterThanFramesRunsOncePerFrame", 0.0f, 0.001f, 1.0f,
     [] {
         // Builds the list 0 to 39 in place. Many periods of 0.001 s fit into one frame, but the
         // missed ones are not made up for.
         std::vector<int> frames;
         for (int i = 0; i < 40; ++i) {
             frames.push_back(i);
         }
         return frames;
     }()},
    {"HalfSpeed", 0.25f, 0.0f, 0.5f, {29}},
    {"FrozenAtTimeScaleZero", 0.1f, 0.0f, 0.0f, {}},
};

INSTANTIATE_TEST_SUITE_P(Delays, InvokeScheduleTest, testing::ValuesIn(kScheduleCases),
                         [](const testing::TestParamInfo<ScheduleCase>& info) { return info.param.Name; });

class InvokeTest : public testing::Test {
protected:
    // Must stay the first member: members are initialized in declaration order, and the object and
    // component below are created inside this engine.
    Engine m_engine;
    GameObject* m_object = GameObject::Create("T");
    Target* m_target = m_object->AddComponent<Target>();
};

TEST_F(InvokeTest, CancelIsKeyedByMethod) {
    m_target->Invoke(m_target, &Target::Ping, 0.1f);
    m_target->InvokeRepeating(m_target, &Target::Pong, 0.1f, 0.1f);
    EXPECT_TRUE(m_target->IsInvoking(m_target, &Target::Ping));
    EXPECT_TRUE(m_target->IsInvoking());

    m_target->CancelInvoke(m_target, &Target::Ping);
    EXPECT_FALSE(m_target->IsInvoking(m_target, &Target::Ping));
    EXPECT_TRUE(m_target->IsInvoking(m_target, &Target::Pong));
    // Frames 0 to 12 contain the calls due at 0.1 and 0.2 s. Had the later cancel failed, the 20
    // further frames would have added calls from frame 17 on.
    m_engine.RunFrames(13);
    EXPECT_TRUE(m_target->PingFrames.empty());
    EXPECT_EQ(m_target->PongFrames, (std::vector<int>{5, 11}));

    m_target->CancelInvoke();
    EXPECT_FALSE(m_target->IsInvoking());
    m_engine.RunFrames(20);
    EXPECT_EQ(m_target->PongFrames.size(), 2u);
}

TEST_F(InvokeTest, MethodKeyMatchesAcrossTheClassHierarchy) {
    auto* derived = GameObject::Create("D")->AddComponent<DerivedTarget>();
    derived->Invoke(derived, &Target::Ping, 0.1f);
    derived->CancelBaseMethod();
    EXPECT_FALSE(derived->IsInvoking());
}

TEST_F(InvokeTest, SingleCallsAreDoneAfterRunning) {
    m_target->Invoke(m_target, &Target::Ping, 0.0f);
    m_engine.RunFrame();
    EXPECT_EQ(m_target->PingFrames.size(), 1u);
    EXPECT_FALSE(m_target->IsInvoking());
}

TEST_F(InvokeTest, KeepRunningWhileInactiveAndDropWithTheTarget) {
    m_target->InvokeRepeating(m_target, &Target::Ping, 0.0f, 1.0f / 60.0f);
    // An inactive object still gets its delayed calls, one per frame at this rate.
    m_object->SetActive(false);
    m_engine.RunFrames(3);
    EXPECT_EQ(m_target->PingFrames.size(), 3u);

    platform::Ref<Target> handle(m_target);
    platform::Destroy(m_object);
    // The component can still be asked here because Destroy removes it later, at the end of a
    // frame. The handle turns false after that.
    EXPECT_FALSE(m_target->IsInvoking()) << "Destroy stops delayed calls at once";
    m_engine.RunFrames(3);
    EXPECT_FALSE(handle);
}

TEST_F(InvokeTest, ARepeatRateMustBePositive) {
    platform::LogCapture log;
    m_target->InvokeRepeating(m_target, &Target::Ping, 0.0f, 0.0f);
    EXPECT_FALSE(m_target->IsInvoking());
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Error, "InvokeRepeating on 'T' needs a repeat rate above 0"));
}

TEST_F(InvokeTest, InvokedMethodMayDestroyItsTargetAndScheduleMore) {
    struct Chain : platform::Component {
        int Calls = 0;
        void Step() {
            ++Calls;
            // Scheduled before the possible destruction, so that the third call leaves a pending
            // one behind, which must vanish with its target. Nothing touches the object after
            // DestroyImmediate.
            Invoke(this, &Chain::Step, 0.0f);
            if (Calls == 3) {
                platform::DestroyImmediate(GetGameObject());
            }
        }
    };
    auto* chain = GameObject::Create("C")->AddComponent<Chain>();
    platform::Ref<Chain> handle(chain);
    chain->Invoke(chain, &Chain::Step, 0.0f);
    m_engine.RunFrames(2);
    // Stops the test if the component is gone, since the next line reads it through the raw
    // pointer. The third call, in frame 2, is the one that destroys it.
    ASSERT_TRUE(handle);
    EXPECT_EQ(chain->Calls, 2) << "a call scheduled by a running call waits for the next frame";
    m_engine.RunFrames(3);
    EXPECT_FALSE(handle);
}

} // namespace
