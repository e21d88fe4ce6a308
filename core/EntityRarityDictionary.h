#pragma once

#include "core/EntityRarity.h"
#include "core/SerializableDictionary.h"

// Keys are stored as their numbers.
template <typename T>
class EntityRarityDictionary : public SerializableDictionary<EntityRarity, T, EntityRarityComparer> {
public:
    using SerializableDictionary<EntityRarity, T, EntityRarityComparer>::SerializableDictionary;
};
