#pragma once

#include "core/EntityTypeDictionary.h"
#include "platform/storage/JsonRecord.h"

#include <cstdint>
#include <optional>

// Saved with the city as "Shop"; cards still flying to the HUD are counted. Counts are read wide, so a
// count beyond the inventory's limit is refused on its own instead of failing the whole city.
struct ShopRecord {
    using CardCounts = EntityTypeDictionary<int64_t>;
    std::optional<CardCounts> Cards;
    PLATFORM_JSON_RECORD(ShopRecord, Cards);
};
