#include "support/TutorialPlayer.h"

#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameState.h"
#include "game/UITitleScreen.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "map/Map.h"
#include "map/RoadPlacement.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Selectable.h"
#include "progression/Currency.h"
#include "progression/Goal.h"
#include "progression/GoalData.h"
#include "progression/GoalDatabase.h"
#include "progression/GoalManager.h"
#include "services/CloudTime.h"
#include "support/PlayerTaps.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace scenario {

namespace {

// Frames between two looks at the city, and how long one tutorial step may take before it counts as stuck.
constexpr int kPollFrames = 10;
constexpr int kMaxFramesPerGoal = 60 * 60 * 4;

// Along the starting road's row. Each building lays a ring of road around itself, so neighbours keep a tile
// between them.
constexpr Vector2i kHouseTiles[] = {{64, 81}, {62, 81}, {60, 81}};
// The workplaces and the park stand two tiles wide along the row.
constexpr Vector2i kPowerTile{66, 81};
constexpr Vector2i kFarmTile{69, 81};
constexpr Vector2i kGravelTile{72, 81};
constexpr Vector2i kParkTile{75, 81};
constexpr Vector2i kGravelMovedTile{78, 81};
// A road off the ring behind the power plant, away from the buildings.
const std::vector<Vector2i> kNewRoad = {{66, 80}, {66, 79}, {66, 78}};

Building* FirstOf(EntityType type) {
    const auto& buildings = Map::Instance->GetBuildings(type);
    return buildings.empty() ? nullptr : buildings.front().Get();
}

bool Landed(EntityType type) {
    const Building* building = FirstOf(type);
    return building != nullptr && building->Landed();
}

} // namespace

// The gestures the goal of that name asks for now; false when the goal is not one the player knows. The
// task dialogs, the advisor's tips and a delivery's cards are read whenever they show; the goal's own
// moves wait until it is under way.
bool TutorialPlayer::Act(const std::string& goal, bool underWay) {
    if (TapAdvisor(m_scenario) || DismissTaskDialog(m_scenario) || RevealNextCard(m_scenario)) {
        return true;
    }
    // A building's first landing opens its status, which only the supercharge step wants.
    if ((!underWay || goal != "Tutorial 6 - supercharge") && BackOutOf(m_scenario, "DialogBuildingStatus")) {
        return true;
    }
    // A citizen's discovered like is read and closed.
    if (BackOutOf(m_scenario, "DialogLikeDiscovered")) {
        return true;
    }
    if (!underWay) {
        return true;
    }
    const auto found = Moves().find(goal);
    if (found == Moves().end()) {
        return false;
    }
    found->second(*this);
    return true;
}

const std::map<std::string, TutorialPlayer::Move>& TutorialPlayer::Moves() {
    static const std::map<std::string, Move> moves = {
        {"Tutorial 1 - first house",
         [](TutorialPlayer& p) {
             p.Build(EntityType::House1, kHouseTiles[0]);
         }},
        {"Tutorial 2 - first citizen",
         [](TutorialPlayer& p) {
             WelcomeFrontCitizen(p.m_scenario);
         }},
        {"Tutorial 3 - look around",
         [](TutorialPlayer& p) {
             p.Pan();
         }},
        {"Tutorial 4 - power plant",
         [](TutorialPlayer& p) {
             p.Build(EntityType::WorkplacePower1, kPowerTile);
         }},
        {"Tutorial 5 - collect power",
         [](TutorialPlayer& p) {
             p.Collect(EntityType::WorkplacePower1);
         }},
        {"Tutorial 6 - supercharge",
         [](TutorialPlayer& p) {
             p.Supercharge();
         }},
        {"Tutorial 7 - first delivery",
         [](TutorialPlayer& p) {
             p.TakeDelivery();
         }},
        {"Tutorial 8 - farm",
         [](TutorialPlayer& p) {
             p.Build(EntityType::WorkplaceFood1, kFarmTile);
         }},
        {"Tutorial 9 - park",
         [](TutorialPlayer& p) {
             p.Build(EntityType::Recreation2, kParkTile);
         }},
        {"Tutorial 10 - citizens arrive",
         [](TutorialPlayer& p) {
             p.HouseAndWelcome();
         }},
        {"Tutorial 11 - collect food",
         [](TutorialPlayer& p) {
             p.Collect(EntityType::WorkplaceFood1);
         }},
        {"Tutorial 12 - gravel pit",
         [](TutorialPlayer& p) {
             p.Build(EntityType::WorkplaceRoad1, kGravelTile);
         }},
        {"Tutorial 13 - lay a road",
         [](TutorialPlayer& p) {
             p.LayRoad();
         }},
        {"Tutorial 14 - collect tax",
         [](TutorialPlayer& p) {
             p.Collect(EntityType::House1);
         }},
        {"Tutorial 15 - move a building",
         [](TutorialPlayer& p) {
             p.MoveGravelPit();
         }},
        {"Tutorial 16 - the tasks",
         [](TutorialPlayer&) {
         }},
    };
    return moves;
}

