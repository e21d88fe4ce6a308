/*
 * Drives GoalManager frame by frame through the life of its goal slots, from picking a goal to
 * paying it, and through save and restore. The fixture supplies a session, a goal database, a
 * controller with the city level, a fake dialog view and a fake scheduler. A typical test restores
 * a record, runs frames and feeds in game events. An alert the manager requests waits in FakeGame
 * until the test fires it, which opens a dialog in FakeDialogs, and closing the complete dialog
 * lets the payment go through.
 */
#include "GoalTestScene.h"
#include "buildings/ResourcesGainedPort.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "progression/GoalDialogsPort.h"
#include "progression/GoalGamePort.h"
#include "progression/GoalSlotAlert.h"
#include "progression/HudPort.h"
#include "support/FakeGameContext.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using goal_test::BucketSpec;
using goal_test::GoalSpec;
using goal_test::LevelSpec;

// The camera goal finishes after OnMoveCamera reports a movement; the other never finishes by
// itself, so something outside its script has to end it.
constexpr GoalAction kCamera{GoalActionType::WaitForCameraMovement};
constexpr GoalAction kForever{GoalActionType::WaitForever};

// A controller whose city level the tests set; a new city is at level 0.
struct LevelController : support::FakeGameContext {
    LevelController() : FakeGameContext(0) {}
};

// The task dialogs: one top dialog at most, the goal-complete dialog with its queue.
struct FakeDialogs : GoalDialogsPort {
    FakeDialogs() { Instance = this; }
    ~FakeDialogs() { Instance = nullptr; }
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    bool IsTopDialog(GoalDialog dialog) const override { return Top == dialog; }
    void OpenStatus() override { Top = GoalDialog::Status; }
    void OpenDescription(Goal& goal) override {
        Top = GoalDialog::Description;
        Described.push_back(&goal);
    }
    // A goal already queued keeps its place and is not added twice, but the dialog comes to the
    // top either way. A repeated request can therefore reopen a dialog that went away with its
    // goal still queued.
    void OpenComplete(Goal& goal) override {
        if (std::find(Queue.begin(), Queue.end(), &goal) == Queue.end()) {
            Queue.push_back(&goal);
        }
        Top = GoalDialog::Complete;
    }
    const Goal* CompleteHead() const override { return Queue.empty() ? nullptr : Queue.front(); }
    // Closing a dialog that is not on top does nothing. Closing the complete dialog drops the head
    // of the queue, and the dialog stays on top if another goal is queued: {first, second} becomes
    // {second} with Complete still on top.
    void Close(GoalDialog dialog, bool) override {
        if (Top != dialog) {
            return;
        }
        Top.reset();
        if (dialog == GoalDialog::Complete && !Queue.empty()) {
            Queue.erase(Queue.begin());
            if (!Queue.empty()) {
                Top = GoalDialog::Complete;
            }
        }
    }
    void ShowProgressAlert(Goal&) override { ++AlertShows; }
    void HideProgressAlert(bool instant) override { AlertHides += instant ? 0 : 1; }
    void SetGoalButton(std::string_view text, bool isNew) override {
        Button = std::string(text);
        ButtonNew = isNew;
    }
    void ShowRewardLabel(std::string_view text, platform::Vector3) override { Labels.emplace_back(text); }

    std::optional<GoalDialog> Top;
    std::vector<const Goal*> Queue;
    std::vector<const Goal*> Described;
    int AlertShows = 0;
    int AlertHides = 0;
    std::string Button;
    bool ButtonNew = false;
    std::vector<std::string> Labels;
};

// The scheduler: requests wait in order until a test fires them; a request of an alert that waits already
// is ignored, as the scheduler does for an equal callback.
struct FakeGame : GoalGamePort {
    explicit FakeGame(LevelController& controller) : Controller(controller) { Instance = this; }
    ~FakeGame() { Instance = nullptr; }
    FakeGame(const FakeGame&) = delete;
    FakeGame& operator=(const FakeGame&) = delete;

