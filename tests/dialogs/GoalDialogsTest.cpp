/*
 * Drives the task list, the task description and the task-complete dialog in a running game and
 * checks what they show, pay and leave behind. A test builds slot records with Waiting and
 * Holding, puts them into the goal manager through Restore, runs frames so that the manager and
 * the dialogs react, and reads the dialogs' parts, the coins and the slots back. The records hold
 * times on the city clock, so they are good only close to the moment they are built. Steps that
 * must not have a frame between them share one RunFrameCalling callback. The dialogs and managers
 * are singletons that keep their state from one table row to the next, so the loops reset what a
 * former row left.
 */
#include "dialogs/DialogGoalComplete.h"
#include "dialogs/DialogGoalDescription.h"
#include "dialogs/DialogGoalStatus.h"
#include "dialogs/GoalDialogsView.h"
#include "hud/HUDAssistant.h"
#include "hud/UIButtonGoal.h"
#include "hud/UIController.h"
#include "hud/UIInGameCollect.h"
#include "hud/UIInGameManager.h"
#include "hud/UIMessage.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/Goal.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalManager.h"
#include "progression/GoalScreensPort.h"
#include "services/GameTime.h"
#include "support/MenuScenario.h"
#include "support/TaskDialogTaps.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using SlotData = GoalManager::Snapshot::SlotData;

// The shipped goals the tests put into slots.
constexpr GoalId kBuildPowerPlant{0, 0, 3};   // tutorial, no count, 30 coins
constexpr GoalId kCollectFirstPower{0, 0, 4}; // tutorial, no reward
constexpr GoalId kLastTutorialGoal{0, 0, 15};
constexpr GoalId kPlaceTwoHouses{1, 0, 0}; // target 2, 100 coins
constexpr GoalId kCollectTax{1, 0, 1};     // target 50, 60 coins
constexpr GoalId kCollectPower{1, 0, 2};   // target 40, a reward truck
// Twelve hours in seconds, 43200. A slot keeps two start times, and its next task may start once
// the older one lies this far back.
constexpr double kWindow = 12 * 60 * 60;

// Reads the object's own flag and not that of its parents, so a part can count as shown while the
// dialog around it is closed. A null object counts as hidden.
bool Shown(const platform::GameObject* object) {
    return object != nullptr && object->ActiveSelf();
}

bool Shown(const platform::Component* component) {
    return component != nullptr && component->GetGameObject()->ActiveSelf();
}

