/*
 * Forwards a vehicle's mood events to the scheduler, the leaving HUD and the dialogs. The
 * scheduler and HUD calls do nothing while their singleton is absent, so a request made then is
 * dropped and not kept for later.
 */
#include "content/vehicles/CitizenMoodLink.h"

#include "dialogs/DialogCitizenThoughts.h"
#include "dialogs/DialogLikeDiscovered.h"
#include "game/Scheduler.h"
#include "hud/HUDCitizenLeaving.h"
#include "vehicles/Vehicle.h"

void CitizenMoodLink::RegisterLeavingAlert(Vehicle& vehicle, float delay) {
    if (Scheduler::Instance != nullptr) {
        // The vehicle and the callback together identify the task; RemoveLeavingAlert passes the
        // same pair, so the two must change together.
        Scheduler::Instance->RegisterTask(Scheduler::TaskType::CitizenLeavingAlert, &vehicle,
                                          &Vehicle::LeaveCallback, delay, Scheduler::Priority::High);
    }
}

void CitizenMoodLink::RemoveLeavingAlert(Vehicle& vehicle) {
    if (Scheduler::Instance != nullptr) {
        Scheduler::Instance->RemoveTask(&vehicle, &Vehicle::LeaveCallback);
    }
}

void CitizenMoodLink::ShowLeaving(Vehicle& vehicle) {
    if (HUDCitizenLeaving::Instance != nullptr) {
        HUDCitizenLeaving::Instance->Show(&vehicle);
    }
}

void CitizenMoodLink::RemoveLeaving(Vehicle& vehicle) {
    if (HUDCitizenLeaving::Instance != nullptr) {
        HUDCitizenLeaving::Instance->RemoveVehicle(&vehicle);
    }
}

void CitizenMoodLink::ShowLikeDiscovered(Vehicle& vehicle) {
    DialogLikeDiscovered::Show(vehicle);
}

bool CitizenMoodLink::IsCitizenDialogOpen() const {
    // A dialog that does not exist counts as closed.
    return DialogCitizenThoughts::Instance != nullptr && DialogCitizenThoughts::Instance->IsInUse();
}
