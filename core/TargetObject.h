#pragma once

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

// What the placement overlay follows: a building or road being placed, its transform, and the camera
// distance at which it is framed.
class TargetObject {
public:
    enum class Kind { Building, Road };

    TargetObject(Kind kind, platform::Transform* transform, float idealLookDist)
        : m_transform(transform), m_idealLookDist(idealLookDist), m_kind(kind) {}

    bool IsBuilding() const { return m_kind == Kind::Building; }
    bool IsRoad() const { return m_kind == Kind::Road; }
    // Null once the target's object is destroyed.
    platform::Transform* GetTransform() const { return m_transform.Get(); }
    float IdealLookDist() const { return m_idealLookDist; }

private:
    platform::Ref<platform::Transform> m_transform;
    float m_idealLookDist = 0.0f;
    Kind m_kind;
};
