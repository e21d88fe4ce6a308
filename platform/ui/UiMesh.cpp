/*
 * Appends quads, triangles and convex polygons to one shared vertex and index list. Each method
 * reads the vertex count before appending, so its indices point at its own new vertices whatever
 * the mesh already holds.
 */
#include "platform/ui/UiMesh.h"

namespace platform {

void UiMesh::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color tint) {
    const auto base = static_cast<std::uint32_t>(Vertices.size());
    Vertices.push_back({Vector3(min.x, min.y, 0.0f), Vector2(uvMin.x, uvMin.y), tint});
    Vertices.push_back({Vector3(max.x, min.y, 0.0f), Vector2(uvMax.x, uvMin.y), tint});
    Vertices.push_back({Vector3(max.x, max.y, 0.0f), Vector2(uvMax.x, uvMax.y), tint});
    Vertices.push_back({Vector3(min.x, max.y, 0.0f), Vector2(uvMin.x, uvMax.y), tint});
    Indices.insert(Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    const auto base = static_cast<std::uint32_t>(Vertices.size());
    Vertices.push_back(a);
    Vertices.push_back(b);
    Vertices.push_back(c);
    Indices.insert(Indices.end(), {base, base + 1, base + 2});
}

void UiMesh::AddPolygon(const std::vector<UiVertex>& polygon) {
    // Fewer than three points form no triangle, so nothing is appended, not even stray vertices.
    if (polygon.size() < 3) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(Vertices.size());
    Vertices.insert(Vertices.end(), polygon.begin(), polygon.end());
    // Five points give three triangles: (0, 1, 2), (0, 2, 3) and (0, 3, 4), each offset by base.
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        Indices.insert(Indices.end(), {base, base + i, base + i + 1});
    }
}

} // namespace platform