// The city refuses a citizen while its citizens outnumber the house driveways, so a house comes first.
void TutorialPlayer::HouseAndWelcome() {
    int houses = 0;
    for (const auto& house : Map::Instance->GetBuildings(EntityType::House1)) {
        houses += house != nullptr && house->Landed() ? 1 : 0;
    }
    const bool building = BuildingPlacement::Instance->SelectedBuildingForEdit() != nullptr;
    if ((building || houses < Map::Instance->GetCityPopulation()) &&
        houses < static_cast<int>(std::size(kHouseTiles))) {
        Build(EntityType::House1, kHouseTiles[houses], houses + 1);
        return;
    }
    WelcomeFrontCitizen(m_scenario);
}

// A card dragged from the shop to the tile and the placement confirmed there, until the city has that
// many buildings of the type.
void TutorialPlayer::Build(EntityType type, Vector2i tile, int count) {
    if (static_cast<int>(Map::Instance->GetBuildings(type).size()) >= count && Landed(type) &&
        BuildingPlacement::Instance->SelectedBuildingForEdit() == nullptr) {
        return;
    }
    const Building* held = BuildingPlacement::Instance->SelectedBuildingForEdit();
    if (held == nullptr) {
        DragShopCardToTile(m_scenario, type, tile);
        held = BuildingPlacement::Instance->SelectedBuildingForEdit();
    }
    if (held != nullptr && held->m_entityType == type) {
        if (held->TilePos() != tile) {
            DragHeldBuilding(m_scenario, *held, tile,
                             SwingShortDrags ? ShortDrag::SwingOut : ShortDrag::AsIs);
            return;
        }
        TapPlacementConfirm(m_scenario);
    }
}

void TutorialPlayer::Collect(EntityType type) {
    if (const Building* building = FirstOf(type)) {
        TapBuildingBubble(m_scenario, *building);
    }
}

void TutorialPlayer::Pan() {
    const platform::Vector2 centre = ScreenOfTile(Map::kStartingRoadTile);
    PanCamera(m_scenario, centre, centre + platform::Vector2(160.0f, 60.0f));
}

// A tap on the power plant opens its status; its supercharge button leads to the confirmation.
void TutorialPlayer::Supercharge() {
    if (TapTopDialogButton(m_scenario, "Supercharge") || TapTopDialogButton(m_scenario, "Confirm")) {
        return;
    }
    if (const Building* plant = FirstOf(EntityType::WorkplacePower1)) {
        TapScreen(m_scenario, ScreenOfWorld(plant->GetTransform()->Position()));
    }
}

void TutorialPlayer::TakeDelivery() {
    if (!OrderRewardTruck(m_scenario)) {
        OpenParkedDelivery(m_scenario);
    }
}

const std::vector<Vector2i>& TutorialPlayer::NewRoad() {
    return kNewRoad;
}

void TutorialPlayer::LayRoad() {
    if (RoadPlacement::Instance->IsOpen()) {
        StrokeTiles(m_scenario, kNewRoad);
        TapPlacementConfirm(m_scenario);
        return;
    }
    TapHudButton(m_scenario, "Road");
}

