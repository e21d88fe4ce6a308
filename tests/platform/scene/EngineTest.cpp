/*
 * Exercises the engine's life cycle: pause and focus delivery, the quit path, services, frame
 * hooks, the time step and scene singletons. Most tests record callbacks as lines in a journal or
 * vector and compare the whole sequence, so order matters as much as content. Objects are created
 * in whichever engine is current, and so an Engine must exist before GameObject::Create is called.
 * Journals and vectors are declared before the engine because components may still write to them
 * while it is torn down.
 */
#include "platform/scene/Engine.h"

#include "Probe.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Engine;
using platform::EngineOptions;
using platform::GameObject;
using platform::Ref;
using platform::Time;
using scene_test::Journal;
using scene_test::Probe;

// A miniature of the game's session switch: on pause it saves, tears the city down and builds the title
// screen before returning.
class SessionSwitcher : public platform::Component {
public:
    SessionSwitcher(Journal& journal, Ref<GameObject> city) : m_journal(&journal), City(std::move(city)) {}

    void OnApplicationPause(bool paused) override {
        // Written before the early return so that a resume leaves a trace too.
        m_journal->Add(paused ? "switch.Pause" : "switch.Resume");
        // The City test makes a second pause harmless: once the object is gone the Ref reads as
        // false.
        if (!paused || !City) {
            return;
        }
        m_journal->Add("save");
        // Destroy is deferred to the end of a frame, while DestroyImmediate below acts at once.
        // Mixing the two inside a callback checks that the delivery loop copes with the object
        // tree changing under it.
        platform::Destroy(City.Get());
        GameObject* scratch = GameObject::Create("Scratch");
        platform::DestroyImmediate(scratch);
        // Awake and OnEnable run inside AddComponent, so they are in the journal before this
        // callback returns. Start waits for the next frame.
        Title = GameObject::Create("Title")->AddComponent<Probe>(*m_journal, "title");
    }

    Journal* m_journal;
    Ref<GameObject> City;
    Ref<Probe> Title;
};

TEST(EngineTest, PauseCallbackMayRunAWholeSessionSwitch) {
    Journal journal;
    Engine engine;
    GameObject* city = GameObject::Create("City");
    GameObject* street = GameObject::Create("Street", city->GetTransform());
    // The probe sits on a child, so the test also shows that destroying the city covers everything
    // below it.
    Ref<Probe> cityProbe = street->AddComponent<Probe>(journal, "city");
    auto* switcher =
        GameObject::Create("Game")->AddComponent<SessionSwitcher>(journal, Ref<GameObject>(city));
    // Pause calls follow the order of the root objects. Behind the city, the switcher would run
    // too late and the city's probe would be paused first.
    switcher->GetTransform()->SetAsFirstSibling();
    // Gets the first-frame callbacks out of the way so that the journal then holds the pause
    // alone.
    engine.RunFrame();
    journal.Clear();

    engine.SetPaused(true);
    EXPECT_TRUE(engine.IsPaused());
    EXPECT_EQ(journal.Lines,
              (std::vector<std::string>{"switch.Pause", "save", "title.Awake", "title.OnEnable"}))
        << "the city is being destroyed, so it gets no pause call; the new title gets none either";
    ASSERT_TRUE(switcher->Title);
    EXPECT_EQ(GameObject::Find("Title"), switcher->Title->GetGameObject());
    EXPECT_EQ(GameObject::Find("City"), nullptr) << "a destroyed object is not found any more";

    engine.SetPaused(true);
    EXPECT_EQ(journal.Lines.size(), 4u) << "no second delivery without a change";

    journal.Clear();
    // The new title runs a full frame first; the city's deferred destruction follows after
    // LateUpdate.
    engine.RunFrame();
    EXPECT_FALSE(cityProbe);
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"title.Start", "title.Update", "title.LateUpdate",
                                                       "city.OnDisable", "city.OnDestroy"}));

    journal.Clear();
    engine.SetPaused(false);
    engine.SetFocus(false);
    // The switcher doesn't override the focus callback, so the title alone reports the blur.
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"switch.Resume", "title.Resume", "title.Blur"}));
}

