#pragma once

#include "buildings/ResourceCity.h"
#include "buildings/ResourceMapCity.h"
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
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/Sprite.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class StockChange : int32_t;
class Road;

// The power, food and roads economy: stocks and storage capacities, supply and demand, credits and debits,
// per-frame consumption, low-stock alerts, the HUD bars and the sharing of the stocks among buildings,
// citizens and roads. A scene singleton.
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

    struct BuildingSortItem {
        size_t m_building = 0;
        float m_distSq = 0.0f;
        int m_powerRequirement = 0;
    };

    struct RoadSortItem {
        platform::Ref<Road> m_road;
        int m_rand = 0;
    };

    struct CitizenItem {
        size_t m_citizen = 0;
        int64_t m_spawnId = 0;
        int m_foodRequirement = 0;
    };

    platform::SpritePtr m_spritePower;
    platform::SpritePtr m_spriteFood;
    platform::SpritePtr m_spriteRoads;
    platform::SpritePtr m_spriteAttraction;
    platform::Color m_colorPower = platform::Color32(220, 227, 78, 255);
    platform::Color m_colorFood = platform::Color32(247, 119, 60, 255);
    platform::Color m_colorRoads = platform::Color32(82, 135, 221, 255);
    platform::Color m_colorAttraction = platform::Color32(255, 255, 255, 255);
    SuperchargeSettings m_superchargeSettings;
    std::string m_alertLowPowerMessage;
    std::string m_alertLowFoodMessage;
    std::string m_alertLowRoadsMessage;
    std::string m_alertHighDemandPowerMessage;
    std::string m_alertHighDemandFoodMessage;
    std::string m_alertHighDemandRoadsMessage;
    std::string m_alertLowAllMessage;
    platform::AnimationCurve m_roadRequirementCurve =
        platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    platform::AnimationCurve m_powerCriticalDemand = platform::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    platform::AnimationCurve m_foodCriticalDemand = platform::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    platform::AnimationCurve m_roadCriticalDemand = platform::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float m_alertDisplaySeconds = 8.0f;
    float m_alertGapSeconds = 10.0f;
    float m_connectLightsFlickerSecs = 2.0f;
    float m_statusClearTime = 4.0f;
    float m_roadConsumeRateMin = 0.05f;
    float m_roadConsumeRateMax = 0.05f;
    int m_roadRequirementMin = 5;
    int m_roadRequirementMax = 100;
    int m_roadUntilMax = 300;
    float m_maxRoadDamagePercent = 0.5f;
    float m_roadDamageTime = 3.0f;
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
    int GetRoadRequirement(int currentRoadCount) const;
    float GetRoadConsumeRate(int currentRoadCount) const;
    // Over the road demand list, which they build if it is pending.
    int GetTotalRoadRequirement();
    float GetTotalRoadConsumeRate();
    // Where supply and demand are read from and allocated to; null restores the scene's map.
    void SetCity(ResourceCity* city) {
        m_city = city;
        m_soundWalkStamp.reset();
    }

    void UpdateUsageStatus(float oldPower, float newPower, float oldFood, float newFood, float oldRoads,
                           float newRoads);
    void UpdateStorageStatus(int oldPower, int newPower, int oldFood, int newFood, int oldRoads,
                             int newRoads);
    void AllocateResourcesToBuildings();
    void AllocateResourcesToVehicles();
    void AllocateResourcesToRoads();
    // Run by the scheduler when the alert's task fires.
    void AlertCallback();
    const std::string& GetMessage(AlertType alertType) const;
    // Where the requirement notch sits on a bar of fullRange, as a fraction 0 .. 1 of its width.
    static float NotchRatio(int notchValue, int fullRange);
    // The stock's requirement over its storage; 0 for types without a stock.
    float NotchRatio(ResourceType type) const;
    // The bar's status line ("Demand increased", ...); empty when none is shown.
    const std::string& StatusText(ResourceType type) const;
    // The bar's debug line: stock, storage, requirement and rates.
    std::string DebugLine(ResourceType type) const;
    // Test features only.
    void DebugAddPower();
    void DebugAddFood();
    void DebugAddRoads();

    // A collection from the world: icons fly to the HUD and the stock rises when they arrive. Until then the
    // amount is pending: earned, and saved with the stock.
    void Add(ResourceType type, int amount, platform::Vector3 worldPos);
    int Pending(ResourceType type) const;
    // The fly-in's report that a collection landed: it leaves the pending amount and is credited.
    void Arrive(ResourceType type, int amount);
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
    int RequiredPower() const { return m_requiredPower; }
    int RequiredFood() const { return m_requiredFood; }
    int RequiredRoads() const { return m_requiredRoads; }
    float ConsumptionRatePower() const { return m_consumeRatePower; }
    float ConsumptionRateFood() const { return m_consumeRateFood; }
    float ConsumptionRateRoads() const { return m_consumeRateRoads; }
    float MaxProductionRatePower() const { return m_maxProduceRatePower; }
    float MaxProductionRateFood() const { return m_maxProduceRateFood; }
    float MaxProductionRateRoads() const { return m_maxProduceRateRoads; }
    // What the unplaced cards in the shop could add: cards of each workplace type of the resource times its
    // level-1 maximum production rate; 0 for types without a stock.
    float MaxProductionRateInShop(ResourceType type) const;
    // 0 for types without a stock.
    int GetLevel(ResourceType type) const;
    int GetCapacity(ResourceType type) const;
    // level / storage >= reqPercent (a fraction); false when the storage is 0.
    bool IsAboveThreshold(ResourceType type, float reqPercent) const;
    // The critical-demand multiplier at 1 - level / required; 1 when nothing is required.
    float GetAdjustedConsumeRate(ResourceType type) const;
    platform::SpritePtr GetIcon(ResourceType type) const;
    platform::Color GetColor(ResourceType type) const;

    // Builds the list if its last rebuild left it pending.
    const std::vector<RoadSortItem>& RoadDemandList();
    const std::vector<BuildingSortItem>& PowerConsumers() const { return m_buildingsRequiringPower; }
    const std::vector<CitizenItem>& FoodCitizens() const { return m_vehiclesRequiringFood; }
    const std::vector<AlertType>& AlertQueue() const { return m_alertQueue; }
    float AlertTimer() const { return m_alertTimer; }
    AlertType AlertShowing() const { return m_alertShowing; }
    bool HaveRequired(ResourceType type) const;
    // Reads the play-grid roads and draws their shuffle keys; the list itself is built when first read.
    void UpdateRoadDemandList();
    // Takes what the compressed time away consumed at the current rates, at most the content's share of
    // each stock.
    void ConsumeResourcesAtGameLoad(float adjustedSecsAway);

