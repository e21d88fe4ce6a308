#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "progression/DeliveryBucket.h"
#include "progression/DeliveryConfig.h"
#include "progression/DeliverySelector.h"
#include "progression/DeliveryTable.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What deliveries can bring: the four rarity buckets, one configuration per truck type, the automatic
// truck's gem sequence, the fixed tutorial packs and the selector's tuning, checked against each other at
// start-up; owns the current delivery selector. A scene singleton.
class DeliveryDatabase : public platform::Component {
public:
    static inline DeliveryDatabase* Instance = nullptr;

    static constexpr int kNumTutorialCards1 = 2;
    static constexpr int kNumTutorialCards2 = 13;
    static constexpr int kNumTutorialCards3 = 2;

    bool m_runTests = false;
    bool m_autoShowDeliveryReports = false;
    // Position i holds the bucket of rarity i.
    std::array<DeliveryBucket, 4> m_deliveryBuckets;
    DeliverySelectorSettings m_deliverySelectorSettings;
    DeliveryConfig m_deliveryTruckReward1;
    DeliveryConfig m_deliveryTruckReward2;
    DeliveryConfig m_deliveryTruckReward3;
    DeliveryConfig m_deliveryTruckReward4;
    DeliveryConfig m_deliveryTruckReward5;
    DeliveryConfig m_deliveryTruckAdWatch;
    DeliveryConfig m_deliveryTruckAuto;
    std::vector<int> m_autoGemSequence = {0};
    Delivered m_tutorialDelivery1;
    Delivered m_tutorialDelivery2;
    Delivered m_tutorialDelivery3;

    // The settings of the live database, else the defaults.
    static const DeliverySelectorSettings& CurrentSettings();

    // Takes the content table (unknown names and malformed entries are logged and left out) and, once the
    // database is awake, rebuilds everything. Awake reads content/data/deliveries.json unless a table was
    // given first.
    void Configure(const DeliveryTable& table);
    void Init();

    EntityType ValidateDeliveryType(EntityType deliveryType) const;
    const std::vector<RarityMix>& GetRarityMixes(EntityType deliveryType) const;
    int GetNumCards(EntityType deliveryType) const;
    int GetChanceOfLastItemChoice(EntityType deliveryType) const;
    // One of the type's quantity sequences, in a random order (global generator).
    std::vector<int> GetQuantitiesInRandomOrder(EntityType deliveryType) const;
    // The building cards first obtainable at the level; null outside 0..20.
    const std::vector<EntityType>* GetLevelCards(int gameLevel) const;
    // The fixed pack for a tutorial truck, else a fresh draw; none when the draw fails.
    std::optional<Delivered> GetNextDelivery(int gameLevel, EntityType deliveryType);

    // Replaces the selector with a fresh one.
    void InitDeliverySelector();
    DeliverySelector* GetDeliverySelector() const { return m_deliverySelector.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const DeliveryConfig* FindConfig(EntityType deliveryType) const;
    void BuildConfigs();
    void BuildLevelCards();
    void TryAddUniqueCards(int gameLevel, EntityType type);
    void CheckBuckets();
    void CheckBucket(EntityType deliveryType, const DeliveryBucket& bucket, int numItemsRequired) const;
    int ExtraChoiceCard(EntityType deliveryType, int gameLevel) const;

    bool m_configured = false;
    std::vector<std::pair<EntityType, DeliveryConfig*>> m_deliveryConfig;
    std::map<int, std::vector<EntityType>> m_levelUniqueCards;
    std::unique_ptr<DeliverySelector> m_deliverySelector;
};
