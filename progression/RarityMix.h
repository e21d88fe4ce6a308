#pragma once

#include "platform/storage/JsonRecord.h"

// One value per rarity band 0..3: percent chances of a card's rarity in a delivery configuration, counts of
// a rarity bag for citizen arrivals.
struct RarityMix {
    int Rarity0 = 0;
    int Rarity1 = 0;
    int Rarity2 = 0;
    int Rarity3 = 0;

    int Total() const { return Rarity0 + Rarity1 + Rarity2 + Rarity3; }

    PLATFORM_JSON_RECORD(RarityMix, Rarity0, Rarity1, Rarity2, Rarity3);
};
