#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"

#include <span>

namespace platform {

class Mesh;

struct RibbonPoint {
    Vector3 Position;
    float Width = 0.1f;
    Color32 Tint{255, 255, 255, 255};
    // Texture coordinate along the ribbon, 0 at the first point.
    float U = 0.0f;
};

// The camera-facing strip that line and trail renderers draw: two vertices per point, turned about the
// line towards the viewer.
class Ribbon {
public:
    // Fewer than two points leave the mesh empty.
    static void Build(Mesh& mesh, std::span<const RibbonPoint> points, Vector3 viewPosition);
    // The box around the points widened by the largest half width; false without points.
    static bool ComputeBounds(std::span<const RibbonPoint> points, Bounds& out);
};

} // namespace platform
