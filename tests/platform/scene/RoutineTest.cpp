/*
 * Checks in which frame a waiting routine resumes and what stops it. A routine runs up to its
 * first wait inside StartRoutine, and the engine's frames then carry it from wait to wait. A table
 * covers the kinds of wait, the fixture tests cover stopping, nesting and exceptions, and the last
 * test ends a process while a routine is still waiting.
 */
#include "platform/scene/Routine.h"

#include "Probe.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Routine;
using platform::Time;
using scene_test::Journal;
using scene_test::Probe;

enum class WaitKind { NextFrame, Seconds, RealSeconds, Until, EndOfFrame };

// The predicate is taken by value so that the suspended routine owns it; the pointers lead to
// locals of the test, which must live as long as the routine can resume.
Routine WaitOnce(WaitKind kind, double seconds, std::function<bool()> predicate, int* resumedFrame,
                 const bool* starting, bool* resumedInline) {
    switch (kind) {
    case WaitKind::NextFrame:
        co_await platform::NextFrame{};
        break;
    case WaitKind::Seconds:
        co_await platform::Seconds{seconds};
        break;
    case WaitKind::RealSeconds:
        co_await platform::RealSeconds{seconds};
        break;
    case WaitKind::Until:
        co_await platform::Until{predicate};
        break;
    case WaitKind::EndOfFrame:
        co_await platform::EndOfFrame{};
        break;
    }
    *resumedFrame = Time::FrameCount();
    *resumedInline = *starting;
}

struct TimingCase {
    const char* Name;
    WaitKind Kind;
    double Seconds;
    float TimeScale;
    // The routine is started in this frame's Update; -1 means "never resumed within 200 frames".
    int StartFrame;
    int ExpectedFrame;
    bool ExpectInline = false;
};

class RoutineTimingTest : public testing::TestWithParam<TimingCase> {};

TEST_P(RoutineTimingTest, ResumesInTheExpectedFrame) {
    const TimingCase& c = GetParam();
    Journal journal;
    Engine engine;
    bool flag = false;
    // Stays -1 if the routine never gets past its wait, as the frozen case expects.
    int resumed = -1;
    bool starting = false;
    bool resumedInline = false;
    // The Until case: the condition turns true in frame 5's input step.
    engine.AddFrameHook(platform::FramePhase::SampleInput, [&] { flag = Time::FrameCount() >= 5; });
    Probe* probe = GameObject::Create("Host")->AddComponent<Probe>(journal, "P");
    probe->OnUpdateDo = [&](Probe& self) {
        if (Time::FrameCount() == c.StartFrame) {
            Time::SetTimeScale(c.TimeScale);
            // True only while StartRoutine is running. WaitOnce copies it after its wait, so it
            // reports true if the wait did not suspend and false if the engine resumed the routine
            // later.
            starting = true;
            self.StartRoutine(WaitOnce(
                c.Kind, c.Seconds, [&] { return flag; }, &resumed, &starting, &resumedInline));
            starting = false;
        }
    };
    engine.RunFrames(200);
    EXPECT_EQ(resumed, c.ExpectedFrame);
    EXPECT_EQ(resumedInline, c.ExpectInline);
}

// Half a second started in frame 0 ends in frame 30, so a frame lasts 1/60 s here; at time scale
// 0.5 it adds only 1/120 s and the wait takes 60 frames. Until resumes in frame 5, when the hook
// sets the flag; started in frame 7 it finds the flag set and never suspends. EndOfFrame resumes
// in its starting frame, but after StartRoutine has returned.
const TimingCase kTimingCases[] = {
    {"NextFrame", WaitKind::NextFrame, 0.0, 1.0f, 3, 4},
    {"HalfSecondScaled", WaitKind::Seconds, 0.5, 1.0f, 0, 30},
    {"HalfSecondAtHalfSpeed", WaitKind::Seconds, 0.5, 0.5f, 0, 60},
    {"ZeroSecondsStillWaitsAFrame", WaitKind::Seconds, 0.0, 1.0f, 2, 3},
    {"FrozenAtTimeScaleZero", WaitKind::Seconds, 0.5, 0.0f, 0, -1},
    {"RealSecondsIgnoreTheScale", WaitKind::RealSeconds, 0.5, 0.0f, 0, 30},
    {"UntilCondition", WaitKind::Until, 0.0, 1.0f, 1, 5},
    {"UntilAlreadyTrueContinuesInline", WaitKind::Until, 0.0, 1.0f, 7, 7, true},
    {"EndOfFrameSameFrame", WaitKind::EndOfFrame, 0.0, 1.0f, 2, 2},
};

// Name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineTimingTest, testing::ValuesIn(kTimingCases),
                         [](const testing::TestParamInfo<TimingCase>& info) { return info.param.Name; });

