#include "platform/sdl/GlDrawGroups.h"

#include <functional>

namespace platform::sdl {

std::size_t GlDrawGroups::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<const Mesh*>()(key.Geometry);
    hash = hash * 31 + static_cast<std::size_t>(key.SubMesh);
    hash = hash * 31 + static_cast<std::size_t>(key.Queue);
    return hash * 2 + (key.CullBackFaces ? 1 : 0);
}

void GlDrawGroups::Add(const Mesh& mesh, int subMesh, int queue, bool cullBackFaces,
                       const SurfaceValues& values, const Matrix4x4& localToWorld) {
    std::vector<std::size_t>& candidates = m_byKey[{&mesh, subMesh, queue, cullBackFaces}];
    for (const std::size_t index : candidates) {
        if (m_groups[index].Values == values) {
            m_groups[index].Placements.push_back(localToWorld);
            return;
        }
    }
    if (m_used == m_groups.size()) {
        m_groups.emplace_back();
    }
    Group& group = m_groups[m_used];
    group.Geometry = &mesh;
    group.SubMesh = subMesh;
    group.Queue = queue;
    group.CullBackFaces = cullBackFaces;
    group.Values = values;
    group.Placements.clear();
    group.Placements.push_back(localToWorld);
    candidates.push_back(m_used);
    ++m_used;
}

void GlDrawGroups::Clear() {
    // Keys of meshes long gone would pile up over a session.
    if (m_byKey.size() > 4 * m_used + 256) {
        m_byKey.clear();
    }
    m_used = 0;
    for (auto& [key, candidates] : m_byKey) {
        candidates.clear();
    }
}

} // namespace platform::sdl