    // Requests goes up even when the alert already waits, so a test can notice a repeated request
    // although Waiting holds the alert once.
    void ScheduleGoalAlert(GoalSlotAlert& alert) override {
        ++Requests;
        if (std::none_of(Waiting.begin(), Waiting.end(), [&](auto& a) { return a.Get() == &alert; })) {
            Waiting.emplace_back(&alert);
        }
    }
    void CancelGoalAlert(GoalSlotAlert& alert) override {
        ++Cancels;
        std::erase_if(Waiting, [&](auto& a) { return a.Get() == &alert; });
    }
    // Writes through to the controller, so the level the manager sets at the end of the tutorial
    // becomes the city level that the tests read.
    void SetGameLevel(int level) override { Controller.Level = level; }
    // Fires the oldest waiting request.
    void FireNext() {
        ASSERT_FALSE(Waiting.empty());
        // The request leaves the list before it fires, so an alert that asks again from inside
        // Fire would be queued anew and not taken for one that still waits.
        platform::Ref<GoalSlotAlert> alert = Waiting.front();
        Waiting.erase(Waiting.begin());
        alert->Fire();
    }

    LevelController& Controller;
    std::vector<platform::Ref<GoalSlotAlert>> Waiting;
    int Requests = 0;
    int Cancels = 0;
};

GoalSpec Coins(std::string name, std::vector<GoalAction> actions, int coins) {
    GoalSpec goal{std::move(name), std::move(actions)};
    goal.Coins = coins;
    return goal;
}

GoalSpec Truck(std::string name, std::vector<GoalAction> actions, EntityType truck) {
    GoalSpec goal{std::move(name), std::move(actions)};
    goal.Delivery = truck;
    return goal;
}

// Level 0: a camera goal and the final tutorial goal; level 1: three camera goals paying 10 coins (drawn
// in random order), then a bucket with a timed tax goal; level 2, so a level-up has somewhere to go: a
// camera goal and a shop-tap goal; level 3: a goal that pays a reward truck.
std::vector<LevelSpec> Levels() {
    // Tests name these goals by position: Timed is (1, 1, 0), Tap is (2, 0, 1) and Truck is (3, 0,
    // 0), so reordering the entries changes what those ids mean. Bucket 0 of level 1 has three
    // goals, one for each slot.
    return {
        {"Level 0", {{"Tutorial", {Coins("T0", {kCamera}, 5), Coins("T1", {kForever}, 7)}}}},
        {"Level 1",
         {{"Bucket 0", {Coins("A", {kCamera}, 10), Coins("B", {kCamera}, 10), Coins("C", {kCamera}, 10)}},
          {"Bucket 1", {Coins("Timed", {{GoalActionType::CollectXTaxWithinYSecs, 100, 10}}, 40)}}}},
        {"Level 2",
         {{"Bucket 0",
           {Coins("L2", {kCamera}, 50),
            Coins("Tap", {{GoalActionType::TapItemZInsideShop, 0, 0, EntityType::House1}}, 0)}}}},
        {"Level 3", {{"Bucket 0", {Truck("Truck", {kCamera}, EntityType::DeliveryTruckReward2)}}}},
    };
}

GoalManagerRecord::SlotData Slot(std::vector<double> startTimes, GoalId id = GoalId::None(), int count = 0) {
    GoalManagerRecord::SlotData slot;
    slot.StartTimes = std::move(startTimes);
    slot.ActiveGoalId = id;
    slot.ProgressCount = count;
    return slot;
}

// A city of level 1 whose slots 1 and 2 used up their starts just now, so only slot 0 takes goals.
GoalManagerRecord OneFreeSlot() {
    GoalManagerRecord record;
    record.Selector.m_currentLevel = 1;
    record.Selector.m_currentBucket = 0;
    // A slot has two starts in a 12-hour window, and its list holds the times of both. -1e6 lies
    // far outside the window, so slot 0 has both starts free, while 0 counts as just now and
    // leaves slots 1 and 2 with none.
    record.Slots = {Slot({-1e6, -1e6}), Slot({0, 0}), Slot({0, 0})};
    return record;
}

// Members are set up in the order they are declared: the previous session is noted before the
// constructor body makes city current, and the controller exists before the game that refers to
// it. They are public because the Step callbacks reach them through a fixture reference.
class GoalManagerTest : public testing::Test {
public:
    GoalManagerTest() : game(controller) {
        platform::Log::SetConsoleEnabled(false);
        Session::SetCurrent(&city);
        goal_test::BuildDatabase(Levels());
        manager = platform::GameObject::Create("GoalManager")->AddComponent<GoalManager>();
    }
    ~GoalManagerTest() override {
        // The destructor body runs before the members are destroyed, so the current session is
        // switched back while city still exists.
        Session::SetCurrent(m_previousSession);
        platform::Log::SetConsoleEnabled(true);
    }