// Calling it only creates the routine; nothing is recorded until StartRoutine runs the first part.
// A count of 2 takes the start and two frames: "step 0", "step 1", "done".
Routine Steps(Journal* journal, int count) {
    for (int i = 0; i < count; ++i) {
        journal->Add("step " + std::to_string(i));
        co_await platform::NextFrame{};
    }
    journal->Add("done");
}

class RoutineTest : public testing::Test {
protected:
    // Routine output; the host probe's own callbacks go to m_callbacks. Both outlive the engine.
    Journal m_journal;
    Journal m_callbacks;
    Engine m_engine;
    GameObject* m_host = GameObject::Create("Host");
    Probe* m_probe = m_host->AddComponent<Probe>(m_callbacks, "P");
};

TEST_F(RoutineTest, FirstPartRunsInsideStartRoutine) {
    platform::RoutineHandle handle = m_probe->StartRoutine(Steps(&m_journal, 2));
    EXPECT_EQ(m_journal.Lines, (std::vector<std::string>{"step 0"}));
    EXPECT_TRUE(m_probe->IsRoutineRunning(handle));
    m_engine.RunFrames(2);
    EXPECT_EQ(m_journal.Lines, (std::vector<std::string>{"step 0", "step 1", "done"}));
    EXPECT_FALSE(m_probe->IsRoutineRunning(handle));
    EXPECT_EQ(m_probe->RunningRoutineCount(), 0u);
}

// Each way of stopping gets a fresh tree. The worker has recorded steps 0 and 1 by then, so a
// surviving routine would add "step 2" and "done" in the five frames that follow.
TEST_F(RoutineTest, StoppedRoutinesNeverRunAnotherLine) {
    struct Stopper {
        const char* Name;
        std::function<void(Probe&, GameObject&, platform::RoutineHandle)> Stop;
    };
    const Stopper stoppers[] = {
        {"StopRoutine",
         [](Probe& p, GameObject&, platform::RoutineHandle h) {
             p.StopRoutine(h);
         }},
        {"StopAllRoutines",
         [](Probe& p, GameObject&, platform::RoutineHandle) {
             p.StopAllRoutines();
         }},
        {"Deactivation",
         [](Probe&, GameObject& o, platform::RoutineHandle) {
             o.SetActive(false);
         }},
        {"ParentDeactivation",
         [](Probe&, GameObject& o, platform::RoutineHandle) {
             o.GetTransform()->Parent()->GetGameObject()->SetActive(false);
         }},
        {"DeferredDestroy",
         [](Probe&, GameObject& o, platform::RoutineHandle) {
             platform::Destroy(&o);
         }},
        {"DestroyImmediate",
         [](Probe&, GameObject& o, platform::RoutineHandle) {
             platform::DestroyImmediate(&o);
         }},
    };
    for (const Stopper& stopper : stoppers) {
        SCOPED_TRACE(stopper.Name);
        Journal journal;
        GameObject* parent = GameObject::Create("Parent");
        GameObject* object = GameObject::Create("Worker", parent->GetTransform());
        Probe* probe = object->AddComponent<Probe>(journal, "W");
        platform::RoutineHandle handle = probe->StartRoutine(Steps(&journal, 3));
        m_engine.RunFrame();
        journal.Clear();
        stopper.Stop(*probe, *object, handle);
        // Reactivating shows that deactivation ended the routine instead of pausing it. Both
        // objects are switched on, which serves either deactivation case.
        if (object->IsAlive() && !object->ActiveInHierarchy()) {
            object->SetActive(true);
            parent->SetActive(true);
        }
        m_engine.RunFrames(5);
        for (const std::string& line : journal.Lines) {
            // Searching from position 0 matches only at the start of a line. The probe's own
            // lines, such as "W.Update", share the journal and are allowed.
            EXPECT_EQ(line.rfind("step", 0), std::string::npos) << line;
            EXPECT_NE(line, "done");
        }
        // The journal lasts for one pass of the loop but the engine does not end with it, so the
        // probe must go first.
        platform::DestroyImmediate(parent);
    }
}

TEST_F(RoutineTest, DestroyEarlierInTheFrameStopsARoutineDueThatFrame) {
    Journal& journal = m_journal;
    Probe* killer = GameObject::Create("Killer")->AddComponent<Probe>(journal, "K");
    GameObject* victim = GameObject::Create("Victim");
    Probe* worker = victim->AddComponent<Probe>(journal, "V");
    m_engine.RunFrame();
    worker->StartRoutine(Steps(&journal, 3));
    // The object itself lives until the end of the frame, but its routines must stop at this call:
    // "step 1" is due later in the same frame.
    killer->OnUpdateDo = [victim](Probe&) {
        platform::Destroy(victim);
    };
    journal.Clear();
    m_engine.RunFrame();
    EXPECT_EQ(std::count(journal.Lines.begin(), journal.Lines.end(), "step 1"), 0);
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    struct Self {
        // The handle goes in by address because StartRoutine runs the first part before its result
        // is assigned. By the first resume the variable holds the real handle.
        static Routine Run(Probe* probe, Journal* journal, platform::RoutineHandle* handle) {
            journal->Add("before");
            co_await platform::NextFrame{};
            // Stopping does not unwind the running code; it goes on to the next co_await, which
            // never returns.
            probe->StopRoutine(*handle);
            journal->Add("same segment");
            co_await platform::NextFrame{};
            journal->Add("after");
        }
    };
    platform::RoutineHandle handle;
    handle = m_probe->StartRoutine(Self::Run(m_probe, &m_journal, &handle));
    m_engine.RunFrames(4);
    EXPECT_EQ(m_journal.Lines, (std::vector<std::string>{"before", "same segment"}));
    EXPECT_EQ(m_probe->RunningRoutineCount(), 0u);
}