// Holds one scenario that enters the city afresh for each test. The static helpers reach the game
// through its singletons, so they can be called only after SetUp has brought the game up.
class GoalDialogsTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without a
    // city.
    void SetUp() override { ASSERT_TRUE(m_scenario.EnterCityAfterTutorial()); }

    static GoalManager& Goals() { return *GoalManager::Instance; }
    // Start times in the records are kept on this clock, so waits must be worked out from it and
    // not from real time.
    static double Now() { return GameTime::Instance->CityLifeTime(); }

    // A slot whose next goal may start `wait` seconds from now.
    static SlotData Waiting(double wait) {
        // The older start decides the wait: for a wait of 600 it is put 42600 seconds back, so 600
        // of the 43200 are left. A wait of 0 puts it exactly one window back, and the slot is free
        // at once.
        SlotData slot;
        slot.StartTimes = {Now() - kWindow + wait, Now()};
        return slot;
    }

    // Starting from a full window puts both start times at the present moment. Once the held task
    // is done the slot therefore has twelve hours to wait, and no new task slips in while a test
    // is still checking.
    static SlotData Holding(GoalId id, int progress, bool isNew) {
        SlotData slot = Waiting(kWindow);
        slot.ActiveGoalId = id;
        slot.ProgressCount = progress;
        slot.IsNew = isNew;
        return slot;
    }

    // Level 0 goes with the tutorial and level 1 with the goals after it, matching the first
    // number of the ids above. The two must agree with the ids in the slots, so a tutorial goal is
    // restored with tutorial set.
    static void Restore(bool tutorial, std::vector<SlotData> slots) {
        GoalManager::Snapshot record;
        record.IsTutorial = tutorial;
        record.Selector.m_currentLevel = tutorial ? 0 : 1;
        record.Slots = std::move(slots);
        Goals().Restore(&record);
    }

    // Adds the coins still pending to those in hand, so a reward counts from the moment it is
    // granted, whether or not it has reached the balance yet.
    static int CoinsEarned() {
        return Currency::Instance->Coins() + Currency::Instance->Pending(CurrencyType::Coins);
    }

    // The touch goes through the scripted input at the target's place on screen, and the frames
    // after it give the press and the release time to be handled.
    void Tap(const platform::Component& target) {
        m_scenario.Script().Tap(menutest::MenuScenario::ScreenCentre(target));
        m_scenario.RunFrames(6);
    }

    // Taps the button of the task dialog on top.
    void TapTaskDialog() {
        // The fatal check leaves this helper only, not the test that called it, so the caller goes
        // on with its own checks.
        ASSERT_TRUE(scenario::TapTaskDialog(m_scenario));
        m_scenario.RunFrames(6);
    }

    // The texts of the rising coin labels the task rewards left.
    static std::vector<std::string> RewardLabels() {
        std::vector<std::string> texts;
        for (const UIInGameManager::UIElement& label : UIInGameManager::Instance->Elements()) {
            const auto* collect = label.goUI ? label.goUI->GetComponent<UIInGameCollect>() : nullptr;
            // Other parts of the game can put labels into the same list, so only those owned by
            // the goal dialogs' view are taken. The null check on goUI comes first because a label
            // may have no object to ask for its component.
            if (label.goOwner.Get() == GoalDialogsView::Instance->GetGameObject() && collect != nullptr) {
                texts.push_back(collect->m_text->GetText());
            }
        }
        return texts;
    }

    // Gives up after 600 frames and returns false, so callers must assert the result. Being on top
    // is asked for, since a dialog can be open with another above it.
    bool WaitForTop(const UIMenu* dialog) {
        return m_scenario.RunUntil([dialog] { return UIController::Instance->IsTopDialog(dialog); }, 600);
    }

    menutest::MenuScenario m_scenario;
};