    void Frames(int count = 1) { engine.RunFrames(count); }
    GoalState State(int slot) const { return manager->SlotState(slot); }
    GoalId Held(int slot) const { return manager->GetGoalSlot(slot).m_activeGoalId; }

    Session city{false, false, GameSlot::User1, GameSlot::User1, false};
    // The session current before this test (the game's own state), put back after it.
    Session* m_previousSession = &Session::Current();
    platform::Engine engine;
    platform::LogCapture log;
    LevelController controller;
    FakeDialogs dialogs;
    FakeGame game;
    GoalManager* manager = nullptr;
};

struct Step {
    const char* What;
    std::function<void(GoalManagerTest&)> Before;
    GoalState Expected;
};

TEST_F(GoalManagerTest, ASlotWalksItsLifeOneStepPerFrameAndPaysOnceTheCompleteDialogIsGone) {
    controller.Level = 1;
    const GoalManagerRecord record = OneFreeSlot();
    manager->Restore(&record);
    const auto nothing = [](GoalManagerTest&) {
    };
    // Each row runs Before and then one frame, which explains the frame counts in later tests. An
    // empty slot reaches InProgress in two frames. A camera move leads to Complete2 in three: the
    // script takes the event in the first, Complete1 comes in the second and Complete2 in the
    // third.
    const std::vector<Step> steps = {
        {"an empty slot with a free start takes a goal", nothing, GoalState::Start1},
        {"outside the tutorial no description is shown", nothing, GoalState::InProgress},
        {"waits for its goal", nothing, GoalState::InProgress},
        {"the goal completes", [](GoalManagerTest& t) { t.manager->OnMoveCamera(); }, GoalState::InProgress},
        {"its script took the event", nothing, GoalState::Complete1},
        {"asks for its dialog", nothing, GoalState::Complete2},
        {"waits while the request waits", nothing, GoalState::Complete2},
        {"the request fires", [](GoalManagerTest& t) { t.game.FireNext(); }, GoalState::Complete3},
        {"paid only once the dialog is gone", nothing, GoalState::Complete3},
        {"the dialog closes", [](GoalManagerTest& t) { t.dialogs.Close(GoalDialog::Complete, false); },
         GoalState::Complete4},
        {"no post-complete steps", nothing, GoalState::Off},
        {"the second start of the window", nothing, GoalState::Start1},
    };
    for (const Step& step : steps) {
        step.Before(*this);
        Frames();
        EXPECT_EQ(State(0), step.Expected) << step.What;
        EXPECT_EQ(State(1), GoalState::Off) << "slot 1 used its starts: " << step.What;
    }
    EXPECT_EQ(dialogs.Labels.size(), 1u) << "paid once";
    EXPECT_TRUE(dialogs.Labels.front().find(">10<") != std::string::npos) << dialogs.Labels.front();
    EXPECT_EQ(game.Requests, 1);
    EXPECT_TRUE(dialogs.Described.empty());

    // Both starts of the window are used now: the next goal waits 12 hours.
    manager->StopGoal(0);
    Frames(3);
    EXPECT_EQ(State(0), GoalState::Off);
    // Slot 0 used one start on the first row and the other on the last. The twelve rows and three
    // more frames take about a quarter of a second, which still shows as the full 12 hours.
    EXPECT_EQ(manager->GetDebugText(),
              "Goal0 [wait 12:00:00]\nGoal1 [wait 12:00:00]\nGoal2 [wait 12:00:00]\n");
}

TEST_F(GoalManagerTest, TwoSlotsCompletingInOneFrameQueueInTheDialogAndAreEachPaidAfterIt) {
    controller.Level = 1;
    GoalManagerRecord record = OneFreeSlot();
    (*record.Slots)[1].StartTimes = {-1e6, -1e6};
    manager->Restore(&record);
    Frames(2);
    ASSERT_EQ(State(0), GoalState::InProgress);
    ASSERT_EQ(State(1), GoalState::InProgress);
    const Goal* first = manager->GetGoal(0);
    const Goal* second = manager->GetGoal(1);

    manager->OnMoveCamera();
    Frames(3);
    EXPECT_EQ(State(0), GoalState::Complete2);
    EXPECT_EQ(State(1), GoalState::Complete2);
    ASSERT_EQ(game.Waiting.size(), 2u) << "the two slots' requests are told apart";
    game.FireNext();
    game.FireNext();
    EXPECT_EQ(dialogs.Queue, (std::vector<const Goal*>{first, second}));
    Frames();
    EXPECT_EQ(State(0), GoalState::Complete3);
    EXPECT_EQ(State(1), GoalState::Complete2) << "not the head of the dialog's queue";

    // The close removes the first goal and makes the second the head, so one frame both pays slot
    // 0 and moves slot 1 to Complete3. What counts is whose goal is at the head, not whether the
    // dialog is open.
    dialogs.Close(GoalDialog::Complete, false);
    Frames();
    EXPECT_EQ(dialogs.Labels.size(), 1u)
        << "paid once its own dialog closed, though the dialog shows the second";
    EXPECT_EQ(State(1), GoalState::Complete3);
    dialogs.Close(GoalDialog::Complete, false);
    Frames(2);
    EXPECT_EQ(State(1), GoalState::Off);
    EXPECT_EQ(dialogs.Labels.size(), 2u);
    EXPECT_EQ(game.Requests, 2) << "no request was repeated while its goal was queued";
}

