#pragma once

#include "platform/storage/JsonRecord.h"

#include <string>
#include <vector>

class Resource;

// The economy's content table (content/data/resources.json). Values that cannot work are logged and
// replaced by the built-in defaults when the table is applied.
struct ResourceTuning {
    float AlertDisplaySeconds = 8.0f;
    float AlertGapSeconds = 10.0f;
    float ConnectLightsFlickerSecs = 2.0f;
    float StatusClearTime = 4.0f;
    float RoadConsumeRateMin = 0.05f;
    float RoadConsumeRateMax = 0.05f;
    int RoadRequirementMin = 5;
    int RoadRequirementMax = 100;
    int RoadUntilMax = 300;
    float MaxRoadDamagePercent = 0.5f;
    float RoadDamageTime = 3.0f;
    int MaxPercentDecayBetweenGames = 70;
    // Curve keys: [time, value] or [time, value, inTangent, outTangent].
    std::vector<std::vector<float>> RoadRequirementCurve;
    std::vector<std::vector<float>> PowerCriticalDemand;
    std::vector<std::vector<float>> FoodCriticalDemand;
    std::vector<std::vector<float>> RoadCriticalDemand;
    std::string AlertLowPowerMessage;
    std::string AlertLowFoodMessage;
    std::string AlertLowRoadsMessage;
    std::string AlertHighDemandPowerMessage;
    std::string AlertHighDemandFoodMessage;
    std::string AlertHighDemandRoadsMessage;
    std::string AlertLowAllMessage;
    // 8-bit RGBA.
    std::vector<int> ColorPower;
    std::vector<int> ColorFood;
    std::vector<int> ColorRoads;
    std::vector<int> ColorAttraction;
    // Percent; the risk starts at the minimum and each supercharge raises it, capped at the maximum.
    float SuperchargeRiskOfFailureMin = 25.0f;
    float SuperchargeRiskOfFailureMax = 100.0f;
    float SuperchargeRiskOfFailureJumpAmount = 33.0f;
    // Percent per second.
    float SuperchargeRiskOfFailureDecayRate = 0.05f;
    // Multiples of a store's capacity granted by a successful supercharge.
    float SuperchargeCapacityMultiplierCoins = 5.0f;
    float SuperchargeCapacityMultiplierResources = 2.25f;

    PLATFORM_JSON_RECORD(ResourceTuning, AlertDisplaySeconds, AlertGapSeconds, ConnectLightsFlickerSecs,
                         StatusClearTime, RoadConsumeRateMin, RoadConsumeRateMax, RoadRequirementMin,
                         RoadRequirementMax, RoadUntilMax, MaxRoadDamagePercent, RoadDamageTime,
                         MaxPercentDecayBetweenGames, RoadRequirementCurve, PowerCriticalDemand,
                         FoodCriticalDemand, RoadCriticalDemand, AlertLowPowerMessage, AlertLowFoodMessage,
                         AlertLowRoadsMessage, AlertHighDemandPowerMessage, AlertHighDemandFoodMessage,
                         AlertHighDemandRoadsMessage, AlertLowAllMessage, ColorPower, ColorFood, ColorRoads,
                         ColorAttraction, SuperchargeRiskOfFailureMin, SuperchargeRiskOfFailureMax,
                         SuperchargeRiskOfFailureJumpAmount, SuperchargeRiskOfFailureDecayRate,
                         SuperchargeCapacityMultiplierCoins, SuperchargeCapacityMultiplierResources);

    static std::string TablePath();
    // The defaults when the file is missing or does not read (logged).
    static ResourceTuning Read(const std::string& path);
    // Logs each unusable value and keeps the resource's own default for it.
    void ApplyTo(Resource& resource) const;

private:
    void ApplySuperchargeTo(Resource& resource) const;
};
