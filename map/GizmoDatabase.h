#pragma once

#include "core/EntityTypeDictionary.h"
#include "map/GizmoData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

// The table of road-prop types, built from the GizmoData entries on the database's children. A scene
// singleton.
class GizmoDatabase : public platform::Component {
public:
    static inline GizmoDatabase* Instance = nullptr;

    // Null for a type the table does not hold.
    GizmoData* GetGizmoData(EntityType entityType) const;
    // The name of the entry's object; empty for a type the table does not hold.
    std::string GetGizmoName(EntityType entityType) const;
    void Refresh();

    EntityTypeDictionary<platform::Ref<GizmoData>> m_gizmoData;

protected:
    void Awake() override;
    void OnDestroy() override;
};