Routine Child(Journal* journal) {
    journal->Add("child start " + std::to_string(Time::FrameCount()));
    co_await platform::NextFrame{};
    co_await platform::NextFrame{};
    journal->Add("child end " + std::to_string(Time::FrameCount()));
}

Routine Parent(Journal* journal) {
    journal->Add("parent start");
    co_await Child(journal);
    journal->Add("parent end " + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, AwaitingARoutineContinuesWhenItFinishes) {
    // Started before frame 0 runs, the child ends its first wait in frame 0 and its second in
    // frame 1. The parent continues in that same frame, with no extra frame for the handover.
    m_probe->StartRoutine(Parent(&m_journal));
    m_engine.RunFrames(3);
    EXPECT_EQ(m_journal.Lines,
              (std::vector<std::string>{"parent start", "child start 0", "child end 1", "parent end 1"}));
}

Routine Throwing(Journal* journal) {
    co_await platform::NextFrame{};
    journal->Add("throwing");
    throw std::runtime_error("boom");
}

Routine Catching(Journal* journal) {
    try {
        co_await Throwing(journal);
    } catch (const std::runtime_error& error) {
        journal->Add(std::string("caught ") + error.what());
    }
}

TEST_F(RoutineTest, ExceptionsReachTheAwaitingRoutineOrTheLog) {
    platform::LogCapture log;
    // The first routine's exception passes through co_await into its catch block. The second has
    // no routine awaiting it, so its exception is logged and ends only that routine.
    m_probe->StartRoutine(Catching(&m_journal));
    m_probe->StartRoutine(Throwing(&m_journal));
    m_engine.RunFrames(2);
    EXPECT_EQ(m_journal.Lines, (std::vector<std::string>{"throwing", "caught boom", "throwing"}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "exception in routine: boom"));
    EXPECT_EQ(m_probe->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectsCannotStartRoutines) {
    platform::LogCapture log;
    m_host->SetActive(false);
    // The routine is refused before its first part runs, or "step 0" would be in the journal.
    platform::RoutineHandle handle = m_probe->StartRoutine(Steps(&m_journal, 1));
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(m_journal.Lines.empty());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "routine could not be started because the object 'Host' is inactive"));
}

TEST(RoutineWaitTest, DurationsAcceptAnyNumber) {
    int frames = 2;
    float half = 0.5f;
    // An int variable in braces cannot initialise a plain double, as that is a narrowing
    // conversion, so the wait type has to convert it itself.
    EXPECT_EQ(platform::Seconds{frames}.Duration, 2.0);
    EXPECT_EQ(platform::RealSeconds{half}.Duration, 0.5);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
    m_probe->StartRoutine(Steps(&m_journal, 2));
    // Unlike deactivating the object, disabling the component stops its Update but not its
    // routines.
    m_probe->SetEnabled(false);
    m_engine.RunFrames(2);
    EXPECT_EQ(m_journal.Lines, (std::vector<std::string>{"step 0", "step 1", "done"}));
    EXPECT_EQ(m_probe->Updates, 0);
}

} // namespace

namespace {

Routine WaitSeconds(double seconds) {
    co_await platform::Seconds{seconds};
}

} // namespace

// A world kept in a static outlives the thread's own objects, which the exit destroys first: its routines'
// frames must still be there when it stops them.
TEST(RoutineExitTest, AWorldKeptInAStaticStopsItsRoutinesAtExit) {
    // The block runs in a child process, so neither the static nor the exit touches other tests. A
    // crash while the static is destroyed would change the exit status and fail the check.
    EXPECT_EXIT(
        {
            struct KeptWorld {
                // Members are built in this order and destroyed in reverse: Host needs the engine,
                // and the probe needs the journal until the engine is gone.
                Journal Callbacks;
                Engine World;
                Probe* Host = GameObject::Create("Host")->AddComponent<Probe>(Callbacks, "P");
            };
            static KeptWorld kept;
            for (int i = 0; i < 20000; ++i) {
                // Stopping before each start leaves at most one routine alive. The last is still
                // waiting when exit is called, since no frame runs.
                kept.Host->StopAllRoutines();
                kept.Host->StartRoutine(WaitSeconds(5.0));
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
