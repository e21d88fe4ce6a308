/*
 * Collects the GizmoData entries below this object into a table keyed by type, which Gizmo::Init
 * reads to find a prop's model. Awake fills the table only for the instance that wins the
 * singleton claim. Lookups see the entries as of the last Refresh, so later changes to the
 * children need another one.
 */
#include "map/GizmoDatabase.h"

#include "core/Entity.h"
#include "core/EntityRecords.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <vector>

void GizmoDatabase::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "GizmoDatabase")) {
        return;
    }
    Refresh();
}

void GizmoDatabase::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

GizmoData* GizmoDatabase::GetGizmoData(EntityType entityType) const {
    const platform::Ref<GizmoData>* found = m_gizmoData.Find(entityType);
    return found != nullptr ? found->Get() : nullptr;
}

std::string GizmoDatabase::GetGizmoName(EntityType entityType) const {
    const GizmoData* data = GetGizmoData(entityType);
    return data != nullptr ? data->GetName() : std::string();
}

void GizmoDatabase::Refresh() {
    // Starting from an empty table drops types whose entries have gone since the last Refresh.
    m_gizmoData = EntityTypeDictionary<platform::Ref<GizmoData>>();
    std::vector<GizmoData*> active = GetComponentsInChildren<GizmoData>();
    // Entries on inactive objects are removed before validation, so deactivating an object takes
    // its type out of the table.
    std::erase_if(active,
                  [](const GizmoData* entry) { return !entry->GetGameObject()->ActiveInHierarchy(); });
    const std::vector<GizmoData*> kept =
        EntityRecords::KeepValid(std::move(active), Entity::IsGizmo, "unexpected EntityType in {0}: {1}");
    for (GizmoData* entry : kept) {
        m_gizmoData.Add(entry->m_entityType, platform::Ref<GizmoData>(entry));
    }
    EntityRecords::LogTable(kept, Entity::GizmoTypes, "GizmoData", "Gizmo");
}
