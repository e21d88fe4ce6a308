#pragma once

#include "content/goals/GoalTable.h"

#include <optional>
#include <string>

class GoalDatabase;
struct GoalAction;
struct GoalActionRecord;

// The goal database built from the goal table: one scene object per level, bucket and goal, as the
// database reads them, then the database itself.
struct GoalContent {
    static std::string TablePath();
    // A missing or broken table is logged and read as empty: the game then runs without goals.
    static GoalTable Read(const std::string& path);
    // Goals and steps that do not read or cannot work are logged and left out.
    static GoalDatabase* Install(const GoalTable& table);
    // One step; none, with an error naming the goal, for an unknown type or entity type.
    static std::optional<GoalAction> ParseStep(const GoalActionRecord& record, const std::string& goalName);
};
