#include "content/scheduler/SchedulerContent.h"

std::vector<Scheduler::TaskRestriction> SchedulerContent::TaskRestrictions() {
    using Restriction = Scheduler::Restriction;
    using TaskType = Scheduler::TaskType;
    return {
        {TaskType::Disaster,
         {Restriction::UIBusy, Restriction::CameraTracking, Restriction::BuildingSelected,
          Restriction::AdvisorShowing}},
        {TaskType::AdvisorAlert, {Restriction::UIBusy, Restriction::CameraTracking}},
        {TaskType::GoalAlert, {Restriction::UIBusy, Restriction::CameraTracking}},
        {TaskType::CitizenLeavingAlert,
         {Restriction::UIBusy, Restriction::CameraTracking, Restriction::SuperchargeResultShowing}},
    };
}
