/*
 * Checks the item list of one rarity and turns it into a table of counts, so that asking how many
 * items a level offers is a single array read. Init must run once Items is filled and again after
 * Items changes, because nothing else refreshes the table.
 */
#include "progression/DeliveryBucket.h"

#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "core/Entity.h"
#include "core/Utils.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"

void DeliveryBucket::Init(EntityRarity rarity) {
    m_rarity = rarity;
    const std::string bucketName = platform::EnumToString(rarity);
    for (const DeliveryItem& item : Items) {
        if (Entity::IsBuilding(item.Type)) {
            const BuildingData* data = BuildingDatabase::Instance != nullptr
                                           ? BuildingDatabase::Instance->GetBuildingData(item.Type)
                                           : nullptr;
            // A building whose data cannot be found is not reported, as there is no rarity to
            // compare.
            if (data != nullptr && data->m_entityRarity != rarity) {
                platform::Log::Error(Utils::Format("Building {0} ({1}) found in {2} delivery bucket",
                                                   platform::EnumToString(item.Type),
                                                   platform::EnumToString(data->m_entityRarity), bucketName));
            }
        } else if (!Entity::IsCurrency(item.Type)) {
            platform::Log::Error(Utils::Format("Unexpected item {0} found in {1} delivery bucket",
                                               platform::EnumToString(item.Type), bucketName));
        }
    }
    // Counts are cumulative: items starting at levels 0, 3 and 3 give 1 for levels 0 to 2 and 3
    // from level 3 on.
    for (int level = 0; level <= kMaxGameLevel; ++level) {
        int count = 0;
        for (const DeliveryItem& item : Items) {
            count += item.StartGameLevel <= level ? 1 : 0;
        }
        m_numItemsByGameLevel[static_cast<size_t>(level)] = count;
    }
}

int DeliveryBucket::NumItemsAvailable(int gameLevel) const {
    // The guard keeps the level within the array, whose last index is kMaxGameLevel.
    if (gameLevel < 0 || gameLevel > kMaxGameLevel) {
        return 0;
    }
    return m_numItemsByGameLevel[static_cast<size_t>(gameLevel)];
}
