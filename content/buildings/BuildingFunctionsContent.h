#pragma once

#include "core/EntityType.h"

namespace platform {
class GameObject;
}

// Puts the building functions on a building model template: the airport's plane service with its runway
// points, and the extra information row of each level.
struct BuildingFunctionsContent {
    static constexpr const char* kAirplaneTemplate = "Airplane";

    // The templates the functions create (the airplane).
    static void RegisterTemplates();
    // `width` and `depth` are the model's footprint in world units.
    static void Attach(platform::GameObject& root, EntityType type, int level, float width, float depth);
};
