#pragma once

#include <string>

class GoalData;

// Checks an authored goal before it joins the database.
struct GoalValidator {
    // Logs what is wrong. A reward truck that is no reward delivery truck is dropped (the goal still pays its
    // coins); false for a goal that could never be shown or finished as authored.
    static bool Check(GoalData& data, const std::string& goalName);
};
