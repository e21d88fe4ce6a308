#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "core/TimeLength.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

// One rarity pool of citizen cars; the pool's cars are the children of its object.
class CitizenRarityData : public platform::Copyable<CitizenRarityData> {
public:
    // What one citizen of the pool consumes. Only food is read; the car-parts demand is carried content.
    struct ResourceDemand {
        float m_foodUsagePerSec = 0.0f;
        int m_foodRequirement = 0;
        float m_carPartsUsagePerSec = 0.0f;
        int m_carPartsRequirement = 0;
        float m_carPartsBoostTimeMin = 0.0f;
        float m_carPartsBoostTimeMax = 0.0f;
    };

    EntityRarity m_entityRarity = EntityRarity::Rarity0;
    TimeLength m_waitTimeAtGate;
    int m_acceptPriceCoins = 0;
    ResourceDemand m_resourceDemand;
    std::string m_notes;
    // The registered car types of the pool, ascending; written by the database.
    std::vector<EntityType> m_citizenVehicles;

    // A new uniformly random permutation of the pool's car types.
    std::vector<EntityType> CitizenVehiclesRandomised() const;
};
