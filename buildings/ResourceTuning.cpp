#include "buildings/ResourceTuning.h"

#include "buildings/Resource.h"
#include "core/Utils.h"
#include "platform/math/Color32.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

void Reject(const char* field, const std::string& why) {
    platform::Log::Error(platform::Format("resources table: {0} {1}; keeping the default", field, why));
}

void TakePositive(const char* field, float value, float& into) {
    if (std::isfinite(value) && value > 0.0f) {
        into = value;
    } else {
        Reject(field, platform::Format("must be above 0 (is {0})", value));
    }
}

void TakeNonNegative(const char* field, float value, float& into) {
    if (std::isfinite(value) && value >= 0.0f) {
        into = value;
    } else {
        Reject(field, platform::Format("must be 0 or more (is {0})", value));
    }
}

std::optional<platform::AnimationCurve> CurveOf(const char* field,
                                                const std::vector<std::vector<float>>& keys) {
    if (keys.empty()) {
        return std::nullopt;
    }
    std::vector<platform::Keyframe> frames;
    for (const std::vector<float>& key : keys) {
        const bool finite = std::all_of(key.begin(), key.end(), [](float v) { return std::isfinite(v); });
        if ((key.size() != 2 && key.size() != 4) || !finite) {
            Reject(field, "has a key that is not [time, value] or [time, value, in, out]");
            return std::nullopt;
        }
        frames.push_back({key[0], key[1], key.size() == 4 ? key[2] : 0.0f, key.size() == 4 ? key[3] : 0.0f});
    }
    return platform::AnimationCurve(std::move(frames));
}

void TakeCurve(const char* field, const std::vector<std::vector<float>>& keys,
               platform::AnimationCurve& into) {
    if (std::optional<platform::AnimationCurve> curve = CurveOf(field, keys)) {
        into = std::move(*curve);
    }
}

void TakeColor(const char* field, const std::vector<int>& rgba, platform::Color& into) {
    if (rgba.empty()) {
        return;
    }
    const bool bytes = std::all_of(rgba.begin(), rgba.end(), [](int v) { return v >= 0 && v <= 255; });
    if (rgba.size() != 4 || !bytes) {
        Reject(field, "must be four values from 0 to 255");
        return;
    }
    into = platform::Color32(static_cast<uint8_t>(rgba[0]), static_cast<uint8_t>(rgba[1]),
                             static_cast<uint8_t>(rgba[2]), static_cast<uint8_t>(rgba[3]));
}

void TakeText(const std::string& text, std::string& into) {
    if (!text.empty()) {
        into = text;
    }
}

} // namespace

std::string ResourceTuning::TablePath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "resources.json");
}

ResourceTuning ResourceTuning::Read(const std::string& path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("resources table unreadable: " + path + ": " + text.Error());
        return {};
    }
    std::string reason;
    std::optional<platform::Json> json = platform::ParseJsonObject(text.Value(), &reason);
    std::optional<ResourceTuning> table =
        json ? platform::FromJson<ResourceTuning>(*json, &reason) : std::nullopt;
    if (!table) {
        platform::Log::Error("resources table rejected: " + path + ": " + reason);
        return {};
    }
    return *table;
}

