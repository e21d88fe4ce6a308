#pragma once

#include "buildings/ResourceType.h"
#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "core/WRPType.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

// The editor-authored record of one building type. The least form: identity, commute role, resource and
// footprint; the levels come with the building tables.
class BuildingData : public platform::Copyable<BuildingData> {
public:
    std::string m_title;
    int32_t m_numberOfVariants = 1;
    EntityType m_entityType = EntityType::None;
    EntityRarity m_entityRarity = EntityRarity::None;
    WRPType m_WRPType = WRPType::None;
    ResourceType m_resourceType = ResourceType::None;
    int32_t m_tileSizeX = 0;
    int32_t m_tileSizeY = 0;
    std::string m_description;
    bool m_hiddenCard = false;
};
