#pragma once

#include "core/EntityTypeDictionary.h"
#include "platform/storage/JsonRecord.h"

#include <optional>

// Saved with the city as "Shop"; cards still flying to the HUD are counted.
struct ShopRecord {
    std::optional<EntityTypeDictionary<int>> Cards;
    PLATFORM_JSON_RECORD(ShopRecord, Cards);
};
