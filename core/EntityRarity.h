#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// Rarity band of cards, citizen cars and delivery contents.
enum class EntityRarity : int32_t {
    None = -1,
    Rarity0 = 0,
    Rarity1 = 1,
    Rarity2 = 2,
    Rarity3 = 3,
};

PLATFORM_ENUM_MEMBERS(EntityRarity, None, Rarity0, Rarity1, Rarity2, Rarity3);
