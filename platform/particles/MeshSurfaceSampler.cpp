/*
 * Picks random surface points in two steps: Prepare builds a table of running triangle areas, and
 * Next searches it with a random number, then places a point inside the triangle found. Next reads
 * vertices through the stored mesh pointer, so the mesh must still be alive and unchanged since
 * Prepare.
 */
#include "platform/particles/MeshSurfaceSampler.h"

#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool MeshSurfaceSampler::Prepare(const Mesh& mesh, Vector3 scale) {
    // An address can be reused by another mesh, so the id is compared too.
    if (m_mesh == &mesh && m_meshId == mesh.Id() && m_version == mesh.Version() && m_scale == scale) {
        return !m_cumulativeArea.empty() && m_cumulativeArea.back() > 0.0f;
    }
    m_mesh = &mesh;
    m_meshId = mesh.Id();
    m_version = mesh.Version();
    m_scale = scale;
    m_cumulativeArea.clear();
    m_indices.clear();
    const std::vector<Vector3>& vertices = mesh.Vertices();
    float total = 0.0f;
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
        const std::vector<int>& triangles = mesh.Triangles(sub);
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            // Corners are scaled before measuring, because uneven scale changes the triangles'
            // relative areas.
            Vector3 a = Vector3::Scale(vertices[static_cast<size_t>(triangles[i])], scale);
            Vector3 b = Vector3::Scale(vertices[static_cast<size_t>(triangles[i + 1])], scale);
            Vector3 c = Vector3::Scale(vertices[static_cast<size_t>(triangles[i + 2])], scale);
            total += Vector3::Cross(b - a, c - a).Magnitude() * 0.5f;
            m_cumulativeArea.push_back(total);
            m_indices.insert(m_indices.end(), {triangles[i], triangles[i + 1], triangles[i + 2]});
        }
    }
    return total > 0.0f;
}

MeshSurfaceSampler::Sample MeshSurfaceSampler::Next(RandomSource& random) const {
    if (m_mesh == nullptr || m_cumulativeArea.empty()) {
        return {};
    }
    float pick = random.Value() * m_cumulativeArea.back();
    // Areas 1 and 3 give the table 1, 4: a pick of 0.5 finds triangle 0 and 2.5 finds triangle 1,
    // which gets three quarters of the picks.
    auto it = std::lower_bound(m_cumulativeArea.begin(), m_cumulativeArea.end(), pick);
    size_t triangle =
        std::min(static_cast<size_t>(it - m_cumulativeArea.begin()), m_cumulativeArea.size() - 1);
    const std::vector<Vector3>& vertices = m_mesh->Vertices();
    Vector3 a = Vector3::Scale(vertices[static_cast<size_t>(m_indices[triangle * 3])], m_scale);
    Vector3 b = Vector3::Scale(vertices[static_cast<size_t>(m_indices[triangle * 3 + 1])], m_scale);
    Vector3 c = Vector3::Scale(vertices[static_cast<size_t>(m_indices[triangle * 3 + 2])], m_scale);
    // Square root of one factor spreads points evenly over the triangle.
    float r1 = std::sqrt(random.Value());
    float r2 = random.Value();
    // The three weights add up to 1, which keeps the point inside the triangle.
    Vector3 position = a * (1.0f - r1) + b * (r1 * (1.0f - r2)) + c * (r1 * r2);
    Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
    return {position, normal.SqrMagnitude() > 0.0f ? normal : Vector3::Up()};
}

} // namespace platform
