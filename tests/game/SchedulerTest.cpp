/*
 * Drives a Scheduler through engine frames of constant length and checks which callback runs in
 * which frame. The fixture gives it two restriction lists and a probe that reads m_holding, plus
 * an Alerts component that appends "name@frame" to m_fired. A test registers tasks, changes the
 * held restrictions between frames, runs a counted number of frames and then compares m_fired or
 * the remaining task list. The tests after the fixture's own build a separate engine, one to ask
 * the real game state about restrictions and one to check the game's restriction table.
 */
#include "game/Scheduler.h"

#include "content/scheduler/SchedulerContent.h"
#include "hud/HUDAssistant.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Priority = Scheduler::Priority;
using Restriction = Scheduler::Restriction;
using TaskType = Scheduler::TaskType;

// Frames of a quarter second, so delays in quarters are reached exactly.
constexpr double kFrame = 0.25;

// Stands in for the systems that register alerts: records each call with the frame it ran in.
class Alerts : public platform::Component {
public:
    // Borrowed from the fixture. It must be set before a callback of this object runs, because
    // Record dereferences it without a check.
    std::vector<std::string>* Fired = nullptr;

    void A() { Record("A"); }
    void B() { Record("B"); }
    void C() { Record("C"); }
    // Registers itself from inside its own callback. As a second registration of the same object
    // and method is ignored while the first is listed, this one can only stick if the firing task
    // has already left the list.
    void Again() {
        Record("Again");
        Scheduler::Instance->RegisterTask(TaskType::GoalAlert, this, &Alerts::Again, 0.25f, Priority::High);
    }

private:
    void Record(const char* name) {
        // While a callback runs, FrameCount still holds the number of finished frames, so one is
        // added to number the first frame 1.
        Fired->push_back(std::string(name) + "@" + std::to_string(platform::Time::FrameCount() + 1));
    }
};

class SchedulerTest : public testing::Test {
protected:
    SchedulerTest() : m_engine(Options()) {
        {
            // The restriction lists are assigned before this scope closes and the probe after it;
            // the content test at the end keeps the same order for its lists.
            platform::ConstructionScope scope;
            m_scheduler = platform::GameObject::Create("Scheduler")->AddComponent<Scheduler>();
            // AdvisorAlert and Disaster get one restriction each. GoalAlert and
            // CitizenLeavingAlert have no entry, which must count as unrestricted.
            m_scheduler->m_taskRestrictions = {{TaskType::AdvisorAlert, {Restriction::UIBusy}},
                                               {TaskType::Disaster, {Restriction::BuildingSelected}}};
        }
        // Replaces the look at the real game state. The set is read at each call, so a test can
        // hold or release a restriction between two frames without touching the scheduler.
        m_scheduler->SetRestrictionProbe([this](Restriction r) { return m_holding.contains(r); });
        m_alerts = platform::GameObject::Create("Alerts")->AddComponent<Alerts>();
        m_alerts->Fired = &m_fired;
    }

    static platform::EngineOptions Options() {
        platform::EngineOptions options;
        options.FixedDeltaTime = kFrame;
        return options;
    }

    // Binds to the one shared m_alerts, so two tasks registered through here are different
    // callbacks only if their methods differ.
    void Register(TaskType type, void (Alerts::*method)(), float delay, Priority priority) {
        m_scheduler->RegisterTask(type, m_alerts, method, delay, priority);
    }

    // Declared first, so the engine exists before the constructor body creates game objects in it.
    platform::Engine m_engine;
    Scheduler* m_scheduler = nullptr;
    Alerts* m_alerts = nullptr;
    // The restrictions the probe reports as holding; empty means that nothing is blocked.
    std::set<Restriction> m_holding;
    std::vector<std::string> m_fired;
};

