#pragma once

#include "core/EntityRarity.h"
#include "core/EntityRarityDictionary.h"
#include "core/EntityType.h"
#include "progression/RarityMix.h"

#include <array>
#include <functional>
#include <vector>

class CitizenRarityData;

// Chooses who arrives next at the gate: a rarity drawn from a bag refilled from a cycle of rarity buckets
// (only Common below city level 3), then a car type walked cyclically through a shuffled list per rarity,
// passing over types already in the city. A plain object owned by the citizen arrivals.
class CitizenSelector {
public:
    static constexpr int kFirstMixedLevel = 3;

    // What the selector reads of the running city; the defaults ask the game context and the map.
    struct City {
        std::function<int()> GameLevel;
        std::function<bool(EntityType)> IsCitizenOnMap;
    };

    CitizenSelector();
    explicit CitizenSelector(City city);

    // A new city: the bag filled from bucket 0. `rarityMixBuckets` is shared, not copied.
    void Init(const std::vector<RarityMix>* rarityMixBuckets,
              const EntityRarityDictionary<CitizenRarityData*>& citizenData);
    // From a save record: the bag as saved (rarities outside 0..3 dropped), not refilled here.
    void Init(const std::vector<RarityMix>* rarityMixBuckets,
              const EntityRarityDictionary<CitizenRarityData*>& citizenData,
              const std::vector<EntityRarity>& availableRarities, int rarityMixBucketIndex);

    EntityRarity GetNextRarity();
    // None only when even the Common list is empty.
    EntityType GetNextCitizenVehicle(EntityRarity rarity);

    std::vector<EntityRarity> AvailableRarities() const { return m_availableRarities; }
    int RarityMixBucketIndex() const { return m_rarityMixBucketIndex; }

private:
    void InitCommon(const std::vector<RarityMix>* rarityMixBuckets,
                    const EntityRarityDictionary<CitizenRarityData*>& citizenData);
    void ActivateBucket(int bucket);

    City m_city;
    std::array<std::vector<EntityType>, 4> m_citizenVehiclesRandomised;
    std::array<int, 4> m_citizenVehiclesIndex{};
    const std::vector<RarityMix>* m_rarityMixBuckets = nullptr;
    int m_rarityMixBucketIndex = 0;
    std::vector<EntityRarity> m_availableRarities;
};
