#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"

#include <array>
#include <memory>
#include <string>

namespace platform {
class Mesh;
}

// The table entry of one road piece: its type and the object templates of its three damage looks.
class RoadData : public platform::Component {
public:
    EntityType m_entityType = EntityType::RoadStraight;
    std::string m_prefabNormal;
    std::string m_prefabWarning;
    std::string m_prefabDamaged;
    // The sides the piece joins its neighbours on, unturned.
    int m_openSideCount = 0;
    // By damage state: the template's mesh without the faces that neighbours at rest hide, for a piece at
    // rest whose every open side meets one; null where the template's own mesh always shows.
    std::array<std::shared_ptr<platform::Mesh>, 3> m_joinedMeshes;
};
