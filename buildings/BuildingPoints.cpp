/*
 * Keeps a building's standing points together with a flag for each that tells whether it is taken.
 * InitFromMesh derives the points from mesh vertices, and callers then reserve an index with
 * GetFreeIndex and hand it back with ReleaseIndex.
 */
#include "buildings/BuildingPoints.h"

#include "platform/math/Random.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"

#include <algorithm>

void BuildingPoints::Init(std::vector<platform::Vector3> points) {
    m_points = std::move(points);
    // Both lists keep the same length, and replacing the points frees every reservation.
    m_inUse.assign(m_points.size(), false);
}

void BuildingPoints::InitFromMesh() {
    std::vector<platform::Vector3> points;
    if (m_pointsMesh != nullptr) {
        for (const platform::Vector3& vertex : m_pointsMesh->Vertices()) {
            auto near = std::find_if(points.begin(), points.end(), [&vertex](const platform::Vector3& point) {
                return (point - vertex).SqrMagnitude() < kMergeDistanceSquared;
            });
            // A nearby vertex pulls the kept point to the smaller value on each axis, so (1.0, 0,
            // 2.1) and (1.1, 0, 2.0) become (1.0, 0, 2.0).
            if (near != points.end()) {
                *near = platform::Vector3::Min(*near, vertex);
            } else {
                points.push_back(vertex);
            }
        }
    }
    Init(std::move(points));
}

platform::Vector3 BuildingPoints::Point(int index) const {
    return IsValidIndex(index) ? m_points[static_cast<size_t>(index)] : platform::Vector3::Zero();
}

std::optional<platform::Vector3> BuildingPoints::PointWorldSpace(int index) const {
    if (!IsValidIndex(index)) {
        return std::nullopt;
    }
    return GetTransform()->TransformPoint(m_points[static_cast<size_t>(index)]);
}

int BuildingPoints::GetFreeIndex() {
    const int count = NumPoints();
    if (count == 0) {
        return -1;
    }
    int index = platform::Random::Range(0, count);
    // Walks on from the random start and wraps: with 4 points, start 2, and 2 and 3 taken, it
    // tries 3 and settles on 0.
    for (int looked = 1; looked < count && m_inUse[static_cast<size_t>(index)]; ++looked) {
        index = (index + 1) % count;
    }
    // The walk may also stop on a taken point after trying all of them.
    if (m_inUse[static_cast<size_t>(index)]) {
        return -1;
    }
    m_inUse[static_cast<size_t>(index)] = true;
    return index;
}

void BuildingPoints::ReleaseIndex(int index) {
    if (IsValidIndex(index)) {
        m_inUse[static_cast<size_t>(index)] = false;
    }
}
