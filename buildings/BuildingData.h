#pragma once

#include "buildings/BuildingLevel.h"
#include "buildings/ResourceType.h"
#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "core/WRPType.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The editor-authored record of one building type; its levels are BuildingLevel records on child objects.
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
    std::vector<std::string> m_levelStrings;
    bool m_hiddenCard = false;
    int32_t m_startLevel = 999;
    int32_t m_endLevel = -1;

    // Builds the levels from the active child records. False when the levels do not run 1, 2, ... without
    // gaps: callers look levels up by number, so such a type cannot be used.
    bool Init();

    // Null when the type has no such level.
    BuildingLevel* GetBuildingLevel(int level) const;
    BuildingLevel* GetNextBuildingLevel(int level) const { return GetBuildingLevel(level + 1); }
    BuildingLevel* GetPrevBuildingLevel(int level) const { return GetBuildingLevel(level - 1); }
    BuildingLevel* GetLastBuildingLevel() const { return GetBuildingLevel(m_endLevel); }
    bool IsLastLevel(int level) const { return level >= m_endLevel; }

    const std::map<int, BuildingLevel*>& BuildingLevels() const { return m_buildingLevels; }
    bool IsPowerProducingBuilding() const { return m_isPowerProducingBuilding; }
    bool IsPowerConsumingBuilding() const { return m_isPowerConsumingBuilding; }

    // The first run of decimal digits in the name; -1 without one.
    static int ParseLevelNumber(std::string_view name);

private:
    std::vector<BuildingLevel*> GatherLevels();
    bool CheckLevelRun(size_t recordCount) const;
    void AddLevels(const std::vector<BuildingLevel*>& levels);
    void ReportContentFaults() const;

    std::map<int, BuildingLevel*> m_buildingLevels;
    bool m_isPowerProducingBuilding = false;
    bool m_isPowerConsumingBuilding = false;
};