protected:
    void Start() override;
    void Update() override;

private:
    // One stocked resource's state, named by the fields that hold it.
    struct Stock {
        ResourceType Type;
        int& Level;
        int& Storage;
        int& Required;
        float& ConsumeRate;
        float& Consume;
        bool& HaveRequired;
        bool Infinite;
        bool Hidden;
        const platform::AnimationCurve& Critical;
    };
    Stock StockOf(ResourceType type);
    Stock StockAt(int index) { return StockOf(static_cast<ResourceType>(index)); }

    ResourceCity& City();
    void ConsumeResourcesAtGameLoad();
    void GatherBuildings(int storage[3], float production[3], float& powerRate, int& powerRequired);
    void SortPowerConsumers();
    bool PowerSitesUnchanged();
    void GatherCitizens(float& foodRate, int& foodRequired);
    void LogSupplyAndDemandIfChanged();
    void StoreSupplyAndDemand(const int storage[3], const float production[3], const float rates[3],
                              const int required[3]);
    int* LevelOf(ResourceType type);
    int StorageOf(ResourceType type) const;
    void NotifyStock(ResourceType type, StockChange change);
    void DebugAdd(ResourceType type);
    void ResetAlerts();
    void UpdateConsumption(float dt);
    void UpdateAlerts(float dt);
    void RaiseLowAll();
    void RunAlertClock(float dt);
    void ShowStatusLine(ResourceType type, const char* text);
    void RestartStatusClear();
    platform::Routine ClearStatusLines();
    bool TitleScreenPowerCut();
    void AllocateRoadsSupplied();
    void AllocateRoadsShort();
    // One pass of AllocateRoadsShort over the first Count roads of the demand list.
    struct ShortRoadsPass {
        size_t Count = 0;
        float Divisor = 1.0f;
        float DeltaTime = 0.0f;
        float Balance = 0.0f;
        bool Warned = false;
        bool Changed = false;
    };
    void StepShortRoad(size_t i, ShortRoadsPass& pass);
    size_t CountDownWarnedRoads(size_t i, const ShortRoadsPass& pass);
    float SafeRoadDamagePercent() const;
    // Whether the parameters changed, which the table was rebuilt for.
    bool RefreshRoadDemandTable(size_t count);
    bool RebuildSoundRoadDemandList();
    bool WalkSoundRoads(const std::vector<platform::Ref<Road>>& roads);
    void FinishSoundRebuild();
    size_t GatherRoadKeys(const std::vector<platform::Ref<Road>>& roads);
    void DrawRoadKeys();
    void BuildPendingRoadDemandList();
    void SortRoadsByKey();
    void FillRoadDemandList(const std::vector<platform::Ref<Road>>& roads, size_t boundary);
    float RoadCurveAt(int currentRoadCount) const;
    int RoadRequirementAt(float curve) const;
    float RoadConsumeRateAt(float curve) const;

    ResourceCity* m_city = nullptr;
    ResourceMapCity m_mapCity;
    std::vector<ResourceCity::BuildingEntry> m_buildingEntries;
    std::vector<ResourceCity::CitizenEntry> m_citizenEntries;
    std::vector<size_t> m_buildingsProducingPower;
    std::vector<BuildingSortItem> m_buildingsRequiringPower;
    // What the power consumers' sort read of every building, and the order it gave.
    struct PowerSite {
        float X = 0.0f;
        float Y = 0.0f;
        float Z = 0.0f;
        int PowerRequirement = 0;
        bool ProducesPower = false;
        bool operator==(const PowerSite&) const = default;
    };
    std::vector<PowerSite> m_powerSites;
    std::vector<BuildingSortItem> m_sortedPowerConsumers;
    std::vector<RoadSortItem> m_roadsRequringResource;
    // The play-grid roads as the last rebuild read them, which the demand list's entries are taken from. A
    // frame of sufficient supplies rebuilds the list but reads only which roads it holds, so the order is
    // built from the drawn keys only when something reads it.
    std::vector<platform::Ref<Road>> m_listedRoads;
    std::vector<uint32_t> m_roadKeyDraws;
    size_t m_roadListBoundary = 0;
    bool m_roadListPending = false;
    // A play-grid position, its shuffle key and what its road counts in the totals, sorted before the
    // handles are copied.
    struct RoadKey {
        uint32_t Index = 0;
        uint32_t Key = 0;
        int Demand = 0;
        float ConsumeRate = 0.0f;
    };
    std::vector<RoadKey> m_roadKeys;
    std::vector<RoadKey> m_soundRoadKeys;
    // The city's road stamp and list when a sound walk last filled m_roadKeys: while both stay, another walk
    // would read the same roads in the same state and gather the same keys.
    std::optional<uint64_t> m_soundWalkStamp;
    const std::vector<platform::Ref<Road>>* m_soundWalkRoads = nullptr;
    std::vector<RoadKey> m_roadKeysSorted;
    std::vector<RoadKey> m_warnedRoads;
    // The road demand list's totals as its last rebuild left them.
    struct RoadTotals {
        int Requirement = 0;
        float ConsumeRate = 0.0f;
    };
    RoadTotals m_listedRoadTotals;
    // Each play-grid position's demand and consumption rate, and the parameters they were read with.
    struct RoadDemandTable {
        std::vector<platform::Keyframe> CurveKeys;
        int UntilMax = 0;
        int RequirementMin = 0;
        int RequirementMax = 0;
        float RateMin = 0.0f;
        float RateMax = 0.0f;
        std::vector<int> Demand;
        std::vector<float> ConsumeRate;
    };
    RoadDemandTable m_roadDemandTable;
    std::vector<CitizenItem> m_vehiclesRequiringFood;
    std::vector<AlertType> m_alertQueue;
    float m_alertTimer = 0.0f;
    AlertType m_alertShowing = AlertType::None;
    float m_powerLossTime = 0.0f;
    // Per ResourceType from Power to Attraction.
    std::array<int, 4> m_pending{};
    // Per stocked ResourceType: the status line the bar shows.
    std::array<std::string, 3> m_statusText;
    bool m_supplyAndDemandInitialised = false;
    std::string m_lastSupplyLine;
    // The figures of m_lastSupplyLine: while they stay, the line is not formatted again.
    struct SupplyFigures {
        int Storage[3] = {0, 0, 0};
        int Required[3] = {0, 0, 0};
        float Usage[3] = {0.0f, 0.0f, 0.0f};
        bool operator==(const SupplyFigures&) const = default;
    };
    SupplyFigures m_lastSupplyFigures;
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
    float m_consumePower = 0.0f;
    float m_consumeFood = 0.0f;
    float m_consumeRoads = 0.0f;
    int m_requiredPower = 0;
    int m_requiredFood = 0;
    int m_requiredRoads = 0;
    bool m_haveRequiredPower = true;
    bool m_haveRequiredFood = true;
    bool m_haveRequiredRoads = true;
};

PLATFORM_ENUM_MEMBERS(Resource::AlertType, LowPower, LowFood, LowRoads, HighDemandPower, HighDemandFood,
                      HighDemandRoads, None, LowAll);
