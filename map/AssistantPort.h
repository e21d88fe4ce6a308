#pragma once

#include "buildings/ResourceType.h"
#include "platform/scene/Port.h"

#include <string_view>

class Building;

// The assistant's messages as the simulation raises them; the HUD's assistant implements it.
class AssistantPort : public platform::Port<AssistantPort> {
public:
    // A warning shown on a new text, without the overlay.
    virtual void QueueWarning(std::string_view /*message*/, float /*time*/) {}
    virtual void CheckForUnoccupiedBuilding() {}
    virtual void CollectedResource(ResourceType /*resourceType*/) {}
    virtual void OnAddRoad() {}
    // A card building landed for the first time with its look settled.
    virtual void OnAddBuilding(Building* /*building*/) {}

protected:
    ~AssistantPort() = default;
};
