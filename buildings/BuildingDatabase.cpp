/*
 * Indexes the BuildingData records among its children by entity type and serves lookups and icons
 * from that index. Awake claims the singleton and then runs Init, which sorts the records and
 * passes each through Accept; only accepted ones reach the index and the type strings.
 * GetBuildingData reads the index, whereas FindRecordInScene walks the children directly and works
 * without it. GetIcon writes the pictures it draws back into the level records.
 */
#include "buildings/BuildingDatabase.h"

#include "buildings/BuildingLevel.h"
#include "core/Entity.h"
#include "core/EntityRecords.h"
#include "core/Utils.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/text/EnumNames.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

void BuildingDatabase::Awake() {
    Utils::StartUpRoutine();
    // A database that fails to claim the instance stops here and leaves its own table unfilled.
    if (!platform::SingletonGuard::Claim(Instance, this, "BuildingDatabase")) {
        return;
    }
    Init();
}

void BuildingDatabase::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

BuildingData* BuildingDatabase::GetBuildingData(EntityType entityType) const {
    // Find returns a pointer to the stored pointer, so null here means there is no entry for the
    // type.
    BuildingData* const* found = m_buildingData.Find(entityType);
    if (found == nullptr) {
        platform::Log::Error("no BuildingData for entity: " + platform::EnumToString(entityType));
        return nullptr;
    }
    return *found;
}

void BuildingDatabase::Init() {
    m_buildingData.Clear();
    m_typeStrings.clear();
    std::vector<BuildingData*> records = GetComponentsInChildren<BuildingData>();
    // Sorting by the enum's number fixes the order of the table and its log. Being stable, it
    // keeps records of one type in child order, so the first acceptable one wins in Accept.
    std::stable_sort(records.begin(), records.end(), [](const BuildingData* a, const BuildingData* b) {
        return static_cast<int32_t>(a->m_entityType) < static_cast<int32_t>(b->m_entityType);
    });
    std::vector<BuildingData*> kept;
    for (BuildingData* record : records) {
        if (Accept(*record)) {
            kept.push_back(record);
        }
    }
    EntityRecords::LogTable(kept, Entity::BuildingTypes, "BuildingData", "Building");
}

bool BuildingDatabase::Accept(BuildingData& record) {
    // Init runs before any rejection, so level and content faults are logged for rejected records
    // as well.
    const bool levelsUsable = record.Init();
    const std::string& name = record.GetName();
    if (!Entity::IsBuilding(record.m_entityType)) {
        platform::Log::Error(
            platform::Format("unexpected BUILDING EntityType in {0}: {1}", name, record.m_entityType));
        return false;
    }
    if (BuildingData* const* first = m_buildingData.Find(record.m_entityType)) {
        platform::Log::Error(platform::Format("duplicate entity type {0} ({1} and {2})", record.m_entityType,
                                              name, (*first)->GetName()));
        return false;
    }
    if (!levelsUsable) {
        platform::Log::Error(platform::Format("rejected {0}: its levels must run from 1 without gaps", name));
        return false;
    }
    // Added only after every check, so a record with unusable levels does not block a later one of
    // the same type. The table points at the child component and holds no copy.
    m_buildingData.Add(record.m_entityType, &record);
    m_typeStrings.push_back(
        platform::Format("Entity {0:000}: {1}", static_cast<int32_t>(record.m_entityType), name));
    return true;
}

void BuildingDatabase::FixVariants() {
    for (BuildingLevel* level : GetComponentsInChildren<BuildingLevel>(true)) {
        // A level without variants has no front element to write to. An icon already set on the
        // first look is overwritten.
        if (!level->m_variants.empty()) {
            level->m_variants.front().m_icon = level->m_icon;
        }
    }
}

platform::SpritePtr BuildingDatabase::GetIcon(const BuildingData& data, int level, int variant) const {
    BuildingLevel* record = data.GetBuildingLevel(level);
    if (record == nullptr) {
        return nullptr;
    }
    const int looks = static_cast<int>(record->m_variants.size());
    // With three looks, 5 becomes 2 and -1 becomes 0. Without looks the upper bound would be -1,
    // which std::clamp does not allow, so 0 is set directly.
    variant = looks > 0 ? std::clamp(variant, 0, looks - 1) : 0;
    // This must stay a reference: the assignment below stores the drawn icon in the record, and a
    // copy would be redrawn on every call.
    platform::SpritePtr& icon =
        variant == 0 ? record->m_icon : record->m_variants[static_cast<size_t>(variant)].m_icon;
    // Calling an empty std::function throws, so without a drawer the missing icon is returned as
    // null.
    if (!icon && m_drawIcon) {
        icon = m_drawIcon(data, level, variant);
    }
    if (variant == 0 && looks > 0 && !record->m_variants.front().m_icon) {
        record->m_variants.front().m_icon = icon;
    }
    return icon;
}

const BuildingData* BuildingDatabase::FindRecordInScene(EntityType entityType) {
    const auto* database = platform::FindObjectOfType<BuildingDatabase>(true);
    if (database == nullptr) {
        return nullptr;
    }
    // The record comes back as authored, without Init being run here, so its level table may still
    // be empty.
    for (const BuildingData* data : database->GetComponentsInChildren<BuildingData>(true)) {
        if (data->m_entityType == entityType) {
            return data;
        }
    }
    return nullptr;
}
