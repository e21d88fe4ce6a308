#pragma once

#include "platform/scene/Ref.h"

#include <vector>

namespace platform {
class GameObject;
}

// Places the part animators on a building model template by the names of its extra parts: turbines,
// sails and wheels spin, flags fly, dishes turn, clock hands follow the city clock, searchlights sweep
// and beacons blink. All but the flags stop while the building has no power.
struct BuildingAnimators {
    static void Attach(platform::GameObject& root,
                       const std::vector<platform::Ref<platform::GameObject>>& extra);
};
