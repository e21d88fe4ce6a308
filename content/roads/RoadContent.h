#pragma once

#include "core/EntityType.h"
#include "map/Road.h"

#include <string>

class RoadDatabase;

namespace platform {
class Transform;
}

// The road content of the main scene: the render layers of road models, the object templates of every
// road piece in its three damage looks, and the road table that names them.
struct RoadContent {
    // "RoadStraight", "RoadStraightWarning", "RoadStraightDamaged", ...
    static std::string TemplateName(EntityType pieceType, Road::DamageType damage);
    // Names the "Road" and "RoadFaded" layers on free layers of the current engine when they are missing.
    static void EnsureLayers();
    static void RegisterTemplates();
    // Layers, templates and the table object; the table wakes with the scene it is created in.
    static RoadDatabase* Install(platform::Transform* parent = nullptr);
};
