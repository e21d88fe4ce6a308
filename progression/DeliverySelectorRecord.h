/*
 * Holds the delivery selector's saved state as plain data for JSON storage, with no logic of its
 * own. All counters start at 0, so a fresh record describes a player with no deliveries yet.
 */
#pragma once

#include "platform/storage/JsonRecord.h"
#include "progression/BucketSelectorRecord.h"

#include <optional>
#include <vector>

struct DeliverySelectorRecord {
    // One per rarity, Rarity0 first; missing means nothing was saved.
    std::optional<std::vector<BucketSelectorRecord>> BucketSelectors;
    int AutoGemIndex = 0;
    int TotalDeliveries = 0;
    int TotalPulls = 0;
    int TotalPullsRarity0 = 0;
    int TotalPullsRarity1 = 0;
    int TotalPullsRarity2 = 0;
    int TotalPullsRarity3 = 0;
    int TotalPullsAutoGems = 0;
    int TotalAutoGemsQty = 0;
    // The stored fields are named again here, so a field added above has to be added to this list
    // too.
    PLATFORM_JSON_RECORD(DeliverySelectorRecord, BucketSelectors, AutoGemIndex, TotalDeliveries, TotalPulls,
                         TotalPullsRarity0, TotalPullsRarity1, TotalPullsRarity2, TotalPullsRarity3,
                         TotalPullsAutoGems, TotalAutoGemsQty);
};
