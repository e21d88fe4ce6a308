#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Mesh;
}

// The spots on a building model where arriving citizens stand, in model-root space; each is handed out
// to at most one citizen at a time.
class BuildingPoints : public platform::Copyable<BuildingPoints> {
public:
    // Vertices closer than about 0.1135 units mark one point.
    static constexpr float kMergeDistanceSquared = 0.012890626f;

    std::shared_ptr<platform::Mesh> m_pointsMesh;

    void Init(std::vector<platform::Vector3> points);
    void InitFromMesh();

    int NumPoints() const { return static_cast<int>(m_points.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < NumPoints(); }
    // Zero for an index outside the list.
    platform::Vector3 Point(int index) const;
    // Null for an index outside the list: a citizen may hold an index from the model before an upgrade.
    std::optional<platform::Vector3> PointWorldSpace(int index) const;
    bool IsInUse(int index) const { return IsValidIndex(index) && m_inUse[static_cast<size_t>(index)]; }

    // A free point, marked in use, from a random start; -1 when none is free.
    int GetFreeIndex();
    // An index outside the list is ignored.
    void ReleaseIndex(int index);

protected:
    void Awake() override { InitFromMesh(); }

private:
    std::vector<platform::Vector3> m_points;
    std::vector<bool> m_inUse;
};
