/*
 * Checks how a running goal turns game events into progress. A GoalScene takes scripts of steps
 * and starts one of them in a slot; the test then raises events on the Goal itself or through the
 * manager, which passes them to its goals. An event either marks the running step done or adds to
 * a count, and the script acts on that in a later frame. Tests that look at completion therefore
 * run frames first, while the others read the goal straight after the event. The window tests set
 * the engine's scaled clock by hand.
 */
#include "GoalTestScene.h"
#include "buildings/Building.h"
#include "buildings/BuildingData.h"

#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using goal_test::GoalScene;
using T = GoalActionType;

// The meaning of x, y and z depends on the step: a target count, a number of seconds, a percentage
// or an item type. Operands that a step does not use stay at zero or None.
GoalAction Step(T type, int x = 0, int y = 0, EntityType z = EntityType::None) {
    return GoalAction{type, x, y, z};
}

// A bare building of the type with the commute role and rarity the goals look at.
Building* MakeBuilding(EntityType type, WRPType role = WRPType::None,
                       EntityRarity rarity = EntityRarity::Rarity0) {
    platform::GameObject* object = platform::GameObject::Create(platform::EnumToString(type));
    auto* data = object->AddComponent<BuildingData>();
    // The type is written to the data here and to the building below, so both agree whichever of
    // them a goal reads.
    data->m_entityType = type;
    data->m_WRPType = role;
    data->m_entityRarity = rarity;
    auto* building = object->AddComponent<Building>();
    building->m_entityType = type;
    building->m_buildingData = data;
    return building;
}

// One row of the event table: a script made of the single step Running receives one Event, and the
// goal is then compared with Done and Added.
struct EventCase {
    const char* Name;
    GoalAction Running;
    // Takes the goal as a parameter because the row is written before the loop has started any
    // goal.
    std::function<void(Goal&)> Event;
    bool Done;
    // The goal starts from a count of zero, so the amount added is also the expected total.
    int Added;
};