TEST_F(GoalManagerTest, ACompleteDialogClosedBeforeItReachedTheGoalIsAskedForAgain) {
    controller.Level = 1;
    const GoalManagerRecord record = OneFreeSlot();
    manager->Restore(&record);
    Frames(2);
    manager->OnMoveCamera();
    Frames(3);
    game.FireNext();
    dialogs.Top.reset(); // something else closed it with the goal still queued
    // The slot's request has been used up and no dialog is on top, so the slot has to ask again;
    // otherwise it would wait in Complete2 for good.
    Frames();
    EXPECT_EQ(State(0), GoalState::Complete2);
    EXPECT_EQ(game.Requests, 2);
    game.FireNext();
    Frames();
    EXPECT_EQ(State(0), GoalState::Complete3);
}

// Follows the tutorial from a new city to the first tasks of level 1. Unlike other goals, a
// tutorial goal passes through Start2, where it waits for its description to open, and once it is
// paid a 3-second pause comes before the next goal.
TEST_F(GoalManagerTest, TheTutorialRunsInSlotZeroWithPausesAndItsEndStartsThreeTasksOfLevelOne) {
    manager->ResetForNewGame();
    EXPECT_FALSE(manager->IsUIResetRequested()) << "a new city's tutorial sets up its own HUD";
    Frames();
    ASSERT_EQ(State(0), GoalState::Start1);
    EXPECT_EQ(Held(0), (GoalId{0, 0, 0}));
    EXPECT_TRUE(manager->IsFirstTutorialGoalActive());
    EXPECT_EQ(dialogs.Button, "T0");
    Frames();
    EXPECT_EQ(State(0), GoalState::Start2);
    EXPECT_EQ(State(1), GoalState::Off);
    EXPECT_TRUE(manager->GetGoalSlot(1).IsLocked());
    EXPECT_FALSE(manager->CanShowHelpingHand());
    Frames(5);
    EXPECT_EQ(State(0), GoalState::Start2) << "waits for its description";
    game.FireNext();
    Frames();
    EXPECT_EQ(State(0), GoalState::InProgress);
    EXPECT_TRUE(manager->CanShowHelpingHand());

    manager->OnMoveCamera();
    Frames(3);
    game.FireNext();
    Frames();
    dialogs.Close(GoalDialog::Complete, false);
    Frames(2);
    ASSERT_EQ(State(0), GoalState::Off);
    EXPECT_FLOAT_EQ(manager->TutorialWaitTimer(), 3.0f);

    // A level-up during the tutorial's pause does not divert the tutorial slot.
    controller.Level = 2;
    // At 60 frames a second, 170 frames are about 2.8 seconds, just short of the 3-second pause.
    // The loop below allows up to 20 more, about 3.2 seconds in all, so the test does not depend
    // on the exact frame where the summed frame times reach 3.
    Frames(170);
    EXPECT_EQ(State(0), GoalState::Off) << "the pause runs on frame time";
    for (int frame = 0; frame < 20 && State(0) == GoalState::Off; ++frame) {
        Frames();
    }
    ASSERT_EQ(State(0), GoalState::Start1);
    EXPECT_EQ(Held(0), (GoalId{0, 0, 1}));
    controller.Level = 0;

    // T1 waits forever, so hiding its description is what ends it. Within this one call, with no
    // frame run, the goal is paid, the tutorial ends, the city moves from level 0 to 1 and a HUD
    // reset is requested.
    manager->OnGoalDescriptionHide();
    EXPECT_FALSE(manager->IsTutorial());
    EXPECT_EQ(controller.Level, 1);
    EXPECT_EQ(State(0), GoalState::Off);
    EXPECT_TRUE(manager->IsUIResetRequested());
    EXPECT_EQ(dialogs.Labels.size(), 2u) << "the final goal pays too";
    Frames();
    EXPECT_TRUE(log.Contains("----- GoalManager: Reset UI -----"));
    Frames();
    // Two frames have taken each slot through Start1 to InProgress. Slot 0 gets a third goal here
    // although it already ran two in the tutorial, so those do not hold it back for 12 hours.
    for (int slot = 0; slot < GoalManager::NumSlots; ++slot) {
        EXPECT_EQ(State(slot), GoalState::InProgress) << slot;
        EXPECT_EQ(Held(slot).Level, 1) << slot;
    }
    EXPECT_EQ(dialogs.Button, "3 tasks available");
    EXPECT_TRUE(dialogs.ButtonNew);
}

