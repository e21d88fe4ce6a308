#pragma once

#include "hud/HUDRoadPlacement.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

// Helpers shared by the road tool's source files.
namespace road_placement {

inline void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

inline HUDRoadPlacement* Hud() {
    return HUDRoadPlacement::Instance;
}

} // namespace road_placement
