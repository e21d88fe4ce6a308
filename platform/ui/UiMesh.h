#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace platform {

struct UiVertex {
    Vector3 Position;
    Vector2 Uv;
    Color Tint = Color::White();
};

// Triangles of one graphic. Positions are in the graphic's local rectangle space until the draw list moves
// them to world space.
struct UiMesh {
    std::vector<UiVertex> Vertices;
    std::vector<std::uint32_t> Indices;

    void Clear() {
        Vertices.clear();
        Indices.clear();
    }
    bool Empty() const { return Indices.empty(); }
    // Corners from bottom-left, counter-clockwise: (x0, y0) (x1, y0) (x1, y1) (x0, y1).
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color tint);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // A convex polygon as a fan from its first vertex.
    void AddPolygon(const std::vector<UiVertex>& polygon);
};

} // namespace platform