// Draws one slot per row and compares its parts with the row. The dialog is never opened:
// UpdateDialog fills the slots directly, and Shown works on the parts' own flags.
TEST_F(GoalDialogsTest, EachSlotShowsItsTaskItsLockOrItsCountdown) {
    // What one slot should look like. A charging row is checked for Countdown and Price alone, so
    // its other expectations are placeholders that nothing compares.
    struct Look {
        const char* Title;
        bool Tutorial;
        std::vector<SlotData> Slots;
        // Takes up the delivery slots before the row is drawn, which leaves no room for another
        // reward truck and turns the truck picture grey.
        bool FullRewardSlots;
        // Counted from 0, while the heading counts from 1: slot 2 reads "Task 3".
        int Slot;
        bool Charging;
        std::string Type;
        std::optional<std::string> GoalTitle; // nullopt: hidden
        std::optional<std::string> Count;     // nullopt: the bar hidden
        // The filled share of the bar, progress over target: 10 of 40 gives 0.25.
        float Fill;
        std::optional<std::string> Coins; // nullopt: no reward, "" a truck
        bool TruckGreyed;
        bool New;
        std::string Countdown;
        std::string Price;
    };
    // The waits are fixed when this table is built, but the loop spends a frame on each row, so
    // they have shrunk a little when drawn. The countdown rounds up to whole seconds, so 3600.5
    // less a few frames still reads 01:00:01, and 43199 reads 11:59:59. The prices fit one gem for
    // each 600 seconds begun: 3600.5 gives 7 and 43199 gives 72.
    const std::vector<Look> cases = {
        {"tutorial task",
         true,
         {Holding(kBuildPowerPlant, 0, false), Waiting(0), Waiting(0)},
         false,
         0,
         false,
         "The Basics",
         "Build a power plant",
         "",
         0.0f,
         "x30",
         false,
         false,
         "",
         ""},
        {"slot locked in the tutorial",
         true,
         {Holding(kBuildPowerPlant, 0, false), Waiting(0), Waiting(0)},
         false,
         2,
         false,
         "Task 3",
         std::nullopt,
         std::nullopt,
         0.0f,
         std::nullopt,
         false,
         false,
         "",
         ""},
        {"waiting an hour and a second",
         false,
         {Waiting(3600.5), Waiting(60), Waiting(60)},
         false,
         0,
         true,
         "",
         std::nullopt,
         std::nullopt,
         0.0f,
         std::nullopt,
         false,
         false,
         "Next task: 01:00:01",
         "x7"},
        {"waiting nearly the whole window",
         false,
         {Waiting(60), Waiting(60), Waiting(kWindow - 1)},
         false,
         2,
         true,
         "",
         std::nullopt,
         std::nullopt,
         0.0f,
         std::nullopt,
         false,
         false,
         "Next task: 11:59:59",
         "x72"},
        {"new task half done",
         false,
         {Waiting(60), Holding(kPlaceTwoHouses, 1, true), Waiting(60)},
         false,
         1,
         false,
         "Task 2",
         "Place 2 houses",
         "1 / 2",
         0.5f,
         "x100",
         false,
         true,
         "",
         ""},
        {"truck reward with free slots",
         false,
         {Waiting(60), Waiting(60), Holding(kCollectPower, 10, false)},
         false,
         2,
         false,
         "Task 3",
         "Collect 40 power",
         "10 / 40",
         0.25f,
         "",
         false,
         false,
         "",
         ""},
        {"truck reward, every slot taken",
         false,
         {Waiting(60), Waiting(60), Holding(kCollectPower, 10, false)},
         true,
         2,
         false,
         "Task 3",
         "Collect 40 power",
         "10 / 40",
         0.25f,
         "",
         true,
         false,
         "",
         ""},
    };
    DialogGoalStatus& dialog = *DialogGoalStatus::Instance;
    for (const Look& c : cases) {
        SCOPED_TRACE(c.Title);
        // Trucks requested for an earlier row would otherwise still hold their slots and grey the
        // truck in this one.
        SpawnerRewardDeliveries::Instance->ClearAll();
        // The flag is part of the loop condition, so a row without it requests nothing.
        for (int slot = 0; c.FullRewardSlots && slot < SpawnerRewardDeliveries::kNumSlots; ++slot) {
            ASSERT_TRUE(SpawnerRewardDeliveries::Instance->Request(EntityType::DeliveryTruckReward1));
        }
        // Restoring and drawing in one callback leaves the manager no frame in between to start a
        // task in a slot whose wait is 0.
        m_scenario.RunFrameCalling([&] {
            Restore(c.Tutorial, c.Slots);
            dialog.UpdateDialog();
        });
        const DialogGoalStatus::Slot& slot = dialog.m_slots[static_cast<size_t>(c.Slot)];
        // These two are fatal because they settle which of the slot's two faces is up; the texts
        // read below would mean nothing on the wrong one.
        ASSERT_EQ(Shown(slot.ChargingRoot.Get()), c.Charging);
        ASSERT_EQ(Shown(slot.GoalRoot.Get()), !c.Charging);
        if (c.Charging) {
            EXPECT_EQ(slot.ChargingTitle->GetText(), c.Countdown);
            EXPECT_EQ(slot.SkipPriceText->GetText(), c.Price);
            continue;
        }
        EXPECT_EQ(slot.GoalType->GetText(), c.Type);
        // Expected hidden for the slot locked in the tutorial as well: of the parts checked here,
        // that slot shows its "Task 3" heading alone.
        EXPECT_FALSE(Shown(slot.GoalLocked.Get()));
        EXPECT_FALSE(Shown(slot.NotImplementedRoot.Get()));
        // An empty optional stands for a hidden part, so visibility is compared first and the text
        // only where there is one. An empty string is different: the part is shown with no text,
        // as with the count of the power plant task.
        EXPECT_EQ(Shown(slot.GoalTitle.Get()), c.GoalTitle.has_value());
        if (c.GoalTitle) {
            EXPECT_EQ(slot.GoalTitle->GetText(), *c.GoalTitle);
        }
        EXPECT_EQ(Shown(slot.GraphRoot.Get()), c.Count.has_value());
        if (c.Count) {
            EXPECT_EQ(slot.GraphText->GetText(), *c.Count);
            // A full bar is 170 wide, so 1 of 2 must come out at 85 and 10 of 40 at 42.5. Dividing
            // by 170 gives back the share to compare.
            const float width = slot.GraphFill->GetComponent<platform::RectTransform>()->SizeDelta().x;
            EXPECT_NEAR(width / 170.0f, c.Fill, 1e-4f);
        }
        EXPECT_EQ(Shown(slot.RewardsRoot.Get()), c.Coins.has_value());
        if (c.Coins) {
            // The empty string marks a truck reward. Coin and truck exclude each other, and the
            // grey picture is looked at only when the truck is the one shown.
            const bool truck = c.Coins->empty();
            EXPECT_EQ(Shown(slot.Reward.CoinIcon.Get()), !truck);
            EXPECT_EQ(Shown(slot.Reward.Truck.Get()), truck);
            if (truck) {
                EXPECT_EQ(Shown(slot.Reward.TruckDisabled.Get()), c.TruckGreyed);
            } else {
                EXPECT_EQ(slot.Reward.CoinText->GetText(), *c.Coins);
            }
        }
        EXPECT_EQ(Shown(slot.NewGoal.Get()), c.New);
    }
}

