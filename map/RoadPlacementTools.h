#pragma once

#include "map/RoadHudPort.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

// Helpers shared by the road tool's source files.
namespace road_placement {

inline void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

inline RoadHudPort& Hud() {
    return RoadHudPort::Get();
}

} // namespace road_placement
