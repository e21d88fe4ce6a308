/*
 * Pins down the order of component callbacks within and across frames, including changes made from
 * inside a callback. A scripted case builds probes, runs frames and leaves a journal of lines such
 * as "A.Start", which is compared whole with the expected list. Further tests cover destruction of
 * a large tree, the order of frame phases, and which components get on the update list. Many
 * scripts clear the journal first, so that setup lines stay out of the comparison.
 */
#include "Probe.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Destroy;
using platform::DestroyImmediate;
using platform::Engine;
using platform::GameObject;
using scene_test::Frame;
using scene_test::Journal;
using scene_test::Probe;

// Without an object, one is created under the label. On an active object Awake and OnEnable are
// recorded before this returns, so a script that does not want them must clear the journal
// afterwards.
Probe* MakeProbe(Journal& journal, const std::string& label, GameObject* object = nullptr) {
    if (object == nullptr) {
        object = GameObject::Create(label);
    }
    return object->AddComponent<Probe>(journal, label);
}

// Deactivates the object before any component is added, which is what holds back the Awake of a
// probe attached later.
GameObject* MakeInactive(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);
    return object;
}

struct LifecycleCase {
    const char* Name;
    std::function<void(Engine&, Journal&)> Script;
    std::vector<std::string> Expected;
};

class LifecycleTest : public testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, CallbacksRunInTheDocumentedOrder) {
    // Declared before the engine and thus destroyed after it, so probes still have a journal to
    // write to while the engine is torn down.
    Journal journal;
    Engine engine;
    GetParam().Script(engine, journal);
    EXPECT_EQ(journal.Lines, GetParam().Expected);
}

