/*
 * Decides whether an authored goal can stay, logging each problem found on the way. Check first
 * repairs an invalid reward delivery, then runs both scripts step by step, and the goal passes
 * only if both scripts do. Some findings merely warn, while a title or entity fault rejects the
 * goal.
 */
#include "content/goals/GoalValidator.h"

#include "core/Entity.h"
#include "core/Utils.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "progression/GoalData.h"

#include <vector>

namespace {

// The progress alert cuts a timed goal's title after the window's seconds followed by "secs".
bool CheckTimedTitle(const GoalData& data, const GoalAction& step, const std::string& goalName) {
    if (!IsTimedGoalKind(step.type)) {
        return true;
    }
    // A window of 30 needs "30secs" somewhere in the title, in exactly that form; "30 secs" with a
    // space is refused.
    const std::string mark = Utils::Format("{0}secs", step.y);
    if (data.m_title.find(mark) != std::string::npos) {
        return true;
    }
    platform::Log::Error(
        Utils::Format("goal [{0}]: the title \"{1}\" of a timed goal lacks \"{2}\" - goal skipped", goalName,
                      data.m_title, mark));
    return false;
}

// A step that counts one kind of building needs that kind named.
bool CheckEntityParameter(const GoalAction& step, const std::string& goalName) {
    // Only these two step types are held to a card building; the others may leave the entity at
    // None.
    if (step.type != GoalActionType::BuildXInstancesOfItemZ &&
        step.type != GoalActionType::TapItemZInsideShop) {
        return true;
    }
    if (Entity::IsCardBuilding(step.z)) {
        return true;
    }
    platform::Log::Error(Utils::Format("goal [{0}]: step {1} names no card building ({2}) - goal skipped",
                                       goalName, platform::EnumToString(step.type),
                                       platform::EnumToString(step.z)));
    return false;
}

// Only warns: the step stays in the script and the goal is not rejected for it.
void WarnNeverRaised(const GoalAction& step, const std::string& goalName) {
    if (step.type == GoalActionType::WaitForKickStartCar || step.type == GoalActionType::WaitForWakeUp) {
        platform::Log::Warning(Utils::Format("goal [{0}]: step {1} waits for an event the game never raises",
                                             goalName, platform::EnumToString(step.type)));
    }
}

bool CheckScript(const GoalData& data, const std::vector<GoalAction>& script, const std::string& goalName) {
    bool ok = true;
    for (const GoalAction& step : script) {
        // The check stands before "&& ok" so that it runs even after an earlier failure. With the
        // order reversed, only the first fault would be logged.
        ok = CheckTimedTitle(data, step, goalName) && ok;
        ok = CheckEntityParameter(step, goalName) && ok;
        WarnNeverRaised(step, goalName);
    }
    return ok;
}

} // namespace

bool GoalValidator::Check(GoalData& data, const std::string& goalName) {
    if (!data.IsDeliveryValid()) {
        platform::Log::Error(
            Utils::Format("goal [{0}]: reward delivery {1} is not a reward delivery truck - no truck sent",
                          goalName, platform::EnumToString(data.m_reward.m_delivery)));
        // The delivery is cleared on the caller's data, and this alone does not fail the goal.
        data.m_reward.m_delivery = EntityType::None;
    }
    // Both results are stored before they are combined, so faults in the second script are logged
    // even when the first has failed.
    const bool main = CheckScript(data, data.m_actions, goalName);
    const bool post = CheckScript(data, data.m_postCompleteActions, goalName);
    return main && post;
}