TEST(GoalProgressTest, EachEventMarksOrCountsOnlyTheRunningStepThatWaitsForIt) {
    // Builds a new house at each call. The rows call it from inside their event, so the building
    // is created after that row's scene exists and is not shared between rows.
    const auto house = [] {
        return MakeBuilding(EntityType::House1, WRPType::Rest);
    };
    // Many matching events sit beside a near miss that must leave the goal untouched, such as
    // house tax and workplace tax for the same house wait. Counted steps have targets above the
    // amount raised, so the count moves while the step stays open: a house tax of 5 against 100
    // gives a count of 5 and no done flag. The fill steps compare a percentage instead: 49.99
    // misses 50, 50.5 meets it, and neither changes the count.
    const EventCase cases[] = {
        {"camera pan", Step(T::WaitForCameraMovement), [](Goal& g) { g.OnMoveCamera(); }, true, 0},
        {"house upgrade, house wait", Step(T::WaitForBuildingUpgrade_House),
         [](Goal& g) { g.OnUpgradeBuilding(WRPType::Rest); }, true, 0},
        {"workplace upgrade, house wait", Step(T::WaitForBuildingUpgrade_House),
         [](Goal& g) { g.OnUpgradeBuilding(WRPType::Work); }, false, 0},
        {"any upgrade", Step(T::WaitForBuildingUpgrade_Any),
         [](Goal& g) { g.OnUpgradeBuilding(WRPType::Play); }, true, 0},
        {"workplace power back", Step(T::WaitForPowerRestore_Workplace),
         [](Goal& g) { g.OnRestorePower(WRPType::Work); }, true, 0},
        {"recreation built", Step(T::WaitForBuildingCreate_Recreation),
         [](Goal& g) { g.OnCreateBuilding(MakeBuilding(EntityType::Recreation2, WRPType::Play)); }, true, 0},
        {"house built, recreation wait", Step(T::WaitForBuildingCreate_Recreation),
         [&](Goal& g) { g.OnCreateBuilding(house()); }, false, 0},
        {"mayor statue", Step(T::WaitForBuildingCreate_MayorStatue),
         [](Goal& g) { g.OnCreateBuilding(MakeBuilding(EntityType::Decoration3)); }, true, 0},
        {"the item z built", Step(T::BuildXInstancesOfItemZ, 3, 0, EntityType::House1),
         [&](Goal& g) { g.OnCreateBuilding(house()); }, false, 1},
        {"another item built", Step(T::BuildXInstancesOfItemZ, 3, 0, EntityType::House2),
         [&](Goal& g) { g.OnCreateBuilding(house()); }, false, 0},
        {"rare built", Step(T::BuildXRarity2Items, 3),
         [](Goal& g) {
             // Rarity2 is what the step counts; the house in the next row keeps the default
             // Rarity0 and adds nothing.
             g.OnCreateBuilding(MakeBuilding(EntityType::House3, WRPType::Rest, EntityRarity::Rarity2));
         },
         false, 1},
        {"common built, rare wait", Step(T::BuildXRarity2Items, 3),
         [&](Goal& g) { g.OnCreateBuilding(house()); }, false, 0},
        {"food supercharge", Step(T::WaitForSupercharge_WorkplaceFood),
         [](Goal& g) { g.OnSuperchargeStarted(MakeBuilding(EntityType::WorkplaceFood1, WRPType::Work)); },
         true, 0},
        {"power supercharge, food wait", Step(T::WaitForSupercharge_WorkplaceFood),
         [](Goal& g) { g.OnSuperchargeStarted(MakeBuilding(EntityType::WorkplacePower1, WRPType::Work)); },
         false, 0},
        {"supercharge finished", Step(T::SuperchargeXWorkplaces, 3),
         [](Goal& g) { g.OnSuperchargeFinished(MakeBuilding(EntityType::WorkplaceRoad1, WRPType::Work)); },
         false, 1},
        {"automatic truck opened", Step(T::OpenXFreebieDeliveryTrucks, 3),
         [](Goal& g) { g.OnCollectDelivery(EntityType::DeliveryTruckAuto); }, false, 1},
        {"reward truck opened, freebie wait", Step(T::OpenXFreebieDeliveryTrucks, 3),
         [](Goal& g) { g.OnCollectDelivery(EntityType::DeliveryTruckReward1); }, false, 0},
        {"automatic truck, collect wait", Step(T::WaitForDeliveryCollect_Auto),
         [](Goal& g) { g.OnCollectDelivery(EntityType::DeliveryTruckAuto); }, true, 0},
        {"tutorial delivery outside the tutorial", Step(T::WaitForTutorialDelivery),
         [](Goal& g) { g.OnCollectDelivery(EntityType::DeliveryTruckTutorial1); }, false, 0},
        {"workplace tax, house wait", Step(T::WaitForTaxCollect_House, 100),
         [](Goal& g) { g.OnCollectTax(WRPType::Work, 5); }, false, 0},
        {"house tax, house wait", Step(T::WaitForTaxCollect_House, 100),
         [](Goal& g) { g.OnCollectTax(WRPType::Rest, 5); }, false, 5},
        {"recreation tax", Step(T::CollectXRecreationTax, 100),
         [](Goal& g) { g.OnCollectTax(WRPType::Play, 7); }, false, 7},
        {"any tax", Step(T::CollectXTax, 100), [](Goal& g) { g.OnCollectTax(WRPType::Work, 4); }, false, 4},
        {"food collected", Step(T::WaitForResourceCollect_Food, 100),
         [](Goal& g) { g.OnCollectResources(ResourceType::Food, 4); }, false, 4},
        {"power collected, food wait", Step(T::WaitForResourceCollect_Food, 100),
         [](Goal& g) { g.OnCollectResources(ResourceType::Power, 4); }, false, 0},
        {"roads collected", Step(T::CollectXRoadResources, 100),
         [](Goal& g) { g.OnCollectResources(ResourceType::Roads, 3); }, false, 3},
        {"food filled to just below", Step(T::FillFoodResourcesToXPercent, 50),
         [](Goal& g) { g.OnResourcesAdded(ResourceType::Food, 49.99f); }, false, 0},
        {"food filled to the percent", Step(T::FillFoodResourcesToXPercent, 50),
         [](Goal& g) { g.OnResourcesAdded(ResourceType::Food, 50.5f); }, true, 0},
        {"power filled, food wait", Step(T::FillFoodResourcesToXPercent, 50),
         [](Goal& g) { g.OnResourcesAdded(ResourceType::Power, 100.0f); }, false, 0},
        {"gems spent", Step(T::WaitForCurrencySpend_Gems, 100), [](Goal& g) { g.OnSpendGems(3); }, false, 3},
        {"coins spent, gems wait", Step(T::WaitForCurrencySpend_Gems, 100),
         [](Goal& g) { g.OnSpendCoins(3); }, false, 0},
        {"roads demand up", Step(T::IncreaseRoadsDemand), [](Goal& g) { g.OnIncreaseRoadsDemand(); }, true,
         0},
        {"power demand up, roads wait", Step(T::IncreaseRoadsDemand),
         [](Goal& g) { g.OnIncreasePowerDemand(); }, false, 0},
        {"saucer defeated", Step(T::DefeatUFO), [](Goal& g) { g.OnDefeatUFO(); }, true, 0},
        {"yacht club card", Step(T::TapExpansionCardYachtClub),
         [](Goal& g) { g.OnTappedExpansionCardYachtClub(); }, true, 0},
        {"petting zoo card, yacht club wait", Step(T::TapExpansionCardYachtClub),
         [](Goal& g) { g.OnTappedExpansionCardPettingZoo(); }, false, 0},
        {"goal dialog dismissed", Step(T::WaitForGoalDialogDismiss), [](Goal& g) { g.OnDismissGoalDialog(); },
         true, 0},
        {"fire out", Step(T::WaitForRoadPlacement), [](Goal& g) { g.OnExtinguishFire(); }, false, 0},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new scene for each row keeps the done flag and count of one row from leaking into the
        // next.
        GoalScene scene;
        scene.SetScripts({{c.Running}});
        Goal& goal = scene.Start();
        c.Event(goal);
        // No frame runs between the event and this check, so the flag is read before the script
        // can act on it and move on.
        EXPECT_EQ(goal.ActionDone(), c.Done);
        EXPECT_EQ(goal.ProgressCount(), c.Added);
    }
}

