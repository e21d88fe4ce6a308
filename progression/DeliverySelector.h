#pragma once

#include "platform/storage/JsonRecord.h"
#include "progression/BucketSelectorRecord.h"
#include "progression/DeliverySelectorRecord.h"

#include <optional>
#include <span>
#include <vector>

class DeliveryBucket;

// Draws the contents of deliveries from the four rarity buckets, with weights that remember the past.
// A plain object owned by the delivery database.
class DeliverySelector {
public:
    class BucketSelector {
    public:
        using Snapshot = BucketSelectorRecord;

        static constexpr int kDefaultWeight = 100;

        explicit BucketSelector(const DeliveryBucket* deliveryBucket);

        int NumItemsInBucket() const { return static_cast<int>(m_weights.size()); }
        int BucketPullCount() const { return m_bucketPullCount; }
        Snapshot TakeSnapshot() const;
        // Entries beyond the bucket's items are ignored.
        void Restore(const Snapshot& data);

    private:
        const DeliveryBucket* m_deliveryBucket = nullptr;
        std::vector<int> m_weights;
        std::vector<int> m_pullsSinceLastPick;
        int m_bucketPullCount = 0;
    };

    using Snapshot = DeliverySelectorRecord;

    // One counter for the whole program: a new selector keeps it, a restore sets it.
    static inline int TotalPullCount = 0;

    // One bucket selector per rarity 0..3 (a missing bucket gives an empty selector).
    void Init(std::span<DeliveryBucket* const> deliveryBucketsByRarity, std::span<const int> autoGemSequence);

    int TotalDeliveryCount() const { return m_totalDeliveryCount; }
    int AutoGemIndex() const { return m_autoGemIndex; }
    const BucketSelector* GetBucketSelector(int rarity) const;

    Snapshot TakeSnapshot() const;
    // Null or a record without buckets changes nothing.
    void Restore(const Snapshot* data);

private:
    std::vector<BucketSelector> m_bucketSelector;
    std::vector<int> m_autoGemSequence;
    int m_autoGemIndex = 0;
    int m_totalDeliveryCount = 0;
    int m_totalPullCountRarity[4] = {};
    int m_totalPullCountAutoGems = 0;
    int m_totalAutoGemsQuantity = 0;
};
