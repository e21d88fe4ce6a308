#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

// One rarity pool of citizen cars; the pool's cars are the children of its object.
class CitizenRarityData : public platform::Copyable<CitizenRarityData> {
public:
    // What one citizen of the pool consumes.
    struct ResourceDemand {
        float m_foodUsagePerSec = 0.0f;
        int m_foodRequirement = 0;
    };

    EntityRarity m_entityRarity = EntityRarity::Rarity0;
    int m_acceptPriceCoins = 0;
    ResourceDemand m_resourceDemand;
    std::string m_notes;
    // The registered car types of the pool, ascending; written by the database.
    std::vector<EntityType> m_citizenVehicles;
};
