#include "buildings/Resource.h"
#include "dialogs/DialogRevealCards.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/HUDHelpingHand.h"
#include "hud/HUDManager.h"
#include "map/Map.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "support/Scenario.h"
#include "support/TutorialPlayer.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace scenario;

// What a goal's script sets up for the player: the HUD, the hand and the restrictions.
struct Screen {
    int HudMode = -1;
    int HandMode = -1;
    bool InfiniteRoads = false;
    SpawnerCitizenVehicles::SpawnMode Arrivals = SpawnerCitizenVehicles::SpawnMode::Normal;
    ::ShopType Shop = ::ShopType::Normal;

    friend bool operator==(const Screen&, const Screen&) = default;
};

std::ostream& operator<<(std::ostream& out, const Screen& screen) {
    return out << "HUD " << screen.HudMode << ", hand " << screen.HandMode << ", infinite roads "
               << screen.InfiniteRoads << ", arrivals " << platform::EnumToString(screen.Arrivals)
               << ", shop " << static_cast<int>(screen.Shop);
}

Screen ScreenNow() {
    return {HUDManager::Instance->HUDMode(), HUDHelpingHand::Instance->Mode,
            Resource::Instance->InfiniteRoads, SpawnerCitizenVehicles::Instance->m_spawnMode,
            Scenario::TheGame().GetShopType()};
}

// A lost focus and the back key both leave to the title screen; the city is entered again from there.
void LeaveAndReenter(Scenario& scenario, bool lostFocus) {
    CameraController& camera = *CameraController::Instance;
    const platform::Vector3 lookedAt = camera.GroundLookPos();
    const float distance = camera.LookDist();
    scenario.RunFrameCalling([lostFocus] { Scenario::TheGame().StartTitleScreen(lostFocus); });
    ASSERT_TRUE(scenario.RunUntil([&] { return scenario.IsSettled() && Game::State.IsTitleScreen(); }));
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // The city opens at its default view, far out; the player's hands know where they were, and the
    // tutorial player's drags are measured for that view.
    camera.LookAt(lookedAt, true, distance, 0.5f);
    scenario.RunFrames(60);
}

void ExpectNoErrors(const Scenario& scenario) {
    EXPECT_EQ(scenario.Log().Messages(platform::LogLevel::Error), std::vector<std::string>{});
}

// Plays by the tutorial player's moves until the condition holds at a look; false when it never does.
bool PlayUntil(Scenario& scenario, TutorialPlayer& player,
               const std::function<bool(const std::string& goal, const GoalSlot& slot)>& condition,
               int maxFrames = 60 * 60 * 20) {
    const GoalSlot& slot = GoalManager::Instance->GetGoalSlot(0);
    for (int frames = 0; frames < maxFrames; frames += 10) {
        const std::string goal = slot.IsGoalActive() ? GoalNameOf(slot) : std::string();
        if (condition(goal, slot)) {
            return true;
        }
        if (!player.Act(goal, slot.m_state == GoalState::InProgress)) {
            return false;
        }
        scenario.RunFrames(10);
    }
    return false;
}

bool UnderWay(const GoalSlot& slot) {
    return slot.m_state == GoalState::InProgress;
}

constexpr int kCoinsToSpare = 300;

// The HUD mode each tutorial goal plays in, in order.
const std::vector<std::pair<std::string, int>> kTutorialHud = {
    {"Tutorial 1 - first house", 2},
    {"Tutorial 2 - first citizen", 2},
    {"Tutorial 3 - look around", 2},
    {"Tutorial 4 - power plant", 3},
    {"Tutorial 5 - collect power", 3},
    {"Tutorial 6 - supercharge", 3},
    {"Tutorial 7 - first delivery", 5},
    {"Tutorial 8 - farm", 6},
    {"Tutorial 9 - park", 6},
    {"Tutorial 10 - citizens arrive", 6},
    {"Tutorial 11 - collect food", 6},
    {"Tutorial 12 - gravel pit", 9},
    {"Tutorial 13 - lay a road", 9},
    {"Tutorial 14 - collect tax", 9},
    {"Tutorial 15 - move a building", 9},
    {"Tutorial 16 - the tasks", 99},
};