// "Look around" plays a camera move and a pause before it waits for the player's drag: a player who drags
// as soon as the description is read must not have to drag again.
TEST(GoalProgressTest, ADragWhileTheGoalsEarlierStepsPlayCountsForItsWaitForADragOnce) {
    struct Case {
        const char* Name;
        std::vector<GoalAction> Script;
        // Whether the whole script has ended after a single drag that was raised while its first
        // step was still running.
        bool Complete;
    };
    // In the first row the early drag is remembered and ends the wait as soon as the pause is
    // over. In the second the road wait never ends, so the script does not reach the camera wait.
    // In the third the drag is used up by the first camera wait and the second one stays open.
    const Case cases[] = {
        {"a pause, then the wait", {Step(T::WaitForSeconds, 1), Step(T::WaitForCameraMovement)}, true},
        {"a road wait first", {Step(T::WaitForRoadPlacement), Step(T::WaitForCameraMovement)}, false},
        {"two waits for a drag",
         {Step(T::WaitForSeconds, 1), Step(T::WaitForCameraMovement), Step(T::WaitForCameraMovement)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GoalScene scene;
        scene.SetScripts({c.Script});
        Goal& goal = scene.Start();
        // Two frames of 1/60 s are well inside the one-second pause, so the drag arrives before
        // the wait for it begins.
        scene.Frames(2);
        goal.OnMoveCamera();
        // Two seconds of frames outlast the pause, so a goal that is still open here is held by a
        // wait and not by the timer.
        scene.Frames(120);
        EXPECT_EQ(goal.IsComplete(), c.Complete);
    }
}

// Each row starts at 8 of 10. Adding 5 would give 13 but stops at 10, and with the target reached
// no alert is raised; adding 1 gives 9 and alerts. Zero and negative amounts change neither count
// and raise nothing.
TEST(GoalProgressTest, AddCountStopsAtTheTargetAndAlertsOnlyBelowIt) {
    struct Case {
        const char* Name;
        int Amount;
        int Count;
        // The count as it stood before the last accepted addition, so it remains 8 after the count
        // has moved to 9 or 10.
        int Before;
        bool Alert;
    };
    const Case cases[] = {
        {"nothing", 0, 8, 8, false},
        {"negative", -3, 8, 8, false},
        {"past the target", 5, 10, 8, false},
        {"one more", 1, 9, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GoalScene scene;
        scene.SetScripts({{Step(T::WaitForTaxCollect_Any, 10)}});
        // The arguments are the script's index, the slot and the restored count. Slot 2 is the
        // number expected in the alert queue below.
        Goal& goal = scene.Start(0, 2, 8);
        goal.AddCount(c.Amount);
        EXPECT_EQ(goal.ProgressCount(), c.Count);
        EXPECT_EQ(goal.ProgressCountBefore(), c.Before);
        EXPECT_EQ(scene.Manager().AlertQueue(), c.Alert ? std::vector<int>{2} : std::vector<int>{});
    }
}

// The second AddCount finds slot 1 already queued and adds no entry. The queue keeps the order in
// which alerts were raised, so slot 0 comes after slot 1.
TEST(GoalProgressTest, AnAlertIsQueuedOncePerSlot) {
    GoalScene scene;
    scene.SetScripts({{Step(T::CollectXTax, 10)}});
    Goal& goal = scene.Start(0, 1);
    goal.AddCount(1);
    goal.AddCount(1);
    scene.Manager().TriggerAlert(0);
    EXPECT_EQ(scene.Manager().AlertQueue(), (std::vector<int>{1, 0}));
}

TEST(GoalProgressTest, ATimedStepCountsInsideItsWindowAndRestartsWithTheCollectionAfterIt) {
    struct Collection {
        double At;
        int Amount;
        int Count;
        // The start time the goal should report after this collection; it moves only when a new
        // window opens.
        float WindowStart;
    };
    // Window of 30 s opened at 100: 130 still counts, 130.5 opens a new window that counts it alone.
    const Collection collections[] = {{100.0, 10, 10, 100.0f}, {130.0, 5, 15, 100.0f}, {130.5, 7, 7, 130.5f}};
    GoalScene scene;
    scene.SetScripts({{Step(T::CollectXTaxWithinYSecs, 100, 30)}});
    // The restored 40 belongs to no open window, so the first collection replaces it: the count
    // becomes 10, not 50.
    Goal& goal = scene.Start(0, 0, 40);
    EXPECT_EQ(goal.StartTime(), 0.0f) << "no window runs until the first collection";
    for (const Collection& c : collections) {
        SCOPED_TRACE(c.At);
        // The clock is set before the event because the goal compares the time of the collection
        // with the start of its window. At 130 exactly 30 s have passed, which is still inside; at
        // 130.5 the limit is exceeded.
        scene.Engine().TimeState().ScaledTime = c.At;
        goal.OnCollectTax(WRPType::Rest, c.Amount);
        EXPECT_EQ(goal.ProgressCount(), c.Count);
        EXPECT_EQ(goal.StartTime(), c.WindowStart);
    }
    EXPECT_TRUE(goal.IsTimedTask());
    EXPECT_EQ(goal.GetTotalTime(), 30);
    // The clock still stands at 130.5, the moment the last window opened, so the full 30 s remain.
    EXPECT_FLOAT_EQ(goal.GetTimeRemaining(), 30.0f);
}

// Unlike a collection, CheckValues adds nothing: when the window has run out it sets the count to
// zero and starts the new window at the current time. A step without a time limit keeps its
// restored 12.
TEST(GoalProgressTest, CheckValuesOpensAFreshWindowOnlyForATimedStepWhoseWindowRanOut) {
    GoalScene scene;
    scene.SetScripts({{Step(T::CollectXPowerResourcesWithinYSecs, 50, 20)}, {Step(T::CollectXTax, 50)}});
    Goal& timed = scene.Start(0, 0, 12);
    Goal& plain = scene.Start(1, 1, 12);
    // Only 10 of the 20 seconds have passed since time zero, yet the timed count is cleared. A
    // start time of zero therefore means that no window is open, not that one opened at zero.
    scene.Engine().TimeState().ScaledTime = 10.0;
    timed.CheckValues();
    plain.CheckValues();
    EXPECT_EQ(timed.ProgressCount(), 0) << "a restored timed count starts again";
    EXPECT_EQ(timed.StartTime(), 10.0f);
    EXPECT_EQ(plain.ProgressCount(), 12);

    timed.OnCollectResources(ResourceType::Power, 6);
    // The window opened at 10 and lasts 20 s, so 25 is inside it and 31 is past its end at 30.
    scene.Engine().TimeState().ScaledTime = 25.0;
    timed.CheckValues();
    EXPECT_EQ(timed.ProgressCount(), 6) << "the window still runs";
    scene.Engine().TimeState().ScaledTime = 31.0;
    timed.CheckValues();
    EXPECT_EQ(timed.ProgressCount(), 0);
    EXPECT_EQ(timed.StartTime(), 31.0f);
}

// The target is x + y = 2, with one power and one food workplace as the shares. The second power
// supercharge is dropped because its share is full, and the road workplace belongs to neither
// kind. Without the separate shares, two power plants would finish the goal with no food workplace
// at all.
TEST(GoalProgressTest, ATwoKindSuperchargeCountsEachKindOnlyUpToItsShare) {
    GoalScene scene;
    scene.SetScripts({{Step(T::SuperchargeXPowerAndYFoodWorkplaces, 1, 1)}});
    Goal& goal = scene.Start();
    Building* power = MakeBuilding(EntityType::WorkplacePower1, WRPType::Work);
    Building* food = MakeBuilding(EntityType::WorkplaceFood2, WRPType::Work);
    Building* roads = MakeBuilding(EntityType::WorkplaceRoad1, WRPType::Work);
    goal.OnSuperchargeFinished(power);
    goal.OnSuperchargeFinished(power);
    goal.OnSuperchargeFinished(roads);
    EXPECT_EQ(goal.ProgressCount(), 1);
    EXPECT_EQ(goal.ProgressCountX(), 1);
    goal.OnSuperchargeFinished(food);
    EXPECT_EQ(goal.ProgressCount(), 2);
    EXPECT_EQ(goal.ProgressCountY(), 1);
    // The counts are full already; the script needs a frame to notice it and complete the goal.
    scene.Frames(1);
    EXPECT_TRUE(goal.IsComplete());
}

// The return value tells the caller whether a goal was waiting for the tapped item. A tap on
// another item returns false and leaves the step open.
TEST(GoalProgressTest, AShopTapFinishesOnlyTheStepWaitingForThatItem) {
    GoalScene scene;
    scene.SetScripts({{Step(T::TapItemZInsideShop, 0, 0, EntityType::House2)}});
    scene.Start();
    EXPECT_FALSE(scene.Manager().OnTappedItemInShop(EntityType::House1));
    EXPECT_FALSE(scene.Manager().GetGoal(0)->ActionDone());
    EXPECT_TRUE(scene.Manager().OnTappedItemInShop(EntityType::House2));
    EXPECT_TRUE(scene.Manager().GetGoal(0)->ActionDone());
}

TEST(GoalProgressTest, RelaysReachEveryRunningGoalAndTheTutorialDeliveryOnlyInTheTutorial) {
    GoalScene scene;
    scene.SetScripts(
        {{Step(T::WaitForTutorialDelivery)}, {Step(T::CollectXTax, 50)}, {Step(T::CollectXTax, 50)}});
    // Puts the manager into the tutorial before any goal starts. The delivery check below depends
    // on that, so the assertion after it ends the test if the mode is not set.
    scene.Manager().ResetForNewGame();
    ASSERT_TRUE(scene.Manager().IsTutorial());
    Goal& tutorial = scene.Start(0, 0);
    Goal& first = scene.Start(1, 1);
    Goal& second = scene.Start(2, 2);
    // A reward truck satisfies the tutorial wait here, while in the event table even a tutorial
    // truck does not, because no tutorial is running there.
    scene.Manager().OnCollectDelivery(EntityType::DeliveryTruckReward2);
    scene.Manager().OnCollectTax(WRPType::Rest, 9);
    EXPECT_TRUE(tutorial.ActionDone()) << "any truck while the tutorial runs";
    EXPECT_EQ(first.ProgressCount(), 9);
    EXPECT_EQ(second.ProgressCount(), 9);
}

// The target is 2 + 2 = 4, so a saved -5 becomes 0, and both 9 and the largest int become 4.
TEST(GoalProgressTest, SavedCountsThatCannotBeAreKeptBetweenZeroAndTheTarget) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* Name;
        int Saved;
        int Count;
    };
    const Case cases[] = {{"negative", -5, 0}, {"beyond the target", 9, 4}, {"the largest int", kMax, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GoalScene scene;
        // The counted step comes second, so the restored count waits unchecked until it runs.
        scene.SetScripts(
            {{Step(T::WaitForCameraMovement), Step(T::SuperchargeXFoodAndYRoadWorkplaces, 2, 2)}});
        // The same saved value is given for the total and for both shares, so each of the three
        // has to be limited.
        Goal& goal = scene.Start(0, 0, c.Saved, c.Saved, c.Saved);
        EXPECT_EQ(goal.ProgressCount(), c.Count);
        EXPECT_LE(goal.ProgressCountX(), 4);
        EXPECT_GE(goal.ProgressCountY(), 0);
        goal.OnMoveCamera();
        // Gives the script time to leave the camera wait and then check the counted step. A count
        // of 4 passes it at once, while a count of 0 holds the goal open.
        scene.Frames(2);
        EXPECT_EQ(goal.IsComplete(), c.Count >= 4);
    }
}

// From two below the largest int, adding 5 would overflow, which is undefined for a signed int in
// C++. The sum has to be limited without first being computed in an int.
TEST(GoalProgressTest, ACountNearTheLargestIntStopsThereInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    GoalScene scene;
    scene.SetScripts({{Step(T::CollectXTax, kMax)}});
    Goal& goal = scene.Start(0, 0, kMax - 2);
    goal.OnCollectTax(WRPType::Work, 5);
    EXPECT_EQ(goal.ProgressCount(), kMax);
    goal.AddCount(kMax);
    EXPECT_EQ(goal.ProgressCount(), kMax);
}

// A WaitForPowerBuildingStatus step in slot 0 is enough to allow the supercharge.
TEST(GoalProgressTest, TheTutorialSuperchargeIsAllowedWhileSlotZeroWaitsForOne) {
    GoalScene scene;
    scene.SetScripts({{Step(T::WaitForPowerBuildingStatus)}, {Step(T::WaitForSupercharge_WorkplaceAny)}});
    EXPECT_FALSE(scene.Manager().IsTutorialSuperchargeAllowed()) << "no goal";
    scene.Start(0, 0);
    EXPECT_TRUE(scene.Manager().IsTutorialSuperchargeAllowed());
    scene.Start(1, 1);
    // Leaves only the goal in slot 1, which does wait for a supercharge, to show that its slot
    // rules it out.
    scene.Manager().StopGoal(0);
    EXPECT_FALSE(scene.Manager().IsTutorialSuperchargeAllowed()) << "only slot 0 counts";
}

} // namespace
