/*
 * Turns a path of points into a strip mesh that faces the viewer, and computes a box for the same
 * path. Build takes a direction along the path at each point, crosses it with the direction to the
 * viewer, and offsets two vertices by half the width either way. Neighbouring pairs are then
 * joined into quads. The mesh depends on the view position, so it must be rebuilt when the viewer
 * moves; the box does not.
 */
#include "platform/render/Ribbon.h"

#include "platform/render/Mesh.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

Vector3 Tangent(std::span<const RibbonPoint> points, size_t i) {
    // Interior points use both neighbours, which smooths the corners, and the ends use the one
    // they have. For points at x = 0, 1 and 3, the middle direction runs from 0 to 3.
    const Vector3 before = points[i > 0 ? i - 1 : i].Position;
    const Vector3 after = points[i + 1 < points.size() ? i + 1 : i].Position;
    return (after - before).Normalized();
}

Vector3 Side(Vector3 tangent, Vector3 toViewer) {
    Vector3 side = Vector3::Cross(tangent, toViewer).Normalized();
    if (side.SqrMagnitude() > 0.0f) {
        return side;
    }
    // Seen end-on: any perpendicular keeps the strip from collapsing.
    side = Vector3::Cross(tangent, Vector3::Up()).Normalized();
    // Reached with no usable side when the tangent is vertical or neighbouring points coincide, so
    // a fixed axis stands in.
    return side.SqrMagnitude() > 0.0f ? side : Vector3::Right();
}

} // namespace

void Ribbon::Build(Mesh& mesh, std::span<const RibbonPoint> points, Vector3 viewPosition) {
    if (points.size() < 2) {
        mesh.Clear();
        return;
    }
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<Vector3> normals;
    vertices.reserve(points.size() * 2);
    for (size_t i = 0; i < points.size(); ++i) {
        const RibbonPoint& point = points[i];
        const Vector3 toViewer = (viewPosition - point.Position).Normalized();
        const Vector3 offset = Side(Tangent(points, i), toViewer) * (point.Width * 0.5f);
        vertices.push_back(point.Position - offset);
        vertices.push_back(point.Position + offset);
        uvs.insert(uvs.end(), {Vector2{point.U, 0.0f}, Vector2{point.U, 1.0f}});
        colors.insert(colors.end(), 2, point.Tint);
        normals.insert(normals.end(), 2, toViewer);
    }
    std::vector<int> triangles;
    triangles.reserve((points.size() - 1) * 6);
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
        // Point i owns vertices 2i and 2i + 1, so segment 1 joins 2 and 3 to 4 and 5. The vertex
        // loop must keep pushing exactly two per point for this to hold.
        const int a = i * 2;
        // Both windings, so the strip shows whichever way round the viewer sees it.
        triangles.insert(triangles.end(),
                         {a, a + 1, a + 3, a + 3, a + 2, a, a, a + 2, a + 3, a + 3, a + 1, a});
    }
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(std::move(uvs));
    mesh.SetColors32(std::move(colors));
    mesh.SetTriangles(std::move(triangles));
}

bool Ribbon::ComputeBounds(std::span<const RibbonPoint> points, Bounds& out) {
    // One point is enough for a box, although Build makes no strip from it.
    if (points.empty()) {
        return false;
    }
    Vector3 lo = points.front().Position;
    Vector3 hi = lo;
    float width = 0.0f;
    for (const RibbonPoint& point : points) {
        lo = Vector3::Min(lo, point.Position);
        hi = Vector3::Max(hi, point.Position);
        // The largest width pads the whole box, since the side the strip turns to depends on a
        // viewer unknown here. Widths of 0.2 and 0.6 pass 0.6 to Expand.
        width = std::max(width, point.Width);
    }
    out = Bounds::FromMinMax(lo, hi);
    out.Expand(width);
    return true;
}

} // namespace platform
