#pragma once

#include "platform/scene/Port.h"

class GoalSlotAlert;

// What the goal manager asks of the game controller: the deferred goal alerts of the scheduler and the city
// level. The game implements it.
class GoalGamePort : public platform::Port<GoalGamePort> {
public:
    // A goal-alert task of high priority, delay 0, that calls the alert's `Fire` once the scheduler lets it.
    // A second request for the same alert while one waits is ignored.
    virtual void ScheduleGoalAlert(GoalSlotAlert& /*alert*/) {}
    virtual void CancelGoalAlert(GoalSlotAlert& /*alert*/) {}
    virtual void SetGameLevel(int /*level*/) {}

protected:
    ~GoalGamePort() = default;
};
