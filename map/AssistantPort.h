#pragma once

#include "buildings/ResourceType.h"

#include <string_view>

// The assistant's messages as the simulation raises them; the HUD's assistant implements it.
class AssistantPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline AssistantPort* Instance = nullptr;

    // A warning shown on a new text, without the overlay.
    virtual void QueueWarning(std::string_view message, float time) = 0;
    virtual void CheckForUnoccupiedBuilding() = 0;
    virtual void CollectedResource(ResourceType resourceType) = 0;
    virtual void OnAddRoad() = 0;

protected:
    ~AssistantPort() = default;
};
