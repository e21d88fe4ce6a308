#include "progression/DeliverySelector.h"

#include "progression/DeliveryBucket.h"

#include <algorithm>

DeliverySelector::BucketSelector::BucketSelector(const DeliveryBucket* deliveryBucket)
    : m_deliveryBucket(deliveryBucket) {
    const size_t count = deliveryBucket != nullptr ? deliveryBucket->Items.size() : 0;
    m_weights.assign(count, kDefaultWeight);
    m_pullsSinceLastPick.assign(count, 0);
}

DeliverySelector::BucketSelector::Snapshot DeliverySelector::BucketSelector::TakeSnapshot() const {
    return Snapshot{m_weights, m_pullsSinceLastPick, m_bucketPullCount};
}

void DeliverySelector::BucketSelector::Restore(const Snapshot& data) {
    const size_t weights = std::min(data.ItemWeights.size(), m_weights.size());
    std::copy_n(data.ItemWeights.begin(), weights, m_weights.begin());
    const size_t pulls = std::min(data.PullsSinceLastPick.size(), m_pullsSinceLastPick.size());
    std::copy_n(data.PullsSinceLastPick.begin(), pulls, m_pullsSinceLastPick.begin());
    m_bucketPullCount = data.PullsFromThisBucket;
}

void DeliverySelector::Init(std::span<DeliveryBucket* const> deliveryBucketsByRarity,
                            std::span<const int> autoGemSequence) {
    m_bucketSelector.clear();
    for (size_t rarity = 0; rarity < 4; ++rarity) {
        m_bucketSelector.emplace_back(
            rarity < deliveryBucketsByRarity.size() ? deliveryBucketsByRarity[rarity] : nullptr);
    }
    m_autoGemSequence.assign(autoGemSequence.begin(), autoGemSequence.end());
    m_autoGemIndex = 0;
}

const DeliverySelector::BucketSelector* DeliverySelector::GetBucketSelector(int rarity) const {
    if (rarity < 0 || rarity >= static_cast<int>(m_bucketSelector.size())) {
        return nullptr;
    }
    return &m_bucketSelector[static_cast<size_t>(rarity)];
}

DeliverySelector::Snapshot DeliverySelector::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.BucketSelectors.emplace();
    for (const BucketSelector& bucket : m_bucketSelector) {
        snapshot.BucketSelectors->push_back(bucket.TakeSnapshot());
    }
    snapshot.AutoGemIndex = m_autoGemIndex;
    snapshot.TotalDeliveries = m_totalDeliveryCount;
    snapshot.TotalPulls = TotalPullCount;
    snapshot.TotalPullsRarity0 = m_totalPullCountRarity[0];
    snapshot.TotalPullsRarity1 = m_totalPullCountRarity[1];
    snapshot.TotalPullsRarity2 = m_totalPullCountRarity[2];
    snapshot.TotalPullsRarity3 = m_totalPullCountRarity[3];
    snapshot.TotalPullsAutoGems = m_totalPullCountAutoGems;
    snapshot.TotalAutoGemsQty = m_totalAutoGemsQuantity;
    return snapshot;
}

void DeliverySelector::Restore(const Snapshot* data) {
    if (data == nullptr || !data->BucketSelectors) {
        return;
    }
    const size_t buckets = std::min(data->BucketSelectors->size(), m_bucketSelector.size());
    for (size_t index = 0; index < buckets; ++index) {
        m_bucketSelector[index].Restore((*data->BucketSelectors)[index]);
    }
    const int sequenceLength = static_cast<int>(m_autoGemSequence.size());
    m_autoGemIndex =
        sequenceLength > 0 ? ((data->AutoGemIndex % sequenceLength) + sequenceLength) % sequenceLength : 0;
    m_totalDeliveryCount = data->TotalDeliveries;
    TotalPullCount = data->TotalPulls;
    m_totalPullCountRarity[0] = data->TotalPullsRarity0;
    m_totalPullCountRarity[1] = data->TotalPullsRarity1;
    m_totalPullCountRarity[2] = data->TotalPullsRarity2;
    m_totalPullCountRarity[3] = data->TotalPullsRarity3;
    m_totalPullCountAutoGems = data->TotalPullsAutoGems;
    m_totalAutoGemsQuantity = data->TotalAutoGemsQty;
}