TEST_F(SchedulerTest, OneTaskPerFrameByPriorityThenRegistrationOrder) {
    struct Entry {
        void (Alerts::*Method)();
        Priority Level;
        float Delay;
    };
    struct Case {
        const char* Name;
        std::vector<Entry> Tasks;
        std::vector<std::string> Fired;
    };
    // In the first case B outranks A and reaches 0.5 in frame 2; A's delay starts counting in
    // frame 3 and ends in frame 4. In the second A was registered first and fires in frame 2, then
    // B needs one frame of 0.25 and fires in frame 3, although its delay is the shorter one.
    const Case cases[] = {
        {"a later High outranks Medium, whose delay starts only after",
         {{&Alerts::A, Priority::Medium, 0.5f}, {&Alerts::B, Priority::High, 0.5f}},
         {"B@2", "A@4"}},
        {"equal priority: the first registered waits for nobody",
         {{&Alerts::A, Priority::Medium, 0.5f}, {&Alerts::B, Priority::Medium, 0.25f}},
         {"A@2", "B@3"}},
        {"delay 0 fires in the first frame it is chosen", {{&Alerts::A, Priority::Low, 0.0f}}, {"A@1"}},
        {"at most one callback per frame",
         {{&Alerts::A, Priority::Low, 0.0f},
          {&Alerts::B, Priority::Medium, 0.0f},
          {&Alerts::C, Priority::High, 0.0f}},
         {"C@1", "B@2", "A@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_scheduler->Reset();
        m_fired.clear();
        // The frame count runs on from case to case, so the recorded frames are made relative to
        // this start. A callback recorded as "A@8" in a case that starts at 6 becomes "A@2".
        const int start = platform::Time::FrameCount();
        for (const Entry& entry : c.Tasks) {
            Register(TaskType::GoalAlert, entry.Method, entry.Delay, entry.Level);
        }
        // The longest case needs four frames; the two more would show a callback that fires twice.
        m_engine.RunFrames(6);
        for (std::string& fired : m_fired) {
            const size_t at = fired.find('@');
            fired = fired.substr(0, at + 1) + std::to_string(std::stoi(fired.substr(at + 1)) - start);
        }
        EXPECT_EQ(m_fired, c.Fired);
        EXPECT_TRUE(m_scheduler->Tasks().empty());
    }
}

// A counts to 0.5 in frames 1 and 2, then B takes over and fires in frame 4. A starts from zero in
// frame 5 and reaches 1.0 in frame 8; had it kept its 0.5, it would have fired in frame 6.
TEST_F(SchedulerTest, AnOutrankedTaskStartsItsDelayAgainAfterTheOtherFired) {
    Register(TaskType::GoalAlert, &Alerts::A, 1.0f, Priority::Low);
    m_engine.RunFrames(2);
    EXPECT_EQ(m_scheduler->Tasks()[0].m_startTimer, 0.5f);

    Register(TaskType::GoalAlert, &Alerts::B, 0.5f, Priority::High);
    m_engine.RunFrame();
    // Tasks are listed in registration order, not by priority, so A stays at index 0 after the
    // High task arrives.
    EXPECT_EQ(m_scheduler->Tasks()[0].m_startTimer, 0.0f);
    EXPECT_EQ(m_scheduler->Tasks()[1].m_startTimer, 0.25f);
    // Frames 4 to 7: B fires in the first of them and A gets to 0.75, one frame short of its
    // delay.
    m_engine.RunFrames(4);
    EXPECT_EQ(m_fired, (std::vector<std::string>{"B@4"}));
    m_engine.RunFrame();
    ASSERT_EQ(m_fired.size(), 2u);
    EXPECT_EQ(m_fired[1], "A@8");
}

TEST_F(SchedulerTest, ARestrictionHoldsTheTaskAndRestartsItsDelayWhenItClears) {
    Register(TaskType::AdvisorAlert, &Alerts::A, 1.0f, Priority::Medium);
    m_engine.RunFrames(2);
    EXPECT_EQ(m_scheduler->Tasks()[0].m_startTimer, 0.5f);

    m_holding.insert(Restriction::UIBusy);
    // Eight frames are two seconds, twice the delay, so a timer that went on running while held
    // would have fired here.
    m_engine.RunFrames(8);
    EXPECT_TRUE(m_fired.empty());
    EXPECT_EQ(m_scheduler->Tasks()[0].m_startTimer, 0.0f);

    m_holding.clear();
    m_engine.RunFrames(3);
    EXPECT_TRUE(m_fired.empty()) << "the half-run delay must start again from zero";
    m_engine.RunFrame();
    EXPECT_EQ(m_fired.size(), 1u);
}

// The High task is held back in both frames, and B must not wait for it. The second frame shows
// that the held task stays listed and does not fire once B is gone.
TEST_F(SchedulerTest, ABlockedTaskLetsALowerPriorityOneRun) {
    m_holding.insert(Restriction::BuildingSelected);
    Register(TaskType::Disaster, &Alerts::A, 0.0f, Priority::High);
    Register(TaskType::AdvisorAlert, &Alerts::B, 0.0f, Priority::Low);
    m_engine.RunFrames(2);
    ASSERT_EQ(m_fired.size(), 1u);
    EXPECT_EQ(m_fired[0].substr(0, 2), "B@");
    ASSERT_EQ(m_scheduler->Tasks().size(), 1u);
    EXPECT_EQ(m_scheduler->Tasks()[0].m_type, TaskType::Disaster);
}

// A type is restricted when a restriction from its own list holds. Others held at the same time
// make no difference, and a type without a list is not restricted whatever holds.
TEST_F(SchedulerTest, IsRestrictedTestsOnlyTheTypesOwnList) {
    struct Case {
        TaskType Type;
        std::set<Restriction> Holding;
        bool Restricted;
    };
    const Case cases[] = {
        {TaskType::AdvisorAlert, {Restriction::UIBusy}, true},
        {TaskType::AdvisorAlert, {Restriction::BuildingSelected}, false},
        {TaskType::Disaster, {Restriction::BuildingSelected, Restriction::UIBusy}, true},
        {TaskType::GoalAlert, {Restriction::UIBusy, Restriction::BuildingSelected}, false},
        {TaskType::CitizenLeavingAlert, {Restriction::UIBusy}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumToString(c.Type));
        m_holding = c.Holding;
        EXPECT_EQ(m_scheduler->IsRestricted(c.Type), c.Restricted);
    }
}

TEST_F(SchedulerTest, CallbacksAreTheSameWhenTheyNameTheSameObjectAndMethod) {
    Register(TaskType::GoalAlert, &Alerts::A, 1.0f, Priority::Medium);
    // The same object and method as the line before, so this registration is dropped whole: type,
    // delay and priority keep their first values.
    Register(TaskType::Disaster, &Alerts::A, 0.0f, Priority::High);
    ASSERT_EQ(m_scheduler->Tasks().size(), 1u);
    EXPECT_EQ(m_scheduler->Tasks()[0].m_type, TaskType::GoalAlert);
    EXPECT_EQ(m_scheduler->Tasks()[0].m_startDelay, 1.0f);
    EXPECT_EQ(m_scheduler->Tasks()[0].m_priorty, Priority::Medium);

    // A different object with the same method is a different callback. Its Fired stays null, which
    // works because this test runs no frames.
    Alerts* other = platform::GameObject::Create("Other")->AddComponent<Alerts>();
    Register(TaskType::GoalAlert, &Alerts::B, 1.0f, Priority::Medium);
    m_scheduler->RegisterTask(TaskType::GoalAlert, other, &Alerts::A, 1.0f, Priority::Medium);
    EXPECT_EQ(m_scheduler->Tasks().size(), 3u);

    m_scheduler->RemoveTask(m_alerts, &Alerts::A);
    // C was never registered, so removing it must leave the list as it is.
    m_scheduler->RemoveTask(m_alerts, &Alerts::C);
    ASSERT_EQ(m_scheduler->Tasks().size(), 2u);
    EXPECT_TRUE(m_scheduler->Tasks()[0].m_callback == Scheduler::Callback::Bind(m_alerts, &Alerts::B));
    EXPECT_TRUE(m_scheduler->Tasks()[1].m_callback == Scheduler::Callback::Bind(other, &Alerts::A));
}

TEST_F(SchedulerTest, ACallbackMayRegisterItselfAgain) {
    // A delay of 0.25 is one frame, so the task fires in each of the four frames. The entry left
    // at the end was registered during the last frame and has not counted yet.
    Register(TaskType::GoalAlert, &Alerts::Again, 0.25f, Priority::High);
    m_engine.RunFrames(4);
    EXPECT_EQ(m_fired.size(), 4u);
    ASSERT_EQ(m_scheduler->Tasks().size(), 1u);
    EXPECT_EQ(m_scheduler->Tasks()[0].m_startTimer, 0.0f);
}

TEST_F(SchedulerTest, ATaskWhoseObjectIsGoneNeverFiresNorBlocks) {
    Alerts* doomed = platform::GameObject::Create("Doomed")->AddComponent<Alerts>();
    doomed->Fired = &m_fired;
    m_scheduler->RegisterTask(TaskType::GoalAlert, doomed, &Alerts::A, 0.0f, Priority::High);
    Register(TaskType::GoalAlert, &Alerts::B, 0.0f, Priority::Low);
    // Destroyed before the first frame, while its High task would be the next one chosen. The
    // scheduler has to drop it and still run B within that same frame.
    platform::DestroyImmediate(doomed->GetGameObject());
    m_engine.RunFrame();
    ASSERT_EQ(m_fired.size(), 1u);
    EXPECT_EQ(m_fired[0].substr(0, 2), "B@");
    EXPECT_TRUE(m_scheduler->Tasks().empty());
}

TEST_F(SchedulerTest, ResetDropsTasksAndWarnsOnlyWhenSomeWereWaiting) {
    platform::LogCapture log;
    m_scheduler->Reset();
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);

    // No frames run here, so the long delays never matter; both tasks are still waiting when Reset
    // counts them for its warning.
    Register(TaskType::GoalAlert, &Alerts::A, 5.0f, Priority::High);
    Register(TaskType::GoalAlert, &Alerts::B, 5.0f, Priority::High);
    m_scheduler->Reset();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "resetting scheduler with 2 task(s) registered"));
    EXPECT_TRUE(m_scheduler->Tasks().empty());
}

