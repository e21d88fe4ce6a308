#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Port.h"
#include "platform/text/EnumNames.h"

#include <cstdint>
#include <string_view>

class Goal;

enum class GoalDialog : int32_t {
    Status,
    Description,
    Complete,
};

PLATFORM_ENUM_MEMBERS(GoalDialog, Status, Description, Complete);

// The task dialogs, the progress alert, the goal button and the reward label as the goal manager drives
// them; the view implements it. Without one the goals run without their dialogs: a description counts as
// read at once and a completed goal is paid at once.
class GoalDialogsPort : public platform::Port<GoalDialogsPort> {
public:
    // A dialog counts as open only while it is the top dialog.
    virtual bool IsTopDialog(GoalDialog /*dialog*/) const { return false; }
    virtual void OpenStatus() {}
    virtual void OpenDescription(Goal& /*goal*/) {}
    // Queues the goal in the goal-complete dialog and shows the dialog; a goal queued already is not queued
    // twice.
    virtual void OpenComplete(Goal& /*goal*/) {}
    // The goal the goal-complete dialog shows first, null when its queue is empty.
    virtual const Goal* CompleteHead() const { return nullptr; }
    virtual void Close(GoalDialog /*dialog*/, bool /*instant*/) {}
    virtual void ShowProgressAlert(Goal& /*goal*/) {}
    virtual void HideProgressAlert(bool /*instant*/) {}
    virtual void SetGoalButton(std::string_view /*text*/, bool /*isNew*/) {}
    // A coin reward's label, rising for a second above `worldPos`.
    virtual void ShowRewardLabel(std::string_view /*richText*/, platform::Vector3 /*worldPos*/) {}
    virtual void ClearRewardLabels() {}

protected:
    ~GoalDialogsPort() = default;
};
