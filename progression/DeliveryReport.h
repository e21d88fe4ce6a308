/*
 * Plain data that goes to and from JSON. The selector's draw fills in the header fields and totals
 * before it pulls from the buckets, and sizes the pull list in advance.
 */
#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "platform/storage/JsonRecord.h"
#include "progression/RarityMix.h"

#include <array>
#include <cstdint>
#include <vector>

// How the delivery selector drew one pack: the rarity rolls and every pull from the buckets.
struct DeliveryReport {
    struct BucketItemData {
        EntityType entityType = EntityType::None;
        int pullsSinceLastPick = 0;
        bool itemAlreadyInBatch = false;
        bool available = false;
        bool urgent = false;
        bool unpickedStreak = false;
        int weightIn = 0;
        int weightUse = 0;
        int weightOut = 0;
        PLATFORM_JSON_RECORD(BucketItemData, entityType, pullsSinceLastPick, itemAlreadyInBatch, available,
                             urgent, unpickedStreak, weightIn, weightUse, weightOut);
    };

    struct PullData {
        int pullNumberBucket = 0;
        int pullNumberGlobal = 0;
        EntityRarity rarity = EntityRarity::None;
        int numItemsAvailable = 0;
        int unpickedStreakThreshold = 0;
        std::vector<BucketItemData> bucketItems;
        int chosenIndex = 0;
        int chosenQty = 0;
        PLATFORM_JSON_RECORD(PullData, pullNumberBucket, pullNumberGlobal, rarity, numItemsAvailable,
                             unpickedStreakThreshold, bucketItems, chosenIndex, chosenQty);
    };

    // 64-bit binary date form of the local time of the draw.
    int64_t localTime = 0;
    // The selector's running delivery count, with this delivery included.
    int deliveryNumber = 0;
    EntityType deliveryType = EntityType::None;
    int gameLevel = 0;
    std::vector<RarityMix> rarityMixes;
    // One entry per mix, in the order rolled; the items are grouped by rarity instead. The first
    // entry stays None when gems take that slot.
    std::vector<EntityRarity> rarityChosen;
    int autoGemQty = 0;
    // The position in the gem sequence used for this draw, before it advances; -1 for other
    // trucks.
    int autoGemIndex = -1;
    std::array<int, 4> itemCountPerRarity{};
    // The running totals include this delivery's rolled cards but not its alternate card.
    int totalPullsRarity0 = 0;
    int totalPullsRarity1 = 0;
    int totalPullsRarity2 = 0;
    int totalPullsRarity3 = 0;
    int totalPullsAutoGems = 0;
    int totalAutoGemsQty = 0;
    // One entry per card, plus a last one when the pack offers an alternate.
    std::vector<PullData> pullData;

    PLATFORM_JSON_RECORD(DeliveryReport, localTime, deliveryNumber, deliveryType, gameLevel, rarityMixes,
                         rarityChosen, autoGemQty, autoGemIndex, itemCountPerRarity, totalPullsRarity0,
                         totalPullsRarity1, totalPullsRarity2, totalPullsRarity3, totalPullsAutoGems,
                         totalAutoGemsQty, pullData);
};
