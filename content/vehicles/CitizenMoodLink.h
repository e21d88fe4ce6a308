#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "vehicles/CitizenMoodPort.h"

// Hands the citizens' leaving alert to the scheduler and their leaving and like news to the HUD and the
// dialogs, all of which live above the simulation. A scene singleton.
class CitizenMoodLink
    : public platform::SceneSingleton<CitizenMoodLink, platform::Component, CitizenMoodPort> {
public:
    void RegisterLeavingAlert(Vehicle& vehicle, float delay) override;
    void RemoveLeavingAlert(Vehicle& vehicle) override;
    void ShowLeaving(Vehicle& vehicle) override;
    void RemoveLeaving(Vehicle& vehicle) override;
    void ShowLikeDiscovered(Vehicle& vehicle) override;
    bool IsCitizenDialogOpen() const override;
};
