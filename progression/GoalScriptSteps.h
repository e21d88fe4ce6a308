#pragma once

#include "progression/GoalAction.h"

// What the goal scripts do to the city and the screens, and the conditions they wait for.
namespace GoalScriptSteps {

// The state every tutorial goal's main script starts from.
void ApplyTutorialStartState();
// Carries out an action step.
void RunAction(const GoalAction& step);
// The condition of a state wait other than the car entry and zoom waits, which keep state of their own.
bool StateHolds(const GoalAction& step);
int CityPopulation();
// The camera's look distance; none without a camera.
bool LookDistance(float& distance);
bool IsOnScreenGoalDescription();

} // namespace GoalScriptSteps
