#pragma once

#include "buildings/BuildingData.h"
#include "core/EntityTypeDictionary.h"
#include "platform/math/Color32.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

// The table of building types, built from the BuildingData records on the database's children.
class BuildingDatabase : public platform::Component {
public:
    static inline BuildingDatabase* Instance = nullptr;

    // Object template of the placeholder model for a look without a template.
    std::string m_prefabGreybox;
    platform::Color32 m_windowsChromaKey{187, 228, 228, 0};
    platform::Color32 m_windowsPowerOn{187, 228, 228, 0};
    platform::Color32 m_windowsPowerOff{61, 74, 74, 0};
    platform::Color32 m_lightsChromaKey{245, 209, 120, 0};
    platform::Color32 m_lightsPowerOn{245, 209, 120, 0};
    platform::Color32 m_lightsPowerOff{96, 82, 47, 0};
    platform::Color32 m_nonCardTintDuringEdit{0, 0, 0, 170};
    EntityTypeDictionary<BuildingData*> m_buildingData;
    std::vector<std::string> m_typeStrings;
    // Draws the picture of a type's look at a level from its model; content supplies it.
    std::function<platform::SpritePtr(const BuildingData&, int level, int variant)> m_drawIcon;

    // The record of the type; logs "no BuildingData for entity: <type>" and returns null when there is none.
    BuildingData* GetBuildingData(EntityType entityType) const;
    // The record of the type from the scene's database, read from its children, so it serves while the scene
    // is still being assembled and the database has not indexed them yet; null when there is none.
    static const BuildingData* FindRecordInScene(EntityType entityType);
    void Init();
    void Refresh() { Init(); }
    // The icon of the type's look at that level (the level's own for look 0). A missing one is drawn on its
    // first use and kept in the level's record, so each is drawn once. Null for an unknown level.
    platform::SpritePtr GetIcon(const BuildingData& data, int level, int variant = 0) const;
    // Gives every level's first look the level's icon, inactive records included.
    void FixVariants();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool Accept(BuildingData& record);
};