TEST_F(SchedulerTest, ASecondSchedulerRefusesToStart) {
    platform::LogCapture log;
    platform::GameObject* second = platform::GameObject::Create("Second");
    second->AddComponent<Scheduler>();
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning, "attempted to create more than one Scheduler instance"));
    EXPECT_EQ(Scheduler::Instance, m_scheduler);
}

TEST(SchedulerRestrictionsTest, WithoutTheGameShowingAnythingNoRestrictionHolds) {
    platform::Engine engine;
    for (int value = 0; value <= 10; ++value) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(Scheduler::RestrictionHoldsInGame(static_cast<Restriction>(value)));
    }
    // A static flag that outlives this test's engine, so it is put back below. The check between
    // the two lines does not end the test on failure, so the flag is cleared either way.
    HUDAssistant::TipSequenceRunning = true;
    EXPECT_TRUE(Scheduler::RestrictionHoldsInGame(Restriction::AdvisorShowing));
    HUDAssistant::TipSequenceRunning = false;
}

TEST(SchedulerContentTest, NoAlertInterruptsThePlayerMidAction) {
    platform::Engine engine;
    Scheduler* scheduler = nullptr;
    {
        platform::ConstructionScope scope;
        scheduler = platform::GameObject::Create("Scheduler")->AddComponent<Scheduler>();
        scheduler->m_taskRestrictions = SchedulerContent::TaskRestrictions();
    }
    Restriction holding = Restriction::UIBusy;
    // Captures holding by reference, so the assignment in the loop below changes what the probe
    // answers.
    scheduler->SetRestrictionProbe([&](Restriction r) { return r == holding; });

    struct Case {
        Restriction Holding;
        std::set<TaskType> Blocked;
    };
    const std::set<TaskType> all = {TaskType::Disaster, TaskType::AdvisorAlert, TaskType::GoalAlert,
                                    TaskType::CitizenLeavingAlert};
    const Case cases[] = {
        {Restriction::UIBusy, all},
        {Restriction::CameraTracking, all},
        {Restriction::BuildingSelected, {TaskType::Disaster}},
        {Restriction::AdvisorShowing, {TaskType::Disaster}},
        {Restriction::SuperchargeResultShowing, {TaskType::CitizenLeavingAlert}},
        {Restriction::DisasterActive, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumToString(c.Holding));
        holding = c.Holding;
        for (TaskType type : all) {
            // Compared in both directions: a type missing from Blocked must be free to run. A
            // restriction added to the table fails here just as a removed one does.
            EXPECT_EQ(scheduler->IsRestricted(type), c.Blocked.contains(type))
                << platform::EnumToString(type);
        }
    }
}

} // namespace