TEST(EngineTest, QuitPathRunsOnceAtTheEndOfTheRequestingFrame) {
    Journal journal;
    Engine engine;
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>(journal, "P");
    probe->OnUpdateDo = [&engine](Probe& self) {
        if (self.Updates == 3) {
            engine.RequestQuit();
        }
    };
    engine.AddQuitHook([&journal] { journal.Add("quit hook " + std::to_string(Time::FrameCount())); });
    // Two frames bring the probe to Updates == 2, so the first frame inside Run is the third and
    // requests the quit.
    engine.RunFrames(2);
    journal.Clear();
    engine.Run();
    EXPECT_TRUE(engine.HasQuit());
    // A quit requested in Update lets LateUpdate finish. Components are told next, and the hooks
    // run last, still in frame 3.
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"P.Update", "P.LateUpdate", "P.Quit", "quit hook 3"}));
    // A second Quit must not repeat the callbacks or hooks; the line count stays at four.
    engine.Quit();
    engine.RunFrames(5);
    EXPECT_EQ(Time::FrameCount(), 3) << "RunFrames does nothing after the quit path";
    EXPECT_EQ(journal.Lines.size(), 4u);
}

TEST(EngineTest, QuitOutsideAFrameRunsAtOnce) {
    Engine engine;
    int calls = 0;
    engine.AddQuitHook([&] { ++calls; });
    // There is no frame to finish here, so the hook has already run when the call returns.
    engine.RequestQuit();
    EXPECT_EQ(calls, 1);
    engine.RequestQuit();
    EXPECT_EQ(calls, 1);
}

struct Counter {
    int Value = 0;
};

// Reports its own destruction. Out is a reference, so the vector must outlive the engine that owns
// the service.
struct Recorder {
    explicit Recorder(std::vector<std::string>& out, std::string name) : Out(out), Name(std::move(name)) {}
    ~Recorder() { Out.push_back(Name + " gone"); }
    std::vector<std::string>& Out;
    std::string Name;
};

TEST(EngineTest, ServicesAreFreshPerEngineAndOutliveTheObjects) {
    std::vector<std::string> order;
    {
        Engine engine;
        engine.Services().Emplace<Recorder>(order, "first");
        engine.Services().Emplace<Counter>().Value = 7;
        struct UsesService : platform::Component {
            std::vector<std::string>* Out = nullptr;
            // Runs during the engine's destructor and needs both Engine::Current and the services
            // to be intact at that point. Objects therefore have to go before services.
            void OnDestroy() override {
                Out->push_back(Engine::Current()->Services().Get<Recorder>() ? "object sees service"
                                                                             : "too late");
            }
        };
        GameObject::Create("U")->AddComponent<UsesService>()->Out = &order;
        EXPECT_EQ(engine.Services().GetOrCreate<Counter>().Value, 7);
        {
            // A nested engine becomes current with an empty service set, and its destruction makes
            // the outer one current again. Get returns null for a missing service, while
            // GetOrCreate builds one.
            Engine inner;
            EXPECT_EQ(Engine::Current(), &inner);
            EXPECT_EQ(inner.Services().Get<Counter>(), nullptr);
            EXPECT_EQ(inner.Services().GetOrCreate<Counter>().Value, 0);
        }
        EXPECT_EQ(Engine::Current(), &engine);
    }
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"object sees service", "first gone"}));
}

