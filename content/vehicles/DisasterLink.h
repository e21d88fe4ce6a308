#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "vehicles/DisasterAlertPort.h"

// Hands the disasters' attack task to the scheduler and their warning to the advisor, both of which live
// above the simulation. A scene singleton.
class DisasterLink : public platform::SceneSingleton<DisasterLink, platform::Component, DisasterAlertPort> {
public:
    void RegisterDisasterTask(DisasterManager& manager, float delay) override;
    void ShowDangerMessage(std::string_view message, float seconds) override;
};
