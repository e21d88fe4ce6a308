#pragma once

#include "buildings/ResourceRecord.h"
#include "buildings/ResourceType.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/Sprite.h"

#include <cstdint>

class ResourcesGainedPort;

// The power, food and roads economy: stocks and storage capacities, supply and demand, credits and debits.
// A scene singleton.
class Resource : public platform::SceneSingleton<Resource, platform::Component> {
public:
    enum class AlertType : int32_t {
        LowPower = 0,
        LowFood = 1,
        LowRoads = 2,
        HighDemandPower = 3,
        HighDemandFood = 4,
        HighDemandRoads = 5,
        None = 6,
        LowAll = 7,
    };

    struct SuperchargeSettings {
        float RiskOfFailureMin = 25.0f;
        float RiskOfFailureMax = 100.0f;
        float RiskOfFailureJumpAmount = 33.0f;
        float RiskOfFailureDecayRate = 0.05f;
        float CapacityMultiplierCoins = 5.0f;
        float CapacityMultiplierResources = 2.25f;
    };

    using Snapshot = ResourceRecord;

    // A fly-in of its own (a component implementing ResourcesGainedPort); unset uses the scene's.
    platform::Ref<platform::Component> m_resourcesGained;
    ResourcesGainedPort* OwnResourcesGained() const;
    platform::SpritePtr m_spritePower;
    platform::SpritePtr m_spriteFood;
    platform::SpritePtr m_spriteRoads;
    platform::SpritePtr m_spriteAttraction;
    platform::Color m_colorPower = platform::Color32(220, 227, 78, 255);
    platform::Color m_colorFood = platform::Color32(247, 119, 60, 255);
    platform::Color m_colorRoads = platform::Color32(82, 135, 221, 255);
    platform::Color m_colorAttraction = platform::Color32(255, 255, 255, 255);
    SuperchargeSettings m_superchargeSettings;
    float m_alertDisplaySeconds = 8.0f;
    float m_alertGapSeconds = 10.0f;
    float m_connectLightsFlickerSecs = 2.0f;
    float m_statusClearTime = 4.0f;
    int m_maxPercentDecayBetweenGames = 70;

    bool ResourceDemandPaused = false;
    bool HidePower = false;
    bool HideFood = false;
    bool HideRoads = false;
    bool InfinitePower = false;
    bool InfiniteFood = false;
    bool InfiniteRoads = false;

    // Ends the tutorial's and the intro's free supplies.
    void ClearInfiniteSupplies();
    void Init(int levelPower, int levelFood, int levelRoads, int storagePower, int storageFood,
              int storageRoads);
    // Empties the allocation lists; stocks and storages stay.
    void Reset();
    void ResetForNewGame();
    Snapshot TakeSnapshot() const;
    // Null restores zeros.
    void Restore(const Snapshot* data);
    // Ignored while a session loads unless forced.
    void UpdateSupplyAndDemand(bool forced);

    // A collection from the world: icons fly to the HUD and the stock rises when they arrive.
    void Add(ResourceType type, int amount, platform::Vector3 worldPos);
    // Credits (or debits) at once, clamped to 0..storage.
    void DirectAdd(ResourceType type, int amount, bool instant);
    void Remove(ResourceType type, int amount, platform::Vector3 worldPos);
    void AutoFill(float fraction);

    int LevelPower() const { return m_levelPower; }
    int LevelFood() const { return m_levelFood; }
    int LevelRoads() const { return m_levelRoads; }
    int StoragePower() const { return m_storagePower; }
    int StorageFood() const { return m_storageFood; }
    int StorageRoads() const { return m_storageRoads; }
    float ConsumptionRatePower() const { return m_consumeRatePower; }
    float ConsumptionRateFood() const { return m_consumeRateFood; }
    float ConsumptionRateRoads() const { return m_consumeRateRoads; }
    float MaxProductionRatePower() const { return m_maxProduceRatePower; }
    float MaxProductionRateFood() const { return m_maxProduceRateFood; }
    float MaxProductionRateRoads() const { return m_maxProduceRateRoads; }
    // 0 for types without a stock.
    int GetLevel(ResourceType type) const;
    int GetCapacity(ResourceType type) const;
    // level / storage >= reqPercent (a fraction); false when the storage is 0.
    bool IsAboveThreshold(ResourceType type, float reqPercent) const;
    platform::SpritePtr GetIcon(ResourceType type) const;
    platform::Color GetColor(ResourceType type) const;

private:
    void ConsumeResourcesAtGameLoad();
    int* LevelOf(ResourceType type);
    int StorageOf(ResourceType type) const;

    bool m_supplyAndDemandInitialised = false;
    int m_levelPower = 0;
    int m_levelFood = 0;
    int m_levelRoads = 0;
    int m_storagePower = 0;
    int m_storageFood = 0;
    int m_storageRoads = 0;
    float m_consumeRatePower = 0.0f;
    float m_consumeRateFood = 0.0f;
    float m_consumeRateRoads = 0.0f;
    float m_maxProduceRatePower = 0.0f;
    float m_maxProduceRateFood = 0.0f;
    float m_maxProduceRateRoads = 0.0f;
};

PLATFORM_ENUM_MEMBERS(Resource::AlertType, LowPower, LowFood, LowRoads, HighDemandPower, HighDemandFood,
                      HighDemandRoads, None, LowAll);
