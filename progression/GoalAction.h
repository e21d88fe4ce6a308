#pragma once

#include "core/EntityType.h"
#include "progression/GoalActionType.h"

// One step of a goal script; what x, y and z mean depends on the type.
struct GoalAction {
    GoalActionType type = GoalActionType::None;
    int x = 0;
    int y = 0;
    EntityType z = EntityType::None;
};
