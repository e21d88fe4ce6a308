/*
 * Chooses the next citizen car in two steps: a rarity is drawn from a bag filled from the current
 * mix bucket, then a car type is taken from that rarity's shuffled list. One of the two Init
 * methods has to run first, either to open the first bucket or to restore a saved bag. The game
 * level and the cars on the map are asked for through callbacks, which a caller may supply itself.
 */
#include "vehicles/CitizenSelector.h"

#include "core/Entity.h"
#include "core/GameContext.h"
#include "map/Map.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "vehicles/CitizenRarityData.h"

#include <algorithm>

namespace {

// The instances are looked up at each call, so a selector may be built before they exist; until
// then the level is 0 and no citizen is on the map.
CitizenSelector::City LiveCity() {
    return {[] { return GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0; },
            [](EntityType type) {
                return Map::Instance != nullptr && Map::Instance->IsCitizenOnMap(type);
            }};
}

// Slot turns a rarity straight into an array index, so a value from outside has to pass this check
// first.
bool IsBagRarity(EntityRarity rarity) {
    const int value = static_cast<int>(rarity);
    return value >= 0 && value <= 3;
}

size_t Slot(EntityRarity rarity) {
    return static_cast<size_t>(rarity);
}

} // namespace

CitizenSelector::CitizenSelector() : m_city(LiveCity()) {}

CitizenSelector::CitizenSelector(City city) : m_city(std::move(city)) {}

void CitizenSelector::InitCommon(const std::vector<RarityMix>* rarityMixBuckets,
                                 const EntityRarityDictionary<CitizenRarityData*>& citizenData) {
    for (EntityRarity rarity : Entity::Rarities) {
        CitizenRarityData* pool = nullptr;
        citizenData.TryGetValue(rarity, pool);
        m_citizenVehiclesRandomised[Slot(rarity)] =
            pool != nullptr ? pool->CitizenVehiclesRandomised() : std::vector<EntityType>{};
        m_citizenVehiclesIndex[Slot(rarity)] = 0;
    }
    // Only the pointer is kept, so the buckets have to outlive their use here.
    m_rarityMixBuckets = rarityMixBuckets;
}

void CitizenSelector::Init(const std::vector<RarityMix>* rarityMixBuckets,
                           const EntityRarityDictionary<CitizenRarityData*>& citizenData) {
    InitCommon(rarityMixBuckets, citizenData);
    m_availableRarities.clear();
    m_rarityMixBucketIndex = 0;
    ActivateBucket(0);
}

void CitizenSelector::Init(const std::vector<RarityMix>* rarityMixBuckets,
                           const EntityRarityDictionary<CitizenRarityData*>& citizenData,
                           const std::vector<EntityRarity>& availableRarities, int rarityMixBucketIndex) {
    InitCommon(rarityMixBuckets, citizenData);
    // The bag is restored as it was saved, not refilled. If it is empty, the next mixed draw moves
    // on to the following bucket.
    m_availableRarities.clear();
    for (EntityRarity rarity : availableRarities) {
        if (IsBagRarity(rarity)) {
            m_availableRarities.push_back(rarity);
        } else {
            platform::Log::Warning("CitizenSelector: dropped saved rarity " +
                                   std::to_string(static_cast<int>(rarity)));
        }
    }
    // A negative index would turn into a huge one in ActivateBucket's cast.
    m_rarityMixBucketIndex = std::max(rarityMixBucketIndex, 0);
}

void CitizenSelector::ActivateBucket(int bucket) {
    m_availableRarities.clear();
    if (m_rarityMixBuckets == nullptr || m_rarityMixBuckets->empty()) {
        return;
    }
    // The index keeps growing and wraps only here: with three buckets, index 4 uses bucket 1.
    const RarityMix& mix = (*m_rarityMixBuckets)[static_cast<size_t>(bucket) % m_rarityMixBuckets->size()];
    const std::array<int, 4> counts{mix.Rarity0, mix.Rarity1, mix.Rarity2, mix.Rarity3};
    for (EntityRarity rarity : Entity::Rarities) {
        for (int i = 0; i < counts[Slot(rarity)]; ++i) {
            m_availableRarities.push_back(rarity);
        }
    }
}

EntityRarity CitizenSelector::GetNextRarity() {
    if (m_city.GameLevel() < kFirstMixedLevel) {
        return EntityRarity::Rarity0;
    }
    // Refilled only once empty, so a bucket's mix is met exactly over its draws: counts of 3, 1, 0
    // and 0 give three Rarity0 and one Rarity1 in random order.
    if (m_availableRarities.empty()) {
        ++m_rarityMixBucketIndex;
        ActivateBucket(m_rarityMixBucketIndex);
    }
    // Content validation keeps empty buckets out; a bag that is empty anyway must not be drawn from.
    if (m_availableRarities.empty()) {
        return EntityRarity::Rarity0;
    }
    const int index = platform::Random::Range(0, static_cast<int>(m_availableRarities.size()));
    const EntityRarity rarity = m_availableRarities[static_cast<size_t>(index)];
    m_availableRarities.erase(m_availableRarities.begin() + index);
    return rarity;
}

EntityType CitizenSelector::GetNextCitizenVehicle(EntityRarity rarity) {
    if (!IsBagRarity(rarity) || m_citizenVehiclesRandomised[Slot(rarity)].empty()) {
        // A rarity without cars falls back to Rarity0, and None is returned only if that list is
        // empty too.
        if (rarity == EntityRarity::Rarity0 || m_citizenVehiclesRandomised[0].empty()) {
            return EntityType::None;
        }
        rarity = EntityRarity::Rarity0;
    }
    const std::vector<EntityType>& list = m_citizenVehiclesRandomised[Slot(rarity)];
    const int count = static_cast<int>(list.size());
    int& position = m_citizenVehiclesIndex[Slot(rarity)];
    const int start = position;
    // Moves on by one, however far the search below has to go. With start 2 and that car on the
    // map, the car at 3 is returned, and the next call starts at 3 again.
    position = (start + 1) % count;
    for (int step = 0; step < count; ++step) {
        const EntityType type = list[static_cast<size_t>((start + step) % count)];
        if (!m_city.IsCitizenOnMap(type)) {
            return type;
        }
    }
    // All cars of the list are on the map, so one of them is repeated.
    return list[static_cast<size_t>(start)];
}
