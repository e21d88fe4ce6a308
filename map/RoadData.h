#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"

#include <string>

// The table entry of one road piece: its type and the object templates of its three damage looks.
class RoadData : public platform::Component {
public:
    EntityType m_entityType = EntityType::RoadStraight;
    std::string m_prefabNormal;
    std::string m_prefabWarning;
    std::string m_prefabDamaged;
};