const LifecycleCase kLifecycleCases[] = {
    {"CreatedBeforeTheFirstFrame",
     [](Engine& engine, Journal& journal) {
         MakeProbe(journal, "A");
         MakeProbe(journal, "B");
         // The phases go across probes: both Starts come before the first Update, and both Updates
         // before the first LateUpdate. The second frame has no Start any more.
         Frame(engine, journal);
         Frame(engine, journal);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "-- frame 0", "A.Start", "B.Start", "A.Update",
      "B.Update", "A.LateUpdate", "B.LateUpdate", "-- frame 1", "A.Update", "B.Update", "A.LateUpdate",
      "B.LateUpdate"}},
    {"CreatedDuringUpdateStartsNextFrame",
     [](Engine& engine, Journal& journal) {
         Probe* a = MakeProbe(journal, "A");
         a->OnUpdateDo = [&journal](Probe& self) {
             // Limits the creation to the first frame. C awakes in the middle of A's Update, but
             // gets its Start, Update and LateUpdate only from frame 1 on.
             if (self.Updates == 1) {
                 MakeProbe(journal, "C");
             }
         };
         Frame(engine, journal);
         Frame(engine, journal);
     },
     {"A.Awake", "A.OnEnable", "-- frame 0", "A.Start", "A.Update", "C.Awake", "C.OnEnable", "A.LateUpdate",
      "-- frame 1", "C.Start", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}},
    {"ActivatedDuringUpdateAwakesAtOnceAndStartsNextFrame",
     [](Engine& engine, Journal& journal) {
         // The sleeping object is created before A, but its probe is added after A's. Frame 1
         // updates A before B, so the age of the object does not decide the order.
         GameObject* sleeper = MakeInactive("B");
         Probe* a = MakeProbe(journal, "A");
         MakeProbe(journal, "B", sleeper);
         a->OnUpdateDo = [sleeper](Probe&) {
             sleeper->SetActive(true);
         };
         Frame(engine, journal);
         Frame(engine, journal);
     },
     {"A.Awake", "A.OnEnable", "-- frame 0", "A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate",
      "-- frame 1", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}},
    {"DestroyedDuringUpdateIsSkippedAndRemovedAtTheEndOfTheFrame",
     [](Engine& engine, Journal& journal) {
         Probe* a = MakeProbe(journal, "A");
         Probe* b = MakeProbe(journal, "B");
         a->OnUpdateDo = [b](Probe& self) {
             // True in frame 1, after the journal was cleared. B then misses the Update and
             // LateUpdate of that frame, while its OnDisable and OnDestroy wait until A's
             // LateUpdate is done.
             if (self.Updates == 2) {
                 Destroy(b->GetGameObject());
             }
         };
         Frame(engine, journal);
         journal.Clear();
         Frame(engine, journal);
         Frame(engine, journal);
     },
     {"-- frame 1", "A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy", "-- frame 2", "A.Update",
      "A.LateUpdate"}},
    {"ObjectDestroysItselfInUpdate",
     [](Engine& engine, Journal& journal) {
         Probe* a = MakeProbe(journal, "A");
         MakeProbe(journal, "B");
         a->OnUpdateDo = [](Probe& self) {
             // A has had its Update but loses its LateUpdate in the same frame, and its callbacks
             // still wait for the end of the frame.
             Destroy(self.GetGameObject());
         };
         Frame(engine, journal);
         Frame(engine, journal);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "-- frame 0", "A.Start", "B.Start", "A.Update",
      "B.Update", "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "-- frame 1", "B.Update", "B.LateUpdate"}},
    {"ComponentDestroysOnlyItselfInUpdate",
     [](Engine& engine, Journal& journal) {
         GameObject* object = GameObject::Create("Host");
         Probe* a = MakeProbe(journal, "A", object);
         MakeProbe(journal, "B", object);
         a->OnUpdateDo = [](Probe& self) {
             // Passes the component instead of its object, so B on the same host goes on updating
             // in frame 1.
             Destroy(&self);
         };
         Frame(engine, journal);
         Frame(engine, journal);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "-- frame 0", "A.Start", "B.Start", "A.Update",
      "B.Update", "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "-- frame 1", "B.Update", "B.LateUpdate"}},
    {"DestroyImmediateOfALaterObjectRunsItsCallbacksAtOnce",
     [](Engine& engine, Journal& journal) {
         Probe* a = MakeProbe(journal, "A");
         Probe* b = MakeProbe(journal, "B");
         a->OnUpdateDo = [b](Probe&) {
             // B's callbacks land between A's Update and LateUpdate instead of at the end of the
             // frame. The script runs a single frame because the hook would use b again in the
             // next one, after its destruction.
             DestroyImmediate(b->GetGameObject());
         };
         Frame(engine, journal);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "-- frame 0", "A.Start", "B.Start", "A.Update",
      "B.OnDisable", "B.OnDestroy", "A.LateUpdate"}},
    {"DisabledComponentGetsNoUpdatesUntilEnabled",
     [](Engine& engine, Journal& journal) {
         Probe* a = MakeProbe(journal, "A");
         // Disabled before its first frame, A has had Awake but no Start. The Start is postponed
         // to frame 1, the first one in which A is enabled.
         a->SetEnabled(false);
         Frame(engine, journal);
         a->SetEnabled(true);
         Frame(engine, journal);
         a->SetEnabled(false);
         Frame(engine, journal);
     },
     {"A.Awake", "A.OnEnable", "A.OnDisable", "-- frame 0", "A.OnEnable", "-- frame 1", "A.Start", "A.Update",
      "A.LateUpdate", "A.OnDisable", "-- frame 2"}},
    {"InactiveObjectAwakesOnFirstActivationOnly",
     [](Engine& engine, Journal& journal) {
         GameObject* object = MakeInactive("A");
         MakeProbe(journal, "A", object);
         Frame(engine, journal);
         object->SetActive(true);
         Frame(engine, journal);
         // Switching off and on between frames records OnDisable and OnEnable at once, but brings
         // no second Awake or Start.
         object->SetActive(false);
         object->SetActive(true);
         Frame(engine, journal);
     },
     {"-- frame 0", "A.Awake", "A.OnEnable", "-- frame 1", "A.Start", "A.Update", "A.LateUpdate",
      "A.OnDisable", "A.OnEnable", "-- frame 2", "A.Update", "A.LateUpdate"}},
    {"DeactivatingAParentDisablesItsChildren",
     [](Engine& engine, Journal& journal) {
         GameObject* parent = GameObject::Create("P");
         GameObject* child = GameObject::Create("C", parent->GetTransform());
         MakeProbe(journal, "P", parent);
         MakeProbe(journal, "C", child);
         Frame(engine, journal);
         journal.Clear();
         // The child's own state is untouched, yet it is disabled along with the parent, after it.
         // Reactivation follows the same order, parent first.
         parent->SetActive(false);
         Frame(engine, journal);
         parent->SetActive(true);
         Frame(engine, journal);
     },
     {"P.OnDisable", "C.OnDisable", "-- frame 1", "P.OnEnable", "C.OnEnable", "-- frame 2", "P.Update",
      "C.Update", "P.LateUpdate", "C.LateUpdate"}},
    {"StartDisablingALaterComponentPreventsItsStart",
     [](Engine& engine, Journal& journal) {
         Probe* a = MakeProbe(journal, "A");
         Probe* b = MakeProbe(journal, "B");
         a->OnStartDo = [b](Probe&) {
             // Runs in the Start phase, before B's turn. B's Start is postponed, not lost: it
             // comes in frame 1, after B is enabled again.
             b->SetEnabled(false);
         };
         journal.Clear();
         Frame(engine, journal);
         b->SetEnabled(true);
         Frame(engine, journal);
     },
     {"-- frame 0", "A.Start", "B.OnDisable", "A.Update", "A.LateUpdate", "B.OnEnable", "-- frame 1",
      "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}},
    {"DestroyingAnObjectNeverAwakenedSkipsOnDestroy",
     [](Engine& engine, Journal& journal) {
         GameObject* object = MakeInactive("A");
         MakeProbe(journal, "A", object);
         // The probe never awoke, so it gets neither OnDisable nor OnDestroy, and the frame line
         // stands alone.
         Destroy(object);
         Frame(engine, journal);
     },
     {"-- frame 0"}},
    {"OnDestroyMayCreateAndDestroyOtherObjects",
     [](Engine& engine, Journal& journal) {
         Probe* a = MakeProbe(journal, "A");
         Probe* b = MakeProbe(journal, "B");
         // A is marked before frame 0 and so never starts, but dies only when that frame ends. The
         // hook then queues B, which is removed in the same end-of-frame pass, after C has awoken.
         // C has its first Start in frame 1.
         a->OnDestroyDo = [&journal, b](Probe&) {
             Destroy(b->GetGameObject());
             MakeProbe(journal, "C");
         };
         journal.Clear();
         Destroy(a->GetGameObject());
         Frame(engine, journal);
         Frame(engine, journal);
     },
     {"-- frame 0", "B.Start", "B.Update", "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "C.Awake",
      "C.OnEnable", "B.OnDisable", "B.OnDestroy", "-- frame 1", "C.Start", "C.Update", "C.LateUpdate"}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, LifecycleTest, testing::ValuesIn(kLifecycleCases),
                         [](const testing::TestParamInfo<LifecycleCase>& info) { return info.param.Name; });

// More components on one object and more objects in one tree than a destroy keeps on its stack.
TEST(DestroyOrderTest, AWideTreeDiesWholeInTreeOrder) {
    Journal journal;
    Engine engine;
    GameObject* root = GameObject::Create("R");
    std::vector<std::string> labels;
    for (int i = 0; i < 12; ++i) {
        labels.push_back("R" + std::to_string(i));
        MakeProbe(journal, labels.back(), root);
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* child = GameObject::Create("C" + std::to_string(i));
        // The child is created as a root and moved under the parent afterwards, so the expected
        // order depends on the tree built here.
        child->GetTransform()->SetParent(root->GetTransform());
        labels.push_back(child->GetName());
        MakeProbe(journal, labels.back(), child);
    }
    journal.Clear();
    DestroyImmediate(root);
    std::vector<std::string> expected;
    // Expects two full passes over the 52 labels, R0 to R11 and then C0 to C39: every OnDisable
    // comes before the first OnDestroy.
    for (const char* callback : {".OnDisable", ".OnDestroy"}) {
        for (const std::string& label : labels) {
            expected.push_back(label + callback);
        }
    }
    EXPECT_EQ(journal.Lines, expected);
}

TEST(FrameOrderTest, PhasesRunInFrameOrderAndTheCountAdvancesLast) {
    Journal journal;
    Engine engine;
    // Makes a hook that reads the frame count when it is called, so "render 1" proves that the
    // count has not advanced by the time of rendering.
    auto hook = [&](const char* name) {
        return [&journal, name] {
            journal.Add(std::string(name) + " " + std::to_string(platform::Time::FrameCount()));
        };
    };
    engine.AddFrameHook(platform::FramePhase::SampleInput, hook("input"));
    engine.AddFrameHook(platform::FramePhase::TweenStep, hook("tween"));
    engine.AddFrameHook(platform::FramePhase::Render, hook("render"));
    engine.AddFrameHook(platform::FramePhase::EndOfFrame, hook("endOfFrame"));

    struct Steps {
        // Takes the probe as a parameter because a coroutine keeps its parameters across
        // suspensions. Started in frame 0, it resumes in frame 1 after the delayed call and again
        // after rendering.
        static platform::Routine Run(Probe* probe) {
            co_await platform::NextFrame{};
            probe->Record("Routine");
            co_await platform::EndOfFrame{};
            probe->Record("EndOfFrameRoutine");
        }
    };
    Probe* a = MakeProbe(journal, "A");
    Probe* doomed = MakeProbe(journal, "B");
    // Disabled early, so that its OnDisable is recorded before the journal is cleared and the
    // measured frame shows just its OnDestroy.
    doomed->SetEnabled(false);
    a->OnStartDo = [](Probe& self) {
        // Scheduled in frame 0 at 1/60 s and due at about 0.027 s, so it lands in frame 1, which
        // runs at about 0.033 s.
        self.Invoke(&self, &Probe::Ping, 0.01f);
        self.StartRoutine(Steps::Run(&self));
    };
    a->OnUpdateDo = [doomed](Probe& self) {
        if (self.Updates == 2) {
            Destroy(doomed->GetGameObject());
        }
    };
    engine.RunFrame();
    journal.Clear();
    engine.RunFrame();

    const std::vector<std::string> expected = {
        "input 1",      "A.Update",     "A.Ping",   "A.Routine",
        "tween 1",      "A.LateUpdate", "render 1", "A.EndOfFrameRoutine",
        "endOfFrame 1", "B.OnDestroy"};
    EXPECT_EQ(journal.Lines, expected);
    // The last hook and B's removal still belong to frame 1. The count turns to 2 after them.
    EXPECT_EQ(platform::Time::FrameCount(), 2);
}

TEST(FrameOrderTest, UpdateRunsInCreationOrderAcrossReenabling) {
    Journal journal;
    Engine engine;
    Probe* a = MakeProbe(journal, "A");
    Probe* b = MakeProbe(journal, "B");
    MakeProbe(journal, "C");
    engine.RunFrame();
    a->SetEnabled(false);
    b->SetEnabled(false);
    engine.RunFrame();
    // Enabled in reverse order on purpose: a list that just appended would update C, B, A. One
    // frame is run before the journal is cleared, to let the change settle.
    b->SetEnabled(true);
    a->SetEnabled(true);
    engine.RunFrame();
    journal.Clear();
    engine.RunFrame();
    const std::vector<std::string> expected = {"A.Update",     "B.Update",     "C.Update",
                                               "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"};
    EXPECT_EQ(journal.Lines, expected);
}

TEST(FrameOrderTest, ComponentsWithoutUpdateStayOffTheFrameLists) {
    struct Quiet : platform::Component {};
    Journal journal;
    Engine engine;
    for (int i = 0; i < 5; ++i) {
        GameObject::Create("quiet")->AddComponent<Quiet>();
    }
    MakeProbe(journal, "A");
    engine.RunFrame();
    // Five components without an Update and one probe leave a list of length 1, so idle components
    // add nothing to the per-frame walk.
    EXPECT_EQ(engine.World().UpdateListSize(), 1u);
}

} // namespace
