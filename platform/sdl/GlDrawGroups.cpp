/*
 * Collects draws into groups that can be instanced, then lists the groups by layer for drawing.
 * Add() finds a group through a hash of its key and a comparison of its values, InDrawOrder()
 * sorts the groups into layers, and Clear() readies everything for the next camera. Group slots
 * are reused, so only the first m_used entries of m_groups are live.
 */
#include "platform/sdl/GlDrawGroups.h"

#include "platform/render/Mesh.h"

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
    // Groups sharing a key differ only in values: three plain trees and one tinted copy make two
    // groups, with three placements and one.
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
    // A reused slot still holds an earlier camera's placements; clearing them keeps their memory.
    group.Placements.clear();
    group.Placements.push_back(localToWorld);
    candidates.push_back(m_used);
    ++m_used;
}

// Judges by the first placement alone. Extents are half sizes: 0.04 gives a height of 0.08, which
// is flat unscaled, but 0.16 and solid at twice the scale.
bool GlDrawGroups::IsFlat(const Group& group) {
    const float height = group.Geometry->GetBounds().extents.y * 2.0f;
    return group.Placements.front().MultiplyVector({0.0f, height, 0.0f}).Magnitude() < kFlatHeight;
}

bool GlDrawGroups::IsBackdrop(const Group& group) {
    if (group.Placements.size() != 1) {
        return false;
    }
    const Vector3 size = group.Geometry->GetBounds().extents * 2.0f;
    const Matrix4x4& placement = group.Placements.front();
    const Vector3 across = placement.MultiplyVector({size.x, 0.0f, 0.0f});
    const Vector3 deep = placement.MultiplyVector({0.0f, 0.0f, size.z});
    return across.Magnitude() > kBackdropSpan || deep.Magnitude() > kBackdropSpan;
}

GlDrawGroups::Layer GlDrawGroups::LayerOf(const Group& group) {
    if (IsBackdrop(group)) {
        return Layer::Backdrop;
    }
    return IsFlat(group) ? Layer::Flat : Layer::Solid;
}

// The pointers lead into m_groups, so the result holds only until the next Add(), Clear() or call
// of this method.
std::span<const GlDrawGroups::Group* const> GlDrawGroups::InDrawOrder() {
    m_order.clear();
    m_layers.clear();
    for (const Group& group : Groups()) {
        m_layers.push_back(LayerOf(group));
    }
    for (const Layer layer : {Layer::Solid, Layer::Flat, Layer::Backdrop}) {
        for (std::size_t i = 0; i < m_used; ++i) {
            if (m_layers[i] == layer) {
                m_order.push_back(&m_groups[i]);
            }
        }
    }
    return m_order;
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