// The gravel pit has no worker, so lifting it sends no commuter looking for a lost road.
void TutorialPlayer::MoveGravelPit() {
    const Building* pit = FirstOf(EntityType::WorkplaceRoad1);
    if (pit == nullptr) {
        return;
    }
    if (BuildingPlacement::Instance->SelectedBuildingForEdit() == nullptr) {
        LongPressAndDragBuilding(m_scenario, *pit, kGravelMovedTile);
    }
    TapPlacementConfirm(m_scenario);
}

std::string StepOf(const GoalSlot& slot) {
    const Goal* goal = slot.m_activeGoal.Get();
    if (goal == nullptr || !goal->CurrentAction()) {
        return "no step";
    }
    return std::string(platform::EnumToString(goal->CurrentAction()->type));
}

std::string GoalNameOf(const GoalSlot& slot) {
    const GoalData* data = GoalDatabase::Instance->GetGoalData(slot.m_activeGoalId);
    return data != nullptr ? data->GetGameObject()->GetName() : std::string();
}

void EnterCityByTaps(Scenario& scenario, const std::function<void()>& atIntro) {
    // The splash covers the title screen until it is gone.
    ASSERT_TRUE(scenario.RunUntil([] {
        return CloudTime::IsReady() && UITitleScreen::Instance != nullptr &&
               platform::GameObject::Find("SplashImage") == nullptr;
    }));
    if (UITitleScreen::Instance->CurrentMode() != UITitleScreen::Mode::GameSelect) {
        TapScreen(scenario, {20.0f, 360.0f});
    }
    ASSERT_EQ(UITitleScreen::Instance->CurrentMode(), UITitleScreen::Mode::GameSelect);
    platform::GameObject* card = platform::GameObject::Find("Slot1");
    ASSERT_NE(card, nullptr);
    platform::GameObject* start = FindShown(*card, "StartButton");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(TapUi(scenario, start->GetComponent<platform::Button>()));
    bool introSeen = false;
    ASSERT_TRUE(scenario.RunUntil(
        [&] {
            if (Game::State.IsGameIntro() && GameIntro::Instance != nullptr &&
                GameIntro::Instance->m_skipButton) {
                if (!introSeen && atIntro) {
                    atIntro();
                }
                introSeen = true;
                TapUi(scenario, GameIntro::Instance->m_skipButton->GetComponent<platform::Button>());
            }
            TapAdvisor(scenario);
            return scenario.IsSettled() && !Game::State.IsTitleScreen() && !Game::State.IsGameIntro() &&
                   GoalManager::Instance != nullptr;
        },
        60 * 120));
}

std::string TopDialogName() {
    const UIMenu* top = UIController::Instance != nullptr ? UIController::Instance->TopDialog() : nullptr;
    return top != nullptr ? top->GetGameObject()->GetName() : "none";
}

void TutorialPlayer::PlayToEnd(
    const std::function<void(const std::string& goal, const GoalSlot& slot)>& eachLook) {
    GoalManager& goals = *GoalManager::Instance;
    std::string goal;
    int framesOnGoal = 0;
    while (goals.IsTutorial()) {
        const GoalSlot& slot = goals.GetGoalSlot(0);
        const std::string current = slot.IsGoalActive() ? GoalNameOf(slot) : goal;
        if (current != goal) {
            goal = current;
            framesOnGoal = 0;
        }
        ASSERT_LT(framesOnGoal, kMaxFramesPerGoal)
            << "stuck on " << goal << " at " << StepOf(slot) << "; top dialog: " << TopDialogName()
            << "; queued cars: " << SpawnerCitizenVehicles::Instance->NumQueuedCars()
            << "; citizens: " << Map::Instance->GetCityPopulation()
            << "; coins: " << Currency::Instance->Coins();
        const std::vector<std::string> errors = m_scenario.Log().Messages(platform::LogLevel::Error);
        ASSERT_TRUE(errors.empty()) << errors.front() << " during " << goal;
        if (eachLook) {
            eachLook(goal, slot);
        }
        ASSERT_TRUE(Act(goal, slot.m_state == GoalState::InProgress)) << "no moves for " << goal;
        m_scenario.RunFrames(kPollFrames);
        framesOnGoal += kPollFrames;
    }
}

} // namespace scenario
