/*
 * Forwards goal alerts to the Scheduler and level changes to Game, dropping a request when its
 * receiver does not exist.
 */
#include "content/GoalGameLink.h"

#include "game/Game.h"
#include "game/Scheduler.h"
#include "progression/GoalSlotAlert.h"

void GoalGameLink::ScheduleGoalAlert(GoalSlotAlert& alert) {
    if (Scheduler::Instance != nullptr) {
        Scheduler::Instance->RegisterTask(Scheduler::TaskType::GoalAlert, &alert, &GoalSlotAlert::Fire, 0.0f,
                                          Scheduler::Priority::High);
    }
}

void GoalGameLink::CancelGoalAlert(GoalSlotAlert& alert) {
    if (Scheduler::Instance != nullptr) {
        // The same alert and method pair as in ScheduleGoalAlert must be passed, as it names the
        // task to remove.
        Scheduler::Instance->RemoveTask(&alert, &GoalSlotAlert::Fire);
    }
}

void GoalGameLink::SetGameLevel(int level) {
    if (Game::Instance != nullptr) {
        Game::Instance->SetGameLvl(level);
    }
}
