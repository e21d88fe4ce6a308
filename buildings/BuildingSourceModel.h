#pragma once

#include "core/Vector2i.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace platform {
class GameObject;
}

// Names the parts of a building's model template: main mesh, ground, the extra parts that levels and
// animations address by index, and the citizen points.
class BuildingSourceModel : public platform::Copyable<BuildingSourceModel> {
public:
    platform::Ref<platform::GameObject> building;
    platform::Ref<platform::GameObject> ground;
    std::vector<platform::Ref<platform::GameObject>> extra;
    Vector2i tileSize;
    // Model height in template units.
    float height = 1.0f;
    // Citizen points in root space.
    std::vector<platform::Vector3> points;
    int triLimit = 0;
    int triCount = 0;
};
