#pragma once

#include "core/EntityRarity.h"
#include "core/EntityType.h"
#include "platform/math/Random.h"
#include "progression/BucketSelector.h"
#include "progression/DeliveryConfig.h"
#include "progression/DeliverySelectorRecord.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

class DeliveryBucket;

// Draws the contents of deliveries from the four rarity buckets, with weights that remember the past.
// A plain object owned by the delivery database.
class DeliverySelector {
public:
    using BucketSelector = ::BucketSelector;
    using Snapshot = DeliverySelectorRecord;

    // One counter for the whole program: a new selector keeps it, a restore sets it.
    static inline int TotalPullCount = 0;

    // One bucket selector per rarity 0..3 (a missing bucket gives an empty selector).
    void Init(std::span<const DeliveryBucket* const> deliveryBucketsByRarity,
              std::span<const int> autoGemSequence);

    // None, with an error line and nothing advanced, when a rolled rarity has no item at the level.
    std::optional<Delivered> GetNextDelivery(int gameLevel, EntityType deliveryType);

    int TotalDeliveryCount() const { return m_totalDeliveryCount; }
    int AutoGemIndex() const { return m_autoGemIndex; }
    int TotalPullCountRarity(int rarity) const { return m_totalPullCountRarity[static_cast<size_t>(rarity)]; }
    int TotalPullCountAutoGems() const { return m_totalPullCountAutoGems; }
    int TotalAutoGemsQuantity() const { return m_totalAutoGemsQuantity; }
    const BucketSelector* GetBucketSelector(int rarity) const;
    BucketSelector* GetBucketSelector(int rarity);
    // The random sources of the alternate chance and of the rarity rolls, for reproducible runs.
    platform::RandomSource& Random1() { return m_random1; }
    platform::RandomSource& Random2() { return m_random2; }

    Snapshot TakeSnapshot() const;
    // Null or a record without buckets changes nothing.
    void Restore(const Snapshot* data);
    // One log line per rarity with its saved weights.
    static void DebugPrint(const Snapshot& data, std::string_view prefix);

    void TestCollectBatch();
    void RunTests();

private:
    std::vector<BucketSelector> m_bucketSelector;
    std::array<int, 4> m_itemCountThisDelivery{};
    std::vector<int> m_autoGemSequence;
    int m_autoGemIndex = 0;
    platform::RandomSource m_random1 = platform::RandomSource::FromShared();
    platform::RandomSource m_random2 = platform::RandomSource::FromShared();
    int m_totalDeliveryCount = 0;
    std::array<int, 4> m_totalPullCountRarity{};
    int m_totalPullCountAutoGems = 0;
    int m_totalAutoGemsQuantity = 0;
    std::vector<int> m_results;
    std::string m_log;
};
