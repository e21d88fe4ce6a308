#include "map/GizmoDatabase.h"

#include "core/Entity.h"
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
    m_gizmoData = EntityTypeDictionary<platform::Ref<GizmoData>>();
    std::vector<GizmoData*> entries = GetComponentsInChildren<GizmoData>();
    // Stable, so the first of two entries of a type stays first and wins.
    std::stable_sort(entries.begin(), entries.end(), [](const GizmoData* a, const GizmoData* b) {
        return static_cast<int32_t>(a->m_entityType) < static_cast<int32_t>(b->m_entityType);
    });
    std::string summary;
    for (GizmoData* entry : entries) {
        if (!entry->GetGameObject()->ActiveInHierarchy()) {
            continue;
        }
        const std::string& name = entry->GetName();
        if (!Entity::IsGizmo(entry->m_entityType)) {
            platform::Log::Error(
                platform::Format("unexpected EntityType in {0}: {1}", name, entry->m_entityType));
            continue;
        }
        if (const GizmoData* first = GetGizmoData(entry->m_entityType)) {
            platform::Log::Error(platform::Format("duplicate entity type {0} ({1} and {2})",
                                                  entry->m_entityType, name, first->GetName()));
            continue;
        }
        m_gizmoData.Add(entry->m_entityType, platform::Ref<GizmoData>(entry));
        summary += platform::Format(" [{0}:{1}]", static_cast<int32_t>(entry->m_entityType), name);
    }
    for (EntityType type : Entity::GizmoTypes) {
        if (!m_gizmoData.ContainsKey(type)) {
            platform::Log::Error("missing GizmoData for " + platform::EnumToString(type));
        }
    }
    platform::Log::Info(platform::Format("Gizmo types ({0}): {1}", m_gizmoData.Count(), summary));
}
