#pragma once

#include "buildings/Building.h"
#include "platform/math/Vector3.h"

#include <string_view>

namespace platform {
class Component;
}

// The in-world info panels of buildings: the building owns its panel and tells it where it sits and which
// status icon to show.
class BuildingInfoPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline BuildingInfoPort* Instance = nullptr;

    // A new panel named after the building's object, in the depth-sorted list when sorted; null when none
    // can be made.
    virtual platform::Component* SpawnInfoPanel(Building& building, bool sorted, std::string_view title) = 0;
    virtual void DespawnInfoPanel(platform::Component& panel) = 0;
    virtual void MoveInfoPanel(platform::Component& panel, platform::Vector3 worldPos) = 0;
    // None hides the status group when it is the one shown.
    virtual void ShowStatus(platform::Component& panel, Building::StatusType status) = 0;
    // The collect bubble for what the building offers; None hides it.
    virtual void ShowCollectIcon(platform::Component& panel, Building::CollectType collect) = 0;

protected:
    ~BuildingInfoPort() = default;
};