// Checks the refresh from both sides: 30 frames after the change the old text must still stand,
// and 40 frames later the new one must be there. A change of the refresh interval or of the frame
// length upsets these numbers.
TEST_F(GoalDialogsTest, TheOpenListRefreshesOnceASecondAndForgetsTheNewMarksWhenClosed) {
    m_scenario.RunFrameCalling([] {
        Restore(false, {Waiting(600), Holding(kPlaceTwoHouses, 0, true), Waiting(600)});
    });
    m_scenario.RunFrameCalling([] { Goals().OnButtonGoal(); });
    DialogGoalStatus& dialog = *DialogGoalStatus::Instance;
    ASSERT_TRUE(UIController::Instance->IsTopDialog(&dialog));
    const DialogGoalStatus::Slot& waiting = dialog.m_slots[0];
    const DialogGoalStatus::Slot& task = dialog.m_slots[1];
    EXPECT_EQ(waiting.ChargingTitle->GetText(), "Next task: 00:10:00");
    EXPECT_EQ(task.GraphText->GetText(), "0 / 2");
    EXPECT_TRUE(Shown(task.NewGoal.Get()));
    // Changes the goal behind the dialog's back, so the text can catch up only through the timed
    // refresh.
    m_scenario.RunFrameCalling([] { Goals().GetGoal(1)->AddCount(1); });
    m_scenario.RunFrames(30);
    EXPECT_EQ(task.GraphText->GetText(), "0 / 2") << "not redrawn within the second";
    m_scenario.RunFrames(40);
    EXPECT_EQ(task.GraphText->GetText(), "1 / 2");
    // The wait of 600 seconds has lost a little over one second by the time of the redraw, and
    // rounding up gives 599, or 00:09:59.
    EXPECT_EQ(waiting.ChargingTitle->GetText(), "Next task: 00:09:59");

    // The mark goes when the list is closed, not when it is opened: it was still shown above while
    // the list was up.
    m_scenario.RunFrameCalling(
        [] { UIController::Instance->CloseDialog(DialogGoalStatus::kMenuName, false); });
    EXPECT_FALSE(Goals().GetGoalSlot(1).IsNew());
}

