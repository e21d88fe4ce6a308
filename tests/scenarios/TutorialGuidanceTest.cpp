#include "dialogs/DialogCarAsk.h"
#include "dialogs/DialogGoalDescription.h"
#include "hud/HUDHelpingHand.h"
#include "hud/UIInfo.h"
#include "progression/GoalData.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalManager.h"
#include "support/PlayerTaps.h"
#include "support/Scenario.h"
#include "support/TaskDialogTaps.h"
#include "support/TutorialPlayer.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace scenario;

bool DescriptionOnScreen() {
    return DialogGoalDescription::Instance != nullptr && DialogGoalDescription::Instance->IsOnScreen();
}

bool CarAskOnScreen() {
    return DialogCarAsk::Instance != nullptr && DialogCarAsk::Instance->IsOnScreen();
}

bool OffersCitizen(const Vehicle& car) {
    const auto* info = dynamic_cast<const UIInfo*>(car.InfoWidget());
    return info != nullptr && info->GetRequested().group == UIInfo::Group::Collect;
}

// The tutorial goals whose scripts point the hand at something.
std::set<std::string> GoalsThatPoint() {
    std::set<std::string> names;
    const GoalDatabase& goals = *GoalDatabase::Instance;
    for (int index = 0; index < goals.GetGoalCount(0, 0); ++index) {
        const GoalData* data = goals.GetGoalData({0, 0, index});
        for (const GoalAction& step : data->m_actions) {
            if (step.type == GoalActionType::HelpingHand && step.x != 0) {
                names.insert(data->GetGameObject()->GetName());
            }
        }
    }
    return names;
}

// A car at the gate before the first task is read offers nothing: its icon waits for the task to be under
// way with its description closed, and a tap meanwhile opens no acceptance.
TEST(TutorialGuidanceTest, TheFirstCarWaitsForTheFirstTaskToBeReadBeforeItOffersItsCitizen) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_NO_FATAL_FAILURE(EnterCityByTaps(scenario));
    GoalManager& goals = *GoalManager::Instance;
    ASSERT_TRUE(goals.IsTutorial());
    SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
    if (spawner.FrontOfQueue() == nullptr) {
        scenario.RunFrameCalling([&] { ASSERT_GE(spawner.Spawn(EntityType::Citizen0_1, true), 0); });
    }
    Vehicle* car = spawner.FrontOfQueue();
    ASSERT_NE(car, nullptr);

    std::set<GoalState> seenHidden;
    ASSERT_TRUE(scenario.RunUntil(
        [&] {
            if (goals.IsFirstTutorialGoalActive() &&
                (goals.SlotState(0) != GoalState::InProgress || DescriptionOnScreen())) {
                EXPECT_FALSE(OffersCitizen(*car)) << "state " << platform::EnumToString(goals.SlotState(0));
                seenHidden.insert(goals.SlotState(0));
                car->OnCollect();
                EXPECT_FALSE(CarAskOnScreen()) << "accepted before the first task was read";
            }
            return goals.SlotState(0) == GoalState::InProgress && DescriptionOnScreen();
        },
        60 * 30));
    EXPECT_TRUE(seenHidden.contains(GoalState::InProgress)) << "the description was looked at while open";
    scenario.RunFrames(10);
    EXPECT_FALSE(OffersCitizen(*car));

    ASSERT_TRUE(ReadTaskDialog(scenario));
    ASSERT_TRUE(goals.IsFirstTutorialGoalActive());
    EXPECT_TRUE(scenario.RunUntil([&] { return OffersCitizen(*car); }, 60)) << "read: the citizen is offered";
}

// Played through by taps, the hand shows at every task that points it at something, on a target of the
// task's mode, before the player acts on it; and never while the task is still being introduced.
TEST(TutorialGuidanceTest, TheTutorialPlayerSeesTheHandAtEveryTaskThatPointsIt) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_NO_FATAL_FAILURE(EnterCityByTaps(scenario));
    ASSERT_TRUE(GoalManager::Instance->IsTutorial());
    const std::set<std::string> pointing = GoalsThatPoint();
    ASSERT_GE(pointing.size(), 8u);

    const HUDHelpingHand& hand = *HUDHelpingHand::Instance;
    // Per task, the targets the hand was seen on, and the frames it was drawn.
    std::map<std::string, std::set<int>> targets;
    std::map<std::string, int> framesDrawn;
    int drawnBeforeUnderWay = 0;
    TutorialPlayer player(scenario);
    ASSERT_NO_FATAL_FAILURE(player.PlayToEnd([&](const std::string& goal, const GoalSlot& slot) {
        if (slot.m_state != GoalState::InProgress) {
            drawnBeforeUnderWay += hand.DrawnType() != HUDHelpingHand::Type::None ? 1 : 0;
            return;
        }
        if (hand.Mode == 0 || DescriptionOnScreen() || targets.contains(goal)) {
            return;
        }
        // A new player looks where the hand points before doing what the task asks.
        const bool shown = scenario.RunUntil(
            [&] {
                const bool drawn = hand.DrawnType() != HUDHelpingHand::Type::None;
                framesDrawn[goal] += drawn ? 1 : 0;
                return drawn;
            },
            90);
        if (shown) {
            targets[goal].insert(hand.TargetIdentity());
        }
    }));

    for (const std::string& goal : pointing) {
        EXPECT_TRUE(targets.contains(goal)) << goal << ": the hand never showed";
        EXPECT_GT(framesDrawn[goal], 0) << goal;
    }
    EXPECT_EQ(drawnBeforeUnderWay, 0) << "the hand waits for its task to be under way";
    EXPECT_EQ(targets["Tutorial 1 - first house"], (std::set<int>{600}));
    EXPECT_EQ(targets["Tutorial 9 - park"], (std::set<int>{1000}));
    EXPECT_EQ(targets["Tutorial 13 - lay a road"], (std::set<int>{11}));
    EXPECT_EQ(scenario.Log().Messages(platform::LogLevel::Error), std::vector<std::string>{});
}

} // namespace
