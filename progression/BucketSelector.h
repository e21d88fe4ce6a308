#pragma once

#include "core/EntityRarity.h"
#include "platform/math/WeightedRandomSelector.h"
#include "progression/BucketSelectorRecord.h"
#include "progression/DeliveryConfig.h"
#include "progression/DeliveryReport.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

class DeliveryBucket;

// What the rarity-0 bucket's urgency rule looks at.
struct DeliveryUrgencyInputs {
    int Coins = 0;
    int Population = 0;
    int HouseBays = 0;
    int WorkBays = 0;
    int PlayBays = 0;
    float PowerRatio = 1.0f;
    float FoodRatio = 1.0f;
    float RoadsRatio = 1.0f;
    int HouseCards = 0;
    int WorkplaceCards = 0;
    int RecreationCards = 0;

    // From the currency, map, resource manager and shop that exist; missing ones read as nothing needed.
    static DeliveryUrgencyInputs Gather();
};

// The weighted draw from one rarity bucket: a picked item loses weight, the others regain it, an item left
// unpicked for long takes the draw, and in the rarity-0 bucket what the city lacks is boosted.
class BucketSelector {
public:
    using Snapshot = BucketSelectorRecord;

    explicit BucketSelector(const DeliveryBucket* deliveryBucket);

    int NumItemsInBucket() const { return m_numItems; }
    int BucketPullCount() const { return m_bucketPullCount; }
    int Weight(int index) const { return m_weights.GetWeight(index); }
    int PullsSinceLastPick(int index) const { return m_pullsSinceLastPick[static_cast<size_t>(index)]; }
    bool IsUrgent(int index) const { return m_urgent[static_cast<size_t>(index)]; }
    const DeliveryBucket* Bucket() const { return m_deliveryBucket; }

    // Draws a batch of distinct items (while the bucket has enough) into the pack, taking their quantities
    // from the front of the list.
    void GetNextItems(int gameLevel, Delivered& delivered, int startIndex, int numItemsRequired,
                      bool isAlternate, std::deque<int>& quantities, std::string* sb);
    // Forgets the picks of the last batch.
    void ClearPickedThisBatch() { std::fill(m_pickedThisBatch.begin(), m_pickedThisBatch.end(), false); }
    // One pull. -1 when no item is available at the level (nothing is changed then).
    int GetNextIndex(int gameLevel, const std::vector<bool>* itemsAlreadyInBatch, std::string* sb,
                     DeliveryReport::PullData* reportPullData);
    // The rarity-0 rule; true when some item is urgent.
    bool SetUrgentItems(const DeliveryUrgencyInputs& inputs);
    bool SetUrgentItems() { return SetUrgentItems(DeliveryUrgencyInputs::Gather()); }

    Snapshot TakeSnapshot() const;
    // Covers the items both the bucket and the saved arrays hold; weights are clamped to 0..DefaultWeight.
    void Restore(const Snapshot& data);

    // The self-test batch: pulls 2-5 items at a level that rises with the pull count and logs the tallies.
    void TestCollectBatch(std::vector<int>& results);

private:
    void AppendPullLog(std::string& sb, int picked, bool anyStreak, const std::vector<bool>* inBatch,
                       int gameLevel) const;

    const DeliveryBucket* m_deliveryBucket = nullptr;
    int m_numItems = 0;
    platform::WeightedRandomSelector m_weights;
    std::vector<int> m_pullsSinceLastPick;
    std::vector<int> m_savedWeights;
    std::vector<bool> m_urgent;
    std::vector<bool> m_unpickedStreak;
    std::vector<bool> m_pickedThisBatch;
    std::vector<int> m_drawWeights;
    int m_bucketPullCount = 0;
};
