#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>

namespace platform {

class Mesh;

// Small procedural shapes with normals, UVs and one vertex colour, front faces wound clockwise as seen
// from outside.
class MeshBuilder {
public:
    // Axis-aligned box centred on `center`, 24 vertices (flat-shaded faces).
    static std::shared_ptr<Mesh> Box(Vector3 size, Color32 color = {255, 255, 255, 255}, Vector3 center = {},
                                     std::string name = "Box");
    // Upward-facing rectangle on the XZ plane centred on the origin, split into a segments grid.
    static std::shared_ptr<Mesh> PlaneGrid(Vector2 size, int segmentsX = 1, int segmentsZ = 1,
                                           Color32 color = {255, 255, 255, 255}, std::string name = "Plane");
    // Rectangle on the XY plane centred on the origin, facing -Z (towards a default camera).
    static std::shared_ptr<Mesh> Quad(Vector2 size, Color32 color = {255, 255, 255, 255},
                                      std::string name = "Quad");
};

} // namespace platform