TEST_F(GoalManagerTest, WithoutADialogViewTheTutorialPlaysThroughAndGoalsArePaidAtOnce) {
    // The fake still exists, but the manager reaches its view through the port's instance, so
    // clearing that pointer amounts to having no view.
    GoalDialogsPort::Instance = nullptr;
    manager->ResetForNewGame();
    Frames(2);
    ASSERT_EQ(State(0), GoalState::InProgress) << "no description to wait for";
    manager->OnMoveCamera();
    Frames(5);
    EXPECT_EQ(State(0), GoalState::Off) << "paid and stopped without a complete dialog";
    EXPECT_EQ(game.Requests, 0);
    // 200 frames are about 3.3 seconds, enough for the 3-second pause to run out and for the final
    // goal to start and end the tutorial.
    Frames(200);
    EXPECT_FALSE(manager->IsTutorial()) << "the final goal's description counted as read";
    EXPECT_EQ(controller.Level, 1);
    Frames(2);
    EXPECT_EQ(State(0), GoalState::InProgress);
    EXPECT_EQ(Held(0).Level, 1);
    GoalDialogsPort::Instance = &dialogs;
}

TEST_F(GoalManagerTest, ARequestFiringForAGoalThatLeftItsSlotOpensNothing) {
    manager->ResetForNewGame();
    Frames(2);
    ASSERT_EQ(State(0), GoalState::Start2);
    ASSERT_EQ(game.Waiting.size(), 1u);
    const platform::Ref<GoalSlotAlert> stale = game.Waiting.front();
    // T1 replaces T0 while T0 still waits for its description, so T0's request has to be
    // withdrawn. The copy in stale keeps the alert at hand after it has left Waiting, to show that
    // even a late firing opens nothing.
    ASSERT_TRUE(manager->StartGoal(0, GoalId{0, 0, 1}, 0, 0, 0));
    EXPECT_EQ(game.Cancels, 1);
    stale->Fire();
    manager->OnSlotAlert(0, GoalSlotAlert::Kind::Description, *manager->GetGoal(0));
    EXPECT_EQ(dialogs.Described.size(), 1u) << "only the live goal's own request opens";
    EXPECT_EQ(dialogs.Described.front(), manager->GetGoal(0));
}

TEST_F(GoalManagerTest, AProgressAlertForATimedTaskStaysWhileItsWindowRuns) {
    controller.Level = 1;
    GoalManagerRecord record = OneFreeSlot();
    (*record.Slots)[0] = Slot({0, 0}, GoalId{1, 1, 0});
    manager->Restore(&record);
    Frames(2);
    // 10 of the 100 needed is progress but not completion. The collection already queues the
    // alert, so the explicit trigger after it must not add a second entry.
    manager->OnCollectTax(WRPType::Rest, 10);
    manager->TriggerAlert(0);
    EXPECT_EQ(manager->AlertQueue(), std::vector<int>{0}) << "queued once";
    Frames();
    EXPECT_EQ(dialogs.AlertShows, 1);
    Frames(60 * 6);
    EXPECT_EQ(dialogs.AlertHides, 0) << "past its 5 seconds, the 10-second window still runs";
    // 1 + 360 + 300 frames make 661, about 11 seconds, which is past both the alert's own 5
    // seconds and the 10-second window, so the hide comes now.
    Frames(60 * 5);
    EXPECT_EQ(dialogs.AlertHides, 1);
    EXPECT_TRUE(manager->AlertQueue().empty());
}

