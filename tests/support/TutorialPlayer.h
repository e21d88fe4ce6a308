#pragma once

#include "core/EntityType.h"
#include "core/Vector2i.h"
#include "support/Scenario.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class GoalSlot;

namespace scenario {

// From the title screen's game select, through slot 1's start button (and the skip button of a new city's
// intro), until the city runs; `atIntro` is called once while the intro plays, before its skip is tapped.
void EnterCityByTaps(Scenario& scenario, const std::function<void()>& atIntro = {});

std::string GoalNameOf(const GoalSlot& slot);
// The current step's action of the slot's goal, or "no step".
std::string StepOf(const GoalSlot& slot);
std::string TopDialogName();

// Plays the tutorial as a player would, one look at the city and at most a gesture or two at a time.
class TutorialPlayer {
public:
    explicit TutorialPlayer(Scenario& scenario) : m_scenario(scenario) {}

    // The gestures the goal of that name asks for now; false when the goal is not one the player knows. The
    // task dialogs, the advisor's tips and a delivery's cards are read whenever they show; the goal's own
    // moves wait until it is under way.
    bool Act(const std::string& goal, bool underWay);

    // Looks at the city and acts every few frames until the tutorial ends; `eachLook` sees the goal under
    // way before each act. Fails the test on an error log line, on a goal without moves, or when a goal takes
    // longer than four simulated minutes.
    void PlayToEnd(const std::function<void(const std::string& goal, const GoalSlot& slot)>& eachLook = {});

    // Off by default: a building held one tile off its site is dragged out and back (the camera may be far
    // out when the city was just entered again).
    bool SwingShortDrags = false;

    // The tiles of the road the player lays for the road goal, in stroke order.
    static const std::vector<Vector2i>& NewRoad();

private:
    using Move = std::function<void(TutorialPlayer&)>;
    static const std::map<std::string, Move>& Moves();

    void HouseAndWelcome();
    void Build(EntityType type, Vector2i tile, int count = 1);
    void Collect(EntityType type);
    void Pan();
    void Supercharge();
    void TakeDelivery();
    void LayRoad();
    void MoveGravelPit();

    Scenario& m_scenario;
};

} // namespace scenario
