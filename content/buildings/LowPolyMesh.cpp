/*
 * Collects simple solids as flat polygons and hands them over as one mesh. Box, Gable and Frustum
 * only work out corners and a point inside the solid; Face turns each polygon outward, drops the
 * useless ones and appends vertices, normals, colours and triangle indices. The first three arrays
 * run in parallel, and Build copies the four to a new mesh.
 */
#include "content/buildings/LowPolyMesh.h"

#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using platform::Vector3;

// Needs at least three corners, in order around a convex polygon, with the first three not on one
// line, since they alone give the normal.
void LowPolyMesh::Face(std::vector<Vector3> corners, Vector3 inside, platform::Color32 color) {
    Vector3 center = Vector3::Zero();
    for (const Vector3& corner : corners) {
        center += corner;
    }
    center = center * (1.0f / static_cast<float>(corners.size()));
    Vector3 normal = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
    // A normal that points back towards `inside` means the corners run the wrong way round. For a
    // gable of 2 by 1 by 2 with its ridge along X, the slope at negative z starts with (0, -2, 2);
    // the dot product is -1.4, so it becomes (0, 2, -2).
    if (Vector3::Dot(normal, center - inside) < 0.0f) {
        std::reverse(corners.begin(), corners.end());
        normal = normal * -1.0f;
    }
    // A face without area, such as the side of a box of zero height, has no direction to normalise
    // and is left out.
    if (normal.SqrMagnitude() < 1e-12f) {
        return;
    }
    normal = normal.Normalized();
    if (IsHiddenUnderside(corners, normal)) {
        return;
    }
    const int first = static_cast<int>(m_vertices.size());
    for (const Vector3& corner : corners) {
        m_vertices.push_back(corner);
        m_normals.push_back(normal);
        m_colors.push_back(color);
    }
    // Splits the polygon as a fan from its first corner: n corners give n - 2 triangles, so a quad
    // gives 0, 1, 2 and 0, 2, 3, counted from `first`.
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
        m_triangles.insert(m_triangles.end(), {first, first + i, first + i + 1});
    }
}

bool LowPolyMesh::IsHiddenUnderside(const std::vector<Vector3>& corners, Vector3 normal) const {
    // Only faces within about 2.6 degrees of straight down qualify. The test reads y as height
    // above the ground, so it fits only a mesh that is placed at ground level.
    if (m_undersides == Undersides::Kept || normal.y > -0.999f) {
        return false;
    }
    return std::all_of(corners.begin(), corners.end(),
                       [](const Vector3& corner) { return corner.y < kLowestEye; });
}

void LowPolyMesh::Box(Vector3 base, Vector3 size, platform::Color32 color) {
    // Half sizes across but the full height, so that the factors -1 and 1 mean the sides while 0
    // and 1 mean bottom and top.
    const Vector3 h{size.x * 0.5f, size.y, size.z * 0.5f};
    const auto p = [&](float x, float y, float z) {
        return base + Vector3{x * h.x, y * h.y, z * h.z};
    };
    const Vector3 inside = base + Vector3{0.0f, size.y * 0.5f, 0.0f};
    Face({p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1)}, inside, color);
    Face({p(-1, 0, -1), p(1, 0, -1), p(1, 0, 1), p(-1, 0, 1)}, inside, color);
    Face({p(-1, 0, -1), p(-1, 1, -1), p(1, 1, -1), p(1, 0, -1)}, inside, color);
    Face({p(-1, 0, 1), p(1, 0, 1), p(1, 1, 1), p(-1, 1, 1)}, inside, color);
    Face({p(-1, 0, -1), p(-1, 0, 1), p(-1, 1, 1), p(-1, 1, -1)}, inside, color);
    Face({p(1, 0, -1), p(1, 1, -1), p(1, 1, 1), p(1, 0, 1)}, inside, color);
}

// Draws two slopes and two end triangles but no bottom, so the roof is open from below.
void LowPolyMesh::Gable(Vector3 base, Vector3 size, bool ridgeAlongX, platform::Color32 color) {
    const float hx = size.x * 0.5f;
    const float hz = size.z * 0.5f;
    const Vector3 inside = base + Vector3{0.0f, size.y * 0.3f, 0.0f};
    const auto p = [&](float x, float y, float z) {
        return base + Vector3{x, y, z};
    };
    if (ridgeAlongX) {
        Face({p(-hx, 0, -hz), p(hx, 0, -hz), p(hx, size.y, 0), p(-hx, size.y, 0)}, inside, color);
        Face({p(-hx, 0, hz), p(hx, 0, hz), p(hx, size.y, 0), p(-hx, size.y, 0)}, inside, color);
        Face({p(-hx, 0, -hz), p(-hx, 0, hz), p(-hx, size.y, 0)}, inside, color);
        Face({p(hx, 0, -hz), p(hx, 0, hz), p(hx, size.y, 0)}, inside, color);
    } else {
        Face({p(-hx, 0, -hz), p(-hx, 0, hz), p(0, size.y, hz), p(0, size.y, -hz)}, inside, color);
        Face({p(hx, 0, -hz), p(hx, 0, hz), p(0, size.y, hz), p(0, size.y, -hz)}, inside, color);
        Face({p(-hx, 0, -hz), p(hx, 0, -hz), p(0, size.y, -hz)}, inside, color);
        Face({p(-hx, 0, hz), p(hx, 0, hz), p(0, size.y, hz)}, inside, color);
    }
}

// Takes three sides or more. The radius reaches to the corners and the first one lies on the X
// axis, so four sides of radius 1 give a diamond with corners at 1 and -1 on both axes.
void LowPolyMesh::Frustum(Vector3 base, float bottomRadius, float topRadius, float height, int sides,
                          platform::Color32 color) {
    const Vector3 inside = base + Vector3{0.0f, height * 0.5f, 0.0f};
    const auto ring = [&](float radius, float y, int i) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        return base + Vector3{radius * std::cos(angle), y, radius * std::sin(angle)};
    };
    std::vector<Vector3> bottom;
    std::vector<Vector3> top;
    for (int i = 0; i < sides; ++i) {
        bottom.push_back(ring(bottomRadius, 0.0f, i));
        top.push_back(ring(topRadius, height, i));
        const int next = (i + 1) % sides;
        // In a cone the top ring shrinks to a point: the sides become triangles, and no top face
        // is added below.
        if (topRadius > 0.0f) {
            Face({ring(bottomRadius, 0.0f, i), ring(bottomRadius, 0.0f, next), ring(topRadius, height, next),
                  ring(topRadius, height, i)},
                 inside, color);
        } else {
            Face({ring(bottomRadius, 0.0f, i), ring(bottomRadius, 0.0f, next),
                  base + Vector3{0.0f, height, 0.0f}},
                 inside, color);
        }
    }
    Face(bottom, inside, color);
    if (topRadius > 0.0f) {
        Face(top, inside, color);
    }
}

std::shared_ptr<platform::Mesh> LowPolyMesh::Build(std::string name) const {
    auto mesh = platform::Mesh::Create(std::move(name));
    mesh->SetVertices(m_vertices);
    mesh->SetNormals(m_normals);
    mesh->SetColors32(m_colors);
    mesh->SetTriangles(m_triangles);
    return mesh;
}