TEST_F(GoalManagerTest, ASlotWithNothingToStartKeepsItsStartsAndLogsOnce) {
    controller.Level = 1;
    const GoalManagerRecord record = OneFreeSlot();
    manager->Restore(&record);
    platform::DestroyImmediate(GoalDatabase::Instance->GetGameObject()); // no goal can be found now
    const std::vector<double> before = manager->GetGoalSlot(0).m_startTimes;
    const auto failures = [&] {
        const std::vector<std::string> errors = log.Messages(platform::LogLevel::Error);
        return std::count_if(errors.begin(), errors.end(),
                             [](const std::string& line) { return line.starts_with("invalid goal"); });
    };
    Frames(10);
    EXPECT_EQ(State(0), GoalState::Off);
    EXPECT_EQ(manager->GetGoalSlot(0).m_startTimes, before) << "no start was used";
    EXPECT_EQ(failures(), 1);
    // After one failure the slot stays quiet until the city level changes; otherwise the same
    // error would be written on each frame.
    controller.Level = 2;
    Frames(10);
    EXPECT_EQ(failures(), 2) << "a new city level tries once more";
}

TEST_F(GoalManagerTest, AShopTapIsUsedOnlyByGoalsWaitingForThatItemAndReachesEverySlot) {
    controller.Level = 1;
    const GoalManagerRecord record = OneFreeSlot();
    manager->Restore(&record);
    // StartGoal is a direct start that does not depend on starts being left: slots 1 and 2 have
    // used both and still take a goal. They get the same one, waiting for a tap on House1.
    ASSERT_TRUE(manager->StartGoal(1, GoalId{2, 0, 1}, 0, 0, 0));
    ASSERT_TRUE(manager->StartGoal(2, GoalId{2, 0, 1}, 0, 0, 0));
    EXPECT_FALSE(manager->OnTappedItemInShop(EntityType::House2)) << "the shop handles the tap";
    Frames();
    EXPECT_FALSE(manager->GetGoal(1)->IsComplete());
    // The result tells the shop whether a goal used the tap. The search must go on past the first
    // match, or slot 2 would stay unfinished.
    EXPECT_TRUE(manager->OnTappedItemInShop(EntityType::House1));
    Frames();
    EXPECT_TRUE(manager->GetGoal(1)->IsComplete());
    EXPECT_TRUE(manager->GetGoal(2)->IsComplete());
}

// The fields from Tutorial on are what must hold right after Restore, before a frame runs; Used
// has one flag per goal in the selector's bucket.
struct RestoreCase {
    const char* Name;
    int GameLevel;
    std::optional<GoalManagerRecord> Record;
    bool Tutorial;
    bool UIReset;
    int SelectorLevel;
    std::vector<bool> Used;
    GoalId Slot0;
};

// The selector keeps its defaults, so slot 0, holding the final tutorial goal, is what shows how
// far the city got: T0 and T1 are both expected as used. Slot 1 holds a goal that must not start
// during the tutorial.
GoalManagerRecord TutorialWithoutSelector() {
    GoalManagerRecord record;
    record.IsTutorial = true;
    record.Slots = {Slot({-1, -1}, GoalId{0, 0, 1}), Slot({-1, -1}, GoalId{1, 0, 0}), Slot({-1, -1})};
    return record;
}

// Two entries do not fit the three slots, so the record is set aside as a whole: the city's level
// 2 wins over the record's level 1.
GoalManagerRecord TwoSlotsOnly() {
    GoalManagerRecord record = OneFreeSlot();
    record.Slots->pop_back();
    return record;
}

GoalManagerRecord LevelOneWithGoal() {
    GoalManagerRecord record = OneFreeSlot();
    record.Selector.m_usedGoals = {true, false, false};
    (*record.Slots)[2] = Slot({0, 0}, GoalId{1, 0, 0}, 0);
    (*record.Slots)[2].IsNew = true;
    return record;
}

