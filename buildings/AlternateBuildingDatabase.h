#pragma once

#include "buildings/BuildingData.h"
#include "core/EntityTypeDictionary.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

// A second table of building records for an alternative set of looks; nothing in the game reads it yet.
class AlternateBuildingDatabase : public platform::Component {
public:
    static inline AlternateBuildingDatabase* Instance = nullptr;

    EntityTypeDictionary<BuildingData*> m_buildingData;
    std::vector<std::string> m_typeStrings;

    bool Exists(EntityType entityType) const { return m_buildingData.ContainsKey(entityType); }
    // Null when the table lacks the type.
    BuildingData* GetBuildingData(EntityType entityType) const;
    void Refresh() { Init(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
};
