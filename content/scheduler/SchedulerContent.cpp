/*
 * Builds the table of task restrictions afresh on each call and returns it by value, so the caller
 * owns its copy.
 */
#include "content/scheduler/SchedulerContent.h"

std::vector<Scheduler::TaskRestriction> SchedulerContent::TaskRestrictions() {
    using Restriction = Scheduler::Restriction;
    using TaskType = Scheduler::TaskType;
    // A task type without a row here gets no restriction from this table; the order of rows
    // carries no priority.
    return {
        {TaskType::Disaster,
         {Restriction::UIBusy, Restriction::CameraTracking, Restriction::BuildingSelected,
          Restriction::AdvisorShowing}},
        {TaskType::AdvisorAlert, {Restriction::UIBusy, Restriction::CameraTracking}},
        // A task's dialog would open over the building the player is placing.
        {TaskType::GoalAlert,
         {Restriction::UIBusy, Restriction::CameraTracking, Restriction::BuildingInHand}},
        {TaskType::CitizenLeavingAlert,
         {Restriction::UIBusy, Restriction::CameraTracking, Restriction::SuperchargeResultShowing}},
    };
}
