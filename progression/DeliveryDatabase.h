#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "progression/DeliverySelector.h"

#include <map>
#include <memory>
#include <vector>

class DeliveryBucket;

// Delivery contents configuration: the four rarity buckets, the automatic truck's gem sequence and the
// cards first obtainable at each city level; owns the current delivery selector. A scene singleton.
class DeliveryDatabase : public platform::Component {
public:
    static inline DeliveryDatabase* Instance = nullptr;

    bool m_runTests = false;
    bool m_autoShowDeliveryReports = false;
    // Position i holds the bucket of rarity i.
    std::vector<DeliveryBucket*> m_deliveryBuckets;
    std::vector<int> m_autoGemSequence = {0, 0, 5};
    std::unique_ptr<DeliverySelector> m_deliverySelector;

    // Replaces the selector with a fresh one.
    void InitDeliverySelector();
    DeliverySelector* GetDeliverySelector() const { return m_deliverySelector.get(); }
    // The building cards first available at the level; null when there are none.
    const std::vector<EntityType>* GetLevelCards(int gameLevel) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildLevelCards();

    std::map<int, std::vector<EntityType>> m_levelCards;
};
