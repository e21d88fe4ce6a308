#pragma once

#include "platform/scene/Port.h"

class Vehicle;

// What a citizen's moods need from above the simulation: the scheduler's leaving alert, the leaving panel,
// the like-discovery dialog and whether the citizen dialog is open.
class CitizenMoodPort : public platform::Port<CitizenMoodPort> {
public:
    // Runs vehicle.LeaveCallback() once the delay has run down while nothing on screen blocks the alert.
    virtual void RegisterLeavingAlert(Vehicle& /*vehicle*/, float /*delay*/) {}
    virtual void RemoveLeavingAlert(Vehicle& /*vehicle*/) {}
    virtual void ShowLeaving(Vehicle& /*vehicle*/) {}
    virtual void RemoveLeaving(Vehicle& /*vehicle*/) {}
    virtual void ShowLikeDiscovered(Vehicle& /*vehicle*/) {}
    virtual bool IsCitizenDialogOpen() const { return false; }

protected:
    ~CitizenMoodPort() = default;
};
