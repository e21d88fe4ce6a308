/*
 * Shuffles a pool's car types by drawing from a shrinking copy, so each entry comes out exactly
 * once and an empty pool gives an empty list.
 */
#include "vehicles/CitizenRarityData.h"

#include "platform/math/Random.h"

std::vector<EntityType> CitizenRarityData::CitizenVehiclesRandomised() const {
    std::vector<EntityType> remaining = m_citizenVehicles;
    std::vector<EntityType> result(remaining.size());
    for (EntityType& slot : result) {
        const int index = platform::Random::Range(0, static_cast<int>(remaining.size()));
        slot = remaining[static_cast<size_t>(index)];
        remaining.erase(remaining.begin() + index);
    }
    return result;
}
