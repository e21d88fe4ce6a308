#pragma once

#include "buildings/ResourceAlertPort.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"

// Hands the economy's low-stock alerts to the advisor and its alert task to the scheduler, both of which
// live above the simulation. A scene singleton.
class ResourceAlertLink
    : public platform::SceneSingleton<ResourceAlertLink, platform::Component, ResourceAlertPort> {
public:
    void OnResourceDipped(Resource::AlertType alert) override;
    void ClearAlert(Resource::AlertType alert) override;
    void QueueAlertMessage(std::string_view message, bool warning, Resource::AlertType alert,
                           float seconds) override;
    void RegisterAlertCallback(float delay) override;
    void RemoveAlertCallback() override;
};