TEST_F(GoalManagerTest, RestoreTakesWhatTheRecordHoldsAndFallsBackWithoutAUsableOne) {
    const std::vector<RestoreCase> cases = {
        {"no record, new city", 0, std::nullopt, true, false, 0, {false, false}, GoalId::None()},
        {"no record, level 2", 2, std::nullopt, false, true, 2, {false, false}, GoalId::None()},
        {"two slot entries", 2, TwoSlotsOnly(), false, true, 2, {false, false}, GoalId::None()},
        {"level-one record", 1, LevelOneWithGoal(), false, true, 1, {true, false, false}, GoalId::None()},
        {"tutorial record without selector",
         0,
         TutorialWithoutSelector(),
         true,
         false,
         0,
         {true, true},
         GoalId{0, 0, 1}},
    };
    for (const RestoreCase& c : cases) {
        controller.Level = c.GameLevel;
        const GoalManagerRecord* record = c.Record ? &*c.Record : nullptr;
        // Null and the two-slot record count as valid too, because Restore handles them by falling
        // back instead of the load being refused.
        EXPECT_TRUE(manager->IsSnapshotValid(record)) << c.Name;
        manager->Restore(record);
        EXPECT_EQ(manager->IsTutorial(), c.Tutorial) << c.Name;
        EXPECT_EQ(manager->IsUIResetRequested(), c.UIReset) << c.Name;
        EXPECT_EQ(manager->Selector().m_currentLevel, c.SelectorLevel) << c.Name;
        EXPECT_EQ(manager->Selector().m_usedGoals, c.Used) << c.Name;
        EXPECT_EQ(Held(0), c.Slot0) << c.Name;
    }
    // The last case: slot 1 is locked in the tutorial, its goal is not started.
    EXPECT_EQ(Held(1), GoalId::None());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "GoalManager.Restore(): not starting goalId (1, 0, 0) - goalSlot[1] is locked"));
    EXPECT_FLOAT_EQ(manager->TutorialWaitTimer(), 3.0f);

    controller.Level = 1;
    const GoalManagerRecord withGoal = LevelOneWithGoal();
    manager->Restore(&withGoal);
    // No frame has run since, so the state comes from Restore itself, which puts the saved goal at
    // Start1 and keeps its new mark.
    EXPECT_EQ(State(2), GoalState::Start1);
    EXPECT_EQ(Held(2), (GoalId{1, 0, 0}));
    EXPECT_TRUE(manager->GetGoalSlot(2).IsNew());
    EXPECT_EQ(manager->GetGoalSlot(1).m_startTimes, (std::vector<double>{0, 0}));
}

TEST_F(GoalManagerTest, AGoalSavedMidCompletionIsPaidOnRestoreAndItsSlotComesBackEmpty) {
    controller.Level = 1;
    const GoalManagerRecord record = OneFreeSlot();
    manager->Restore(&record);
    Frames(2);
    manager->OnMoveCamera();
    Frames(3);
    ASSERT_EQ(State(0), GoalState::Complete2);
    // Complete2 lies after completion and before payment, so the snapshot keeps the goal together
    // with a pending reward.
    const GoalManagerRecord saved = manager->TakeSnapshot();
    const GoalManagerRecord::SlotData& slot = saved.Slots->at(0);
    EXPECT_EQ(slot.ActiveGoalId, Held(0));
    EXPECT_EQ(slot.PendingReward, std::optional<bool>(true));
    EXPECT_FALSE(saved.Slots->at(1).PendingReward.has_value()) << "written only when pending";

    dialogs.Labels.clear();
    manager->Restore(&saved);
    EXPECT_EQ(dialogs.Labels.size(), 1u);
    EXPECT_EQ(State(0), GoalState::Off);
    EXPECT_EQ(manager->TakeSnapshot().Slots->at(0).ActiveGoalId, GoalId::None()) << "paid once only";
}

// The fly-in takes the truck and lands it when the test says so.
struct TruckFlyIn : ResourcesGainedPort {
    TruckFlyIn() { Instance = this; }
    ~TruckFlyIn() { Instance = nullptr; }
    TruckFlyIn(const TruckFlyIn&) = delete;
    TruckFlyIn& operator=(const TruckFlyIn&) = delete;
    // Returning true reports that the fly-in took the truck; the spawner then keeps it as flying
    // and leaves the slot unassigned until TruckArrived.
    bool DeployTruck(EntityType truckType, int slot, platform::Vector3, platform::SpritePtr) override {
        Flying.emplace_back(truckType, slot);
        return true;
    }
    std::vector<std::pair<EntityType, int>> Flying;
};

