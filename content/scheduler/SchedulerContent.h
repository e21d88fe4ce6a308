#pragma once

#include "game/Scheduler.h"

#include <vector>

// Which restrictions hold back each kind of deferred alert, so that none interrupts the player mid-action:
// every kind waits while the UI is busy and while the camera follows something; disasters also while a
// building is selected and while the advisor shows, citizen-leaving alerts also while the supercharge
// result shows.
struct SchedulerContent {
    static std::vector<Scheduler::TaskRestriction> TaskRestrictions();
};
