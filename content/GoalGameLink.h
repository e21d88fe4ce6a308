#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "progression/GoalGamePort.h"

// Hands the goal manager's dialog requests to the scheduler and its tutorial's end to the game controller,
// both of which live above the simulation. A scene singleton.
class GoalGameLink : public platform::SceneSingleton<GoalGameLink, platform::Component, GoalGamePort> {
public:
    void ScheduleGoalAlert(GoalSlotAlert& alert) override;
    void CancelGoalAlert(GoalSlotAlert& alert) override;
    void SetGameLevel(int level) override;
};