TEST_F(GoalManagerTest, AGoalsRewardTruckFliesToTheHudHoldingItsSlotAndTakesTheSlotWhenItLands) {
    TruckFlyIn flyIn;
    auto* spawner = platform::GameObject::Create("Rewards")->AddComponent<SpawnerRewardDeliveries>();
    ASSERT_TRUE(manager->StartGoal(1, GoalId{3, 0, 0}, 0, 0, 0));
    manager->GiveReward(1);

    ASSERT_EQ(flyIn.Flying.size(), 1u) << "the truck is handed to the fly-in";
    // The 0 is the delivery slot the truck is bound for, which is separate from goal slot 1 that
    // pays it out.
    EXPECT_EQ(flyIn.Flying.front(), std::make_pair(EntityType::DeliveryTruckReward2, 0));
    EXPECT_EQ(spawner->GetFlyingTruck(0), EntityType::DeliveryTruckReward2);
    EXPECT_FALSE(spawner->Slots()[0].IsAssigned()) << "not in the slot before it lands";
    EXPECT_TRUE(spawner->TruckArrived(EntityType::DeliveryTruckReward2, 0));
    EXPECT_EQ(spawner->GetSlotType(0), EntityType::DeliveryTruckReward2);
}

TEST_F(GoalManagerTest, ADamagedSavedGoalIdIsDroppedWithALineAndTheOtherSlotsRestore) {
    controller.Level = 1;
    // Each id has one negative part, in a different place each time. An empty slot is not damage:
    // slot 0 holds GoalId::None(), and the sound record at the end shows that this causes no
    // dropped line.
    for (const GoalId damaged : {GoalId{1, -1, 0}, GoalId{-1, 0, 2}, GoalId{1, 0, -4}}) {
        SCOPED_TRACE(damaged.ToString());
        GoalManagerRecord record = LevelOneWithGoal();
        (*record.Slots)[1].ActiveGoalId = damaged;
        platform::LogCapture lines;
        manager->Restore(&record);
        EXPECT_TRUE(
            lines.Contains(platform::LogLevel::Warning, "GoalManager.Restore(): dropped the damaged goalId " +
                                                            damaged.ToString() + " - goalSlot[1]"));
        EXPECT_EQ(State(1), GoalState::Off);
        EXPECT_EQ(Held(2), (GoalId{1, 0, 0})) << "the rest of the record is kept";
        EXPECT_EQ(lines.Messages(platform::LogLevel::Error), std::vector<std::string>{});
    }
    platform::LogCapture quiet;
    const GoalManagerRecord sound = LevelOneWithGoal();
    manager->Restore(&sound);
    EXPECT_FALSE(quiet.ContainsPrefix("GoalManager.Restore(): dropped"));
}

TEST_F(GoalManagerTest, AStepFinishedByTheLeavesCleanUpIsSavedAsFinished) {
    controller.Level = 1;
    const GoalManagerRecord record = OneFreeSlot();
    manager->Restore(&record);
    Frames(2);
    ASSERT_EQ(State(0), GoalState::InProgress);
    // The leave finishes something the goal waits for, then saves in the same frame.
    manager->OnMoveCamera();
    // The script would take the movement only on the next frame, but the save comes first.
    // Settling lets the goal finish now, so the snapshot carries the pending reward; without it
    // the finished step would be lost on loading.
    manager->SettleBeforeSave();
    const GoalManagerRecord saved = manager->TakeSnapshot();
    EXPECT_EQ(saved.Slots->at(0).PendingReward, std::optional<bool>(true));

    dialogs.Labels.clear();
    manager->Restore(&saved);
    EXPECT_EQ(dialogs.Labels.size(), 1u) << "paid on restore";
    EXPECT_EQ(State(0), GoalState::Off);
}

} // namespace

namespace {

struct GoalButtonJournal : HudPort {
    GoalButtonJournal() { Instance = this; }
    ~GoalButtonJournal() { Instance = nullptr; }
    GoalButtonJournal(const GoalButtonJournal&) = delete;
    GoalButtonJournal& operator=(const GoalButtonJournal&) = delete;
    void EnableGoalButton(bool enabled, Motion motion) override { Calls.emplace_back(enabled, motion); }
    std::vector<std::pair<bool, Motion>> Calls;
};

// A city being left takes the goal button away at once; a new city's button is hidden animated after that.
TEST_F(GoalManagerTest, ResetHidesTheGoalButtonAtOnce) {
    GoalButtonJournal hud;
    manager->Reset();
    EXPECT_EQ(hud.Calls, (std::vector<std::pair<bool, Motion>>{{false, Motion::Instant}}));
    // Clearing separates the two resets, so the next check sees the full sequence of
    // ResetForNewGame: the same instant hide as Reset, followed by an animated one.
    hud.Calls.clear();
    manager->ResetForNewGame();
    EXPECT_EQ(hud.Calls,
              (std::vector<std::pair<bool, Motion>>{{false, Motion::Instant}, {false, Motion::Animated}}));
}

} // namespace