// Each tutorial goal is left once while under way (the last one while its description shows, the others
// after the player's first move), by a lost focus and by the back key in turn; each comes back with the
// screen its script set up when it started, and the tutorial still ends at level 1.
TEST(TutorialResumeTest, EachTutorialGoalLeftWhileUnderWayComesBackWithItsScreenAndFinishes) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_NO_FATAL_FAILURE(EnterCityByTaps(scenario));
    // The tutorial player taps no tax bubble before Tutorial 14 and spends close to its coins; a leave can
    // cost it a bubble it would have caught by chance, so it starts with some to spare for the gravel pit.
    Currency::Instance->AddCoins(kCoinsToSpare);

    struct Visit {
        int Looks = 0;
        bool Left = false;
        std::string StepLeft;
        int HudLeft = -1;
        std::optional<Screen> AtStart;
        std::optional<Screen> AfterReturn;
    };
    std::map<std::string, Visit> visits;
    int leaves = 0;
    TutorialPlayer player(scenario);
    ASSERT_NO_FATAL_FAILURE(player.PlayToEnd([&](const std::string& goal, const GoalSlot& slot) {
        if (!UnderWay(slot)) {
            return;
        }
        Visit& visit = visits[goal];
        if (visit.Left) {
            if (!visit.AfterReturn) {
                visit.AfterReturn = ScreenNow();
            }
            return;
        }
        if (!visit.AtStart) {
            visit.AtStart = ScreenNow();
        }
        const bool last = GoalManager::Instance->GetGoalSlot(0).IsFinalTutorialGoal();
        if (++visit.Looks < (last ? 1 : 2)) {
            return;
        }
        visit.Left = true;
        visit.StepLeft = StepOf(slot);
        visit.HudLeft = HUDManager::Instance->HUDMode();
        ASSERT_NO_FATAL_FAILURE(LeaveAndReenter(scenario, leaves++ % 2 == 0));
    }));
    EXPECT_EQ(Scenario::TheGame().GameLvl(), 1);

    for (const auto& [goal, hud] : kTutorialHud) {
        SCOPED_TRACE(goal);
        const Visit& visit = visits[goal];
        ASSERT_TRUE(visit.Left);
        EXPECT_EQ(visit.HudLeft, hud);
        if (goal == "Tutorial 16 - the tasks") {
            // Its description ends the tutorial as it is read, so it is never under way again.
            continue;
        }
        ASSERT_TRUE(visit.AtStart && visit.AfterReturn);
        EXPECT_EQ(*visit.AfterReturn, *visit.AtStart);
        std::cout << "left during " << goal << " at " << visit.StepLeft << ": " << *visit.AtStart << " -> "
                  << *visit.AfterReturn << "\n";
    }
    ExpectNoErrors(scenario);
}

// The leave deals the rest of the tutorial delivery, credits its cards and sends the truck away: the goal
// that waited for it is done, and the next one starts after the city is entered again.
TEST(TutorialResumeTest, LeavingMidRevealOfTheTutorialDeliveryFinishesItsGoal) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_NO_FATAL_FAILURE(EnterCityByTaps(scenario));
    TutorialPlayer player(scenario);
    int revealLooks = 0;
    ASSERT_TRUE(PlayUntil(scenario, player, [&](const std::string& goal, const GoalSlot&) {
        const DialogRevealCards* reveal = DialogRevealCards::Instance;
        // One card dealt, the rest still in the truck.
        return goal == "Tutorial 7 - first delivery" && reveal != nullptr && reveal->IsOnScreen() &&
               ++revealLooks == 2;
    }));
    const int farmCards = UIShop::Instance->GetCardCount(EntityType::WorkplaceFood1);
    ASSERT_NO_FATAL_FAILURE(LeaveAndReenter(scenario, true));
    EXPECT_EQ(scenario.CountMessagesStartingWith("the session ends mid-reveal"), 1);
    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::WorkplaceFood1), farmCards + 2);

    const GoalSlot& slot = GoalManager::Instance->GetGoalSlot(0);
    ASSERT_TRUE(PlayUntil(scenario, player, [](const std::string& goal, const GoalSlot& s) {
        return goal == "Tutorial 8 - farm" && UnderWay(s);
    }));
    EXPECT_EQ(scenario.CountMessagesStartingWith("StartGoal: slot 0, level 0, bucket 0, index 6 "), 1)
        << "the delivery goal does not start again";
    EXPECT_EQ(scenario.CountMessagesStartingWith("GoalManager.Restore(): Tutorial 7"), 0)
        << "no truck is needed";
    EXPECT_EQ(HUDManager::Instance->HUDMode(), 6);
    EXPECT_TRUE(SpawnerRewardDeliveries::Instance->IsAssignedToAnySlot(EntityType::DeliveryTruckTutorial1))
        << "the goal was paid";
    EXPECT_EQ(GoalNameOf(slot), "Tutorial 8 - farm");
    ExpectNoErrors(scenario);
}

// A city saved while its delivery goal had no truck left (as older saves hold it) is offered the truck again.
TEST(TutorialResumeTest, ADeliveryGoalRestoredWithoutItsTruckIsSentTheTruckAgain) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_NO_FATAL_FAILURE(EnterCityByTaps(scenario));
    TutorialPlayer player(scenario);
    ASSERT_TRUE(PlayUntil(scenario, player, [](const std::string& goal, const GoalSlot& slot) {
        return goal == "Tutorial 7 - first delivery" && UnderWay(slot);
    }));
    SpawnerRewardDeliveries::Instance->ClearAll();
    ASSERT_NO_FATAL_FAILURE(LeaveAndReenter(scenario, false));
    EXPECT_EQ(scenario.CountMessagesStartingWith(
                  "GoalManager.Restore(): Tutorial 7 - first delivery waits for a delivery and no truck is "
                  "left; DeliveryTruckTutorial2 comes again"),
              1);
    ASSERT_TRUE(PlayUntil(scenario, player, [](const std::string& goal, const GoalSlot& slot) {
        return goal == "Tutorial 8 - farm" && UnderWay(slot);
    }));
    ExpectNoErrors(scenario);
}

} // namespace