TEST(EngineTest, FrameHooksMayBeRemovedWhileTheirPhaseRuns) {
    Engine engine;
    std::vector<std::string> calls;
    int second = 0;
    // The lambda captures second by reference because the id is not known until the next hook has
    // been added.
    engine.AddFrameHook(platform::FramePhase::Render, [&] {
        calls.push_back("first");
        engine.RemoveFrameHook(second);
    });
    second = engine.AddFrameHook(platform::FramePhase::Render, [&] { calls.push_back("second"); });
    engine.AddFrameHook(platform::FramePhase::Render, [&] {
        calls.push_back("third");
        engine.AddFrameHook(platform::FramePhase::Render, [&] { calls.push_back("added"); });
    });
    engine.RunFrame();
    // A removal takes effect within the running pass, but a hook added during the pass does not
    // join it.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(EngineTest, HeadlessTimeIsExactAndScaled) {
    Engine engine;
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    // With default options each frame advances by exactly 1/60 s, whatever the real time taken.
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::ScaledTimeAsDouble(), 1.0, 1e-9);
    Time::SetTimeScale(0.5f);
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    // One second at full scale plus 60 frames at half scale makes 1.5 s; unscaled time goes on to
    // 2.0 s.
    EXPECT_NEAR(Time::ScaledTimeAsDouble(), 1.5, 1e-9);
    EXPECT_NEAR(Time::UnscaledTimeAsDouble(), 2.0, 1e-9);
    EXPECT_NEAR(Time::RealtimeSinceStartupAsDouble(), 2.0, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 120);
    // Negative scales are clamped to zero, so scaled time can stop but not run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetTargetFrameRate(60);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST(EngineTest, RealTimeClockDrivesTheDeltaUpToTheCap) {
    double clock = 100.0;
    std::vector<double> sleeps;
    EngineOptions options;
    // Reads the captured variable live, which lets the test move real time between calls without
    // waiting.
    options.RealTimeClock = [&] {
        return clock;
    };
    options.Sleep = [&](double seconds) {
        sleeps.push_back(seconds);
    };
    options.TargetFrameRate = 50;
    Journal journal;
    // Time counts from the clock's value at this point, 100.0, so later readings are differences
    // from it.
    Engine engine(options);
    clock += 0.05;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    clock += 2.0;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime()) << "a stall never teleports anything";
    // The cap applies to the frame's delta alone; real time keeps the full 0.05 + 2.0 seconds.
    EXPECT_NEAR(Time::RealtimeSinceStartupAsDouble(), 2.05, 1e-9);
    clock += 0.5;
    EXPECT_NEAR(Time::RealtimeSinceStartupAsDouble(), 2.55, 1e-9) << "real time is read live";

    // Run paces frames: a frame that took 5 ms sleeps the rest of the 20 ms target.
    Probe* probe = GameObject::Create("P")->AddComponent<Probe>(journal, "P");
    probe->OnUpdateDo = [&](Probe&) {
        clock += 0.005;
        engine.RequestQuit();
    };
    engine.Run();
    // One entry after three frames: Run paces its frame, even the one that quits, while the two
    // direct RunFrame calls did not sleep.
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], 0.015, 1e-9);
}

// A component that registers itself in a static pointer. The pointer outlives any single engine,
// so it has to be cleared when the owner is destroyed, or the next engine would find a dangling
// one.
class Manager : public platform::Component {
public:
    static Manager* Instance;
    void Awake() override {
        // Claim fails for a second copy; returning here keeps further setup from running on an
        // object already marked for destruction.
        if (!platform::SingletonGuard::Claim(Instance, this, "Manager")) {
            return;
        }
    }
    void OnDestroy() override { platform::SingletonGuard::Release(Instance, this); }
};

Manager* Manager::Instance = nullptr;

TEST(EngineTest, SceneSingletonRefusesASecondCopyAndClearsOnDestruction) {
    platform::LogCapture log;
    {
        Engine engine;
        Manager* first = GameObject::Create("First")->AddComponent<Manager>();
        GameObject* secondObject = GameObject::Create("Second");
        secondObject->AddComponent<Manager>();
        EXPECT_EQ(Manager::Instance, first);
        EXPECT_TRUE(
            log.Contains(platform::LogLevel::Warning, "attempted to create more than one Manager instance"));
        EXPECT_TRUE(secondObject->IsDestroying());
        // Runs the refused copy's deferred destruction. Its OnDestroy calls Release too, which
        // must clear Instance only for the component that holds it.
        engine.RunFrame();
        EXPECT_EQ(Manager::Instance, first) << "the refused copy's destruction leaves Instance alone";
    }
    EXPECT_EQ(Manager::Instance, nullptr) << "a fresh engine starts without the old singleton";
}

} // namespace