void ResourceTuning::ApplyTo(Resource& r) const {
    TakePositive("AlertDisplaySeconds", AlertDisplaySeconds, r.m_alertDisplaySeconds);
    TakeNonNegative("AlertGapSeconds", AlertGapSeconds, r.m_alertGapSeconds);
    TakeNonNegative("ConnectLightsFlickerSecs", ConnectLightsFlickerSecs, r.m_connectLightsFlickerSecs);
    TakeNonNegative("StatusClearTime", StatusClearTime, r.m_statusClearTime);
    TakeNonNegative("RoadConsumeRateMin", RoadConsumeRateMin, r.m_roadConsumeRateMin);
    TakeNonNegative("RoadConsumeRateMax", RoadConsumeRateMax, r.m_roadConsumeRateMax);
    if (RoadRequirementMin >= 0 && RoadRequirementMax >= RoadRequirementMin) {
        r.m_roadRequirementMin = RoadRequirementMin;
        r.m_roadRequirementMax = RoadRequirementMax;
    } else {
        Reject("RoadRequirementMin/Max", platform::Format("must satisfy 0 <= min <= max (are {0}, {1})",
                                                          RoadRequirementMin, RoadRequirementMax));
    }
    if (RoadUntilMax >= 1) {
        r.m_roadUntilMax = RoadUntilMax;
    } else {
        Reject("RoadUntilMax", platform::Format("must be 1 or more (is {0})", RoadUntilMax));
    }
    if (std::isfinite(MaxRoadDamagePercent) && MaxRoadDamagePercent > 0.0f && MaxRoadDamagePercent <= 1.0f) {
        r.m_maxRoadDamagePercent = MaxRoadDamagePercent;
    } else {
        Reject("MaxRoadDamagePercent",
               platform::Format("must be above 0 and at most 1 (is {0})", MaxRoadDamagePercent));
    }
    TakeNonNegative("RoadDamageTime", RoadDamageTime, r.m_roadDamageTime);
    if (MaxPercentDecayBetweenGames >= 0 && MaxPercentDecayBetweenGames <= 100) {
        r.m_maxPercentDecayBetweenGames = MaxPercentDecayBetweenGames;
    } else {
        Reject("MaxPercentDecayBetweenGames",
               platform::Format("must be from 0 to 100 (is {0})", MaxPercentDecayBetweenGames));
    }
    TakeCurve("RoadRequirementCurve", RoadRequirementCurve, r.m_roadRequirementCurve);
    TakeCurve("PowerCriticalDemand", PowerCriticalDemand, r.m_powerCriticalDemand);
    TakeCurve("FoodCriticalDemand", FoodCriticalDemand, r.m_foodCriticalDemand);
    TakeCurve("RoadCriticalDemand", RoadCriticalDemand, r.m_roadCriticalDemand);
    TakeText(AlertLowPowerMessage, r.m_alertLowPowerMessage);
    TakeText(AlertLowFoodMessage, r.m_alertLowFoodMessage);
    TakeText(AlertLowRoadsMessage, r.m_alertLowRoadsMessage);
    TakeText(AlertHighDemandPowerMessage, r.m_alertHighDemandPowerMessage);
    TakeText(AlertHighDemandFoodMessage, r.m_alertHighDemandFoodMessage);
    TakeText(AlertHighDemandRoadsMessage, r.m_alertHighDemandRoadsMessage);
    TakeText(AlertLowAllMessage, r.m_alertLowAllMessage);
    TakeColor("ColorPower", ColorPower, r.m_colorPower);
    TakeColor("ColorFood", ColorFood, r.m_colorFood);
    TakeColor("ColorRoads", ColorRoads, r.m_colorRoads);
    TakeColor("ColorAttraction", ColorAttraction, r.m_colorAttraction);
    ApplySuperchargeTo(r);
}

void ResourceTuning::ApplySuperchargeTo(Resource& r) const {
    Resource::SuperchargeSettings& s = r.m_superchargeSettings;
    const bool percents =
        std::isfinite(SuperchargeRiskOfFailureMin) && std::isfinite(SuperchargeRiskOfFailureMax);
    if (percents && SuperchargeRiskOfFailureMin >= 0.0f &&
        SuperchargeRiskOfFailureMin <= SuperchargeRiskOfFailureMax && SuperchargeRiskOfFailureMax <= 100.0f) {
        s.RiskOfFailureMin = SuperchargeRiskOfFailureMin;
        s.RiskOfFailureMax = SuperchargeRiskOfFailureMax;
    } else {
        Reject("SuperchargeRiskOfFailureMin/Max",
               platform::Format("must satisfy 0 <= min <= max <= 100 (are {0}, {1})",
                                SuperchargeRiskOfFailureMin, SuperchargeRiskOfFailureMax));
    }
    TakeNonNegative("SuperchargeRiskOfFailureJumpAmount", SuperchargeRiskOfFailureJumpAmount,
                    s.RiskOfFailureJumpAmount);
    TakeNonNegative("SuperchargeRiskOfFailureDecayRate", SuperchargeRiskOfFailureDecayRate,
                    s.RiskOfFailureDecayRate);
    TakePositive("SuperchargeCapacityMultiplierCoins", SuperchargeCapacityMultiplierCoins,
                 s.CapacityMultiplierCoins);
    TakePositive("SuperchargeCapacityMultiplierResources", SuperchargeCapacityMultiplierResources,
                 s.CapacityMultiplierResources);
}