// Covers the outcomes of the skip button: paid, refused with a message, and ignored because the
// slot has a task. At one gem for each 600 seconds begun, 1500 seconds cost 3, so 10 gems become 7
// and 2 gems are one short, while 599 seconds cost 1.
TEST_F(GoalDialogsTest, SkippingAWaitCostsItsGemsOrExplainsWhyNot) {
    const struct {
        const char* Title;
        std::vector<SlotData> Slots;
        int Slot;
        int Gems;
        int GemsAfter;
        bool Skipped;
        bool Message;
    } cases[] = {
        {"a 25 minute wait for 3 gems", {Waiting(1500), Waiting(60), Waiting(60)}, 0, 10, 7, true, false},
        {"exactly enough", {Waiting(60), Waiting(599), Waiting(60)}, 1, 1, 0, true, false},
        {"one gem short", {Waiting(60), Waiting(60), Waiting(1500)}, 2, 2, 2, false, true},
        {"a slot with a task",
         {Waiting(60), Holding(kPlaceTwoHouses, 0, false), Waiting(60)},
         1,
         10,
         10,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        // The box is shared, so the message of the row that is one gem short would still be in use
        // when the next row checks it.
        UIMessage::Hide();
        // The wait is read before and after the press inside one callback, because a skipped slot
        // gets its next task within the following frames and the zero wait would then be gone.
        m_scenario.RunFrameCalling([&] {
            Restore(false, c.Slots);
            Currency::Instance->SetGems(c.Gems, true);
            const double waitBefore = Goals().GetGoalSlot(c.Slot).GetSecsUntilNextGoal();
            DialogGoalStatus::Instance->OnButtonSkipWait(c.Slot);
            const double waitAfter = Goals().GetGoalSlot(c.Slot).GetSecsUntilNextGoal();
            // Skipped means the wait went from something to exactly zero; a slot that had no wait
            // to begin with does not count.
            EXPECT_EQ(waitAfter == 0.0 && waitBefore > 0.0, c.Skipped);
            // True for the last row alone, which holds a task in slot 1. The second row uses slot
            // 1 too, but it is skipped and still empty at this point.
            EXPECT_EQ(Goals().GetGoalSlot(c.Slot).IsGoalActive(), !c.Skipped && !c.Message && c.Slot == 1);
        });
        EXPECT_EQ(Currency::Instance->Gems(), c.GemsAfter);
        const UIMessage& box = *UIMessage::Instance;
        EXPECT_EQ(box.IsInUse(), c.Message);
        if (c.Message) {
            EXPECT_EQ(box.MessageText->GetText(), "Collect more gems to skip this wait time");
            EXPECT_EQ(box.TitleText->GetText(), "Oops");
        }
        if (c.Skipped) {
            // The skip itself only clears the wait; the manager needs these frames to put the next
            // task into the slot.
            m_scenario.RunFrames(2);
            EXPECT_TRUE(Goals().GetGoalSlot(c.Slot).IsGoalActive()) << "the next task starts at once";
        }
    }
}

// The goal needs no play to finish, only its description read, so the test shows that time alone
// does not end it and that the tap does.
TEST_F(GoalDialogsTest, TheLastTutorialTaskEndsOnlyWhenItsDescriptionIsRead) {
    m_scenario.RunFrameCalling([] {
        Restore(true, {Holding(kLastTutorialGoal, 0, false), Waiting(0), Waiting(0)});
    });
    const DialogGoalDescription& description = *DialogGoalDescription::Instance;
    // The test never asks for the description; it comes up by itself once the restored goal is
    // running.
    ASSERT_TRUE(WaitForTop(&description));
    EXPECT_EQ(description.m_title->GetText(), "Your tasks");
    EXPECT_TRUE(GoalScreensPort::Get().IsOnScreen(GoalScreen::GoalDescription));
    // A long stretch with the dialog left open, so a goal that ended on a timer would be caught.
    m_scenario.RunFrames(300);
    EXPECT_TRUE(Goals().IsTutorial()) << "the task waits for ever while its description is open";
    EXPECT_EQ(Goals().SlotState(0), GoalState::InProgress);

    TapTaskDialog();
    EXPECT_FALSE(description.IsInUse());
    EXPECT_FALSE(Goals().IsTutorial());
    EXPECT_TRUE(m_scenario.Log().Contains("GoalManager: tutorial complete"));
}

// A task that pays nothing shows no reward, rather than a coin with "x0".
TEST_F(GoalDialogsTest, ATaskWithoutARewardShowsNoRewardInItsDialogs) {
    m_scenario.RunFrameCalling([] {
        Restore(true, {Holding(kCollectFirstPower, 0, false), Waiting(0), Waiting(0)});
    });
    m_scenario.RunFrames(5);
    Goal* goal = Goals().GetGoal(0);
    // Fatal, because the goal is dereferenced in the next callback.
    ASSERT_NE(goal, nullptr);
    m_scenario.RunFrameCalling([goal] { DialogGoalDescription::Show(*goal); });
    const DialogGoalDescription& description = *DialogGoalDescription::Instance;
    ASSERT_TRUE(WaitForTop(&description));
    const GoalRewardView& reward = description.m_reward;
    EXPECT_FALSE(Shown(reward.CoinIcon.Get()));
    EXPECT_FALSE(Shown(reward.Truck.Get()));
    EXPECT_FALSE(Shown(reward.Heading.Get())) << "nor the heading over it";

    const DialogGoalStatus::Slot& slot = DialogGoalStatus::Instance->m_slots[0];
    slot.Reward.Show(goal->GetGoalData());
    EXPECT_FALSE(Shown(slot.Reward.CoinIcon.Get()));
    // Draws a paid goal into the view that has just shown an unpaid one, to prove that hiding the
    // coin is undone and does not stick.
    slot.Reward.Show(GoalDatabase::Instance->GetGoalData(kBuildPowerPlant));
    EXPECT_TRUE(Shown(slot.Reward.CoinIcon.Get()));
    EXPECT_EQ(slot.Reward.CoinText->GetText(), "x30");
}

// Counterpart to the tutorial, where the heading is "Your tasks": here slot 2 gives "Task 3". The
// goal pays with a truck, so the coin must stay hidden.
TEST_F(GoalDialogsTest, OutsideTheTutorialADescriptionIsHeadedWithItsSlot) {
    m_scenario.RunFrameCalling([] {
        Restore(false, {Waiting(60), Waiting(60), Holding(kCollectPower, 0, false)});
    });
    m_scenario.RunFrameCalling([] { Goals().OnButtonGoalSlot(2); });
    const DialogGoalDescription& description = *DialogGoalDescription::Instance;
    ASSERT_TRUE(UIController::Instance->IsTopDialog(&description));
    EXPECT_EQ(description.m_title->GetText(), "Task 3");
    EXPECT_EQ(description.m_body->GetText(), "Collect 40 power from your workplaces.");
    EXPECT_TRUE(Shown(description.m_reward.Truck.Get()));
    EXPECT_FALSE(Shown(description.m_reward.CoinIcon.Get()));
}

// Completes two tasks in one frame and follows the coins through both dialogs: unchanged while the
// first is open, 100 more after it closes, and 160 more after the second.
TEST_F(GoalDialogsTest, TasksDoneTogetherAreAnnouncedInTurnAndEachPaidOnceWhenItsDialogCloses) {
    m_scenario.RunFrameCalling([] {
        Restore(false, {Waiting(600), Holding(kPlaceTwoHouses, 0, false), Holding(kCollectTax, 0, false)});
    });
    // The goal objects are fetched below, so the test first waits until the manager reports the
    // restored task as running.
    ASSERT_TRUE(m_scenario.RunUntil([] { return Goals().SlotState(2) == GoalState::InProgress; }));
    const Goal* first = Goals().GetGoal(1);
    const Goal* second = Goals().GetGoal(2);
    const int coins = CoinsEarned();
    m_scenario.RunFrameCalling([] {
        Goals().ForceGoalComplete(1);
        Goals().ForceGoalComplete(2);
    });
    const DialogGoalComplete& complete = *DialogGoalComplete::Instance;
    ASSERT_TRUE(WaitForTop(&complete));
    EXPECT_TRUE(complete.IsGoal(*first));
    EXPECT_EQ(complete.m_goalTitle->GetText(), "Place 2 houses");
    EXPECT_EQ(complete.m_reward.CoinText->GetText(), "x100");
    m_scenario.RunFrames(120);
    EXPECT_EQ(CoinsEarned(), coins) << "nothing is paid while the dialog is open";

    TapTaskDialog();
    EXPECT_EQ(CoinsEarned(), coins + 100);
    // Comparing the whole list also shows that the first close left exactly one label, with none
    // for the second task yet.
    EXPECT_EQ(RewardLabels(), std::vector<std::string>{"<color=#C8AF46FF>100</color>"});
    // Both conditions are needed. The second task moves to the head of the queue as soon as the
    // first dialog closes, so IsGoal alone could be true before the dialog is open again.
    ASSERT_TRUE(m_scenario.RunUntil([&] { return complete.IsInUse() && complete.IsGoal(*second); }));
    EXPECT_EQ(complete.m_goalTitle->GetText(), "Collect 50 tax");
    EXPECT_EQ(complete.m_reward.CoinText->GetText(), "x60");
    EXPECT_EQ(CoinsEarned(), coins + 100) << "the second waits for its own dialog";

    TapTaskDialog();
    // Leaves time for a second payment or a third dialog to turn up, which the checks below would
    // notice.
    m_scenario.RunFrames(120);
    EXPECT_FALSE(complete.IsInUse());
    EXPECT_EQ(complete.QueueCount(), 0);
    EXPECT_EQ(CoinsEarned(), coins + 160);
    // The slots stay empty because Holding set both their start times to the moment of the
    // restore, leaving nearly twelve hours to wait.
    EXPECT_FALSE(Goals().GetGoalSlot(1).IsGoalActive());
    EXPECT_FALSE(Goals().GetGoalSlot(2).IsGoalActive());
}

// Works on the queue alone, by calling Show directly. Showing first, second and first again must
// leave two entries, since a task already queued is not added twice.
TEST_F(GoalDialogsTest, TheCompleteDialogQueuesEachTaskOnceAndEachCloseRemovesTheFirst) {
    m_scenario.RunFrameCalling([] {
        Restore(false, {Waiting(600), Holding(kPlaceTwoHouses, 0, false), Holding(kCollectTax, 0, false)});
    });
    Goal& first = *Goals().GetGoal(1);
    Goal& second = *Goals().GetGoal(2);
    const DialogGoalComplete& complete = *DialogGoalComplete::Instance;
    m_scenario.RunFrameCalling([&] {
        DialogGoalComplete::Show(first);
        DialogGoalComplete::Show(second);
        DialogGoalComplete::Show(first);
    });
    EXPECT_EQ(complete.QueueCount(), 2);
    EXPECT_TRUE(complete.IsGoal(first));
    EXPECT_FALSE(complete.IsGoal(second));
    EXPECT_EQ(complete.m_goalTitle->GetText(), "Place 2 houses");

    // Closing takes the head off the queue but does not open the next dialog in the same step: the
    // second task is at the head while the dialog is out of use.
    m_scenario.RunFrameCalling([] { DialogGoalComplete::Instance->CloseMenu(); });
    EXPECT_FALSE(complete.IsInUse());
    EXPECT_EQ(complete.QueueCount(), 1);
    EXPECT_TRUE(complete.IsGoal(second));
}

TEST_F(GoalDialogsTest, TheTaskButtonOpensTheListAndTellsTheAdvisor) {
    const platform::Component& button = *UIButtonGoal::Instance;
    ASSERT_TRUE(button.GetGameObject()->ActiveInHierarchy());
    // Checked before the tap, so that the flag found afterwards can only come from the tap.
    EXPECT_FALSE(HUDAssistant::Instance->TakeSnapshot().TasksTipShown);
    Tap(button);
    EXPECT_TRUE(UIController::Instance->IsTopDialog(DialogGoalStatus::Instance));
    EXPECT_TRUE(HUDAssistant::Instance->TakeSnapshot().TasksTipShown);
}

} // namespace
