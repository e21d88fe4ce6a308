/*
 * Holds a bucket selector's saved state as JSON, both arrays indexed by bucket item.
 */
#pragma once

#include "platform/storage/JsonRecord.h"

#include <vector>

struct BucketSelectorRecord {
    std::vector<int> ItemWeights;
    std::vector<int> PullsSinceLastPick;
    int PullsFromThisBucket = 0;
    PLATFORM_JSON_RECORD(BucketSelectorRecord, ItemWeights, PullsSinceLastPick, PullsFromThisBucket);
};
