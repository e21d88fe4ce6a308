#pragma once

#include "content/buildings/LowPolyMesh.h"
#include "core/EntityType.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

// The procedural look of one building type at one level and variant: the main mesh, the ground slab,
// the extra parts that animate or switch on their own (turbines, flags, dishes, lamps) and the spots
// where citizens stand. Sizes are world units; the model is centred on the footprint's centre.
struct BuildingShapes {
    struct Extra {
        std::string Name;
        platform::Vector3 Pivot;
        LowPolyMesh Mesh;
        // Lit at night by the render control.
        bool Illuminated = false;
    };

    // The main model and the ground stand still on the ground; extras turn and keep every face.
    struct Parts {
        LowPolyMesh Main{LowPolyMesh::Undersides::LeftOut};
        LowPolyMesh Ground{LowPolyMesh::Undersides::LeftOut};
        std::vector<Extra> Extras;
        float Height = 0.0f;
        std::vector<platform::Vector3> Points;
    };

    static Parts Build(EntityType type, int level, int variant, int tileSizeX, int tileSizeY);
};
