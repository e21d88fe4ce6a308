/*
 * Loads the economy's content table from JSON and copies its values into a Resource. Read turns a
 * file into a ResourceTuning and falls back to the struct's initial values when that fails, so a
 * caller gets a usable table either way. ApplyTo then checks the values field by field, or as a
 * pair where two depend on each other, and leaves the Resource's present value where one is
 * refused. Nothing is kept between calls except the constant field checker that both apply methods
 * share.
 */
#include "buildings/ResourceTuning.h"

#include "buildings/Resource.h"
#include "core/TableFields.h"
#include "core/Utils.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const TableFields kFields{"resources table"};

// The message fields start out empty, so a table that omits one leaves the text already in the
// Resource. For the same reason a table cannot blank a message.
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

// A table is taken whole or not at all: if the text fails to parse or convert, none of its values
// survive, and the returned defaults are what ApplyTo will write.
ResourceTuning ResourceTuning::Read(const std::string& path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("resources table unreadable: " + path + ": " + text.Error());
        return {};
    }
    // Shared by the parse and the conversion. The conversion runs only after a successful parse,
    // so the text logged below comes from the step that failed.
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
    kFields.TakePositive("AlertDisplaySeconds", AlertDisplaySeconds, r.m_alertDisplaySeconds);
    kFields.TakeNonNegative("AlertGapSeconds", AlertGapSeconds, r.m_alertGapSeconds);
    kFields.TakeNonNegative("ConnectLightsFlickerSecs", ConnectLightsFlickerSecs,
                            r.m_connectLightsFlickerSecs);
    kFields.TakeNonNegative("StatusClearTime", StatusClearTime, r.m_statusClearTime);
    kFields.TakeNonNegative("RoadConsumeRateMin", RoadConsumeRateMin, r.m_roadConsumeRateMin);
    kFields.TakeNonNegative("RoadConsumeRateMax", RoadConsumeRateMax, r.m_roadConsumeRateMax);
    // Taken as a pair, because the road demand is interpolated between them: with 5 and 100, a
    // curve value of 0.5 gives floor(5 + 0.5 * 95) = 52. Equal ends are allowed and make the
    // demand constant.
    if (RoadRequirementMin >= 0 && RoadRequirementMax >= RoadRequirementMin) {
        r.m_roadRequirementMin = RoadRequirementMin;
        r.m_roadRequirementMax = RoadRequirementMax;
    } else {
        kFields.Reject("RoadRequirementMin/Max",
                       platform::Format("must satisfy 0 <= min <= max (are {0}, {1})", RoadRequirementMin,
                                        RoadRequirementMax));
    }
    // The road position is divided by this before the curve is read: at 300, position 150 reads
    // the curve at 0.5.
    if (RoadUntilMax >= 1) {
        r.m_roadUntilMax = RoadUntilMax;
    } else {
        kFields.Reject("RoadUntilMax", platform::Format("must be 1 or more (is {0})", RoadUntilMax));
    }
    // Road demand is divided by this when the stock is shared out in list order, so at 0.5 a
    // demand of 10 takes 20 from the balance.
    if (std::isfinite(MaxRoadDamagePercent) && MaxRoadDamagePercent > 0.0f && MaxRoadDamagePercent <= 1.0f) {
        r.m_maxRoadDamagePercent = MaxRoadDamagePercent;
    } else {
        kFields.Reject("MaxRoadDamagePercent",
                       platform::Format("must be above 0 and at most 1 (is {0})", MaxRoadDamagePercent));
    }
    kFields.TakeNonNegative("RoadDamageTime", RoadDamageTime, r.m_roadDamageTime);
    // Caps the share of a stock lost while away: at 70, a level of 200 loses at most 140. Zero
    // turns the loss off.
    if (MaxPercentDecayBetweenGames >= 0 && MaxPercentDecayBetweenGames <= 100) {
        r.m_maxPercentDecayBetweenGames = MaxPercentDecayBetweenGames;
    } else {
        kFields.Reject("MaxPercentDecayBetweenGames",
                       platform::Format("must be from 0 to 100 (is {0})", MaxPercentDecayBetweenGames));
    }
    // No refresh call is needed after a change: RefreshRoadDemandTable compares this curve's keys
    // and the road limits with its cached copy and rebuilds when they differ.
    kFields.TakeCurve("RoadRequirementCurve", RoadRequirementCurve, r.m_roadRequirementCurve);
    kFields.TakeCurve("PowerCriticalDemand", PowerCriticalDemand, r.m_powerCriticalDemand);
    kFields.TakeCurve("FoodCriticalDemand", FoodCriticalDemand, r.m_foodCriticalDemand);
    kFields.TakeCurve("RoadCriticalDemand", RoadCriticalDemand, r.m_roadCriticalDemand);
    TakeText(AlertLowPowerMessage, r.m_alertLowPowerMessage);
    TakeText(AlertLowFoodMessage, r.m_alertLowFoodMessage);
    TakeText(AlertLowRoadsMessage, r.m_alertLowRoadsMessage);
    TakeText(AlertHighDemandPowerMessage, r.m_alertHighDemandPowerMessage);
    TakeText(AlertHighDemandFoodMessage, r.m_alertHighDemandFoodMessage);
    TakeText(AlertHighDemandRoadsMessage, r.m_alertHighDemandRoadsMessage);
    TakeText(AlertLowAllMessage, r.m_alertLowAllMessage);
    kFields.TakeColor("ColorPower", ColorPower, r.m_colorPower);
    kFields.TakeColor("ColorFood", ColorFood, r.m_colorFood);
    kFields.TakeColor("ColorRoads", ColorRoads, r.m_colorRoads);
    kFields.TakeColor("ColorAttraction", ColorAttraction, r.m_colorAttraction);
    ApplySuperchargeTo(r);
}

void ResourceTuning::ApplySuperchargeTo(Resource& r) const {
    Resource::SuperchargeSettings& s = r.m_superchargeSettings;
    const bool percents =
        std::isfinite(SuperchargeRiskOfFailureMin) && std::isfinite(SuperchargeRiskOfFailureMax);
    // Both ends are replaced together or both stay, so a new minimum never meets an old maximum:
    // 60 and 40 are refused as a pair. The fields after this are still applied.
    if (percents && SuperchargeRiskOfFailureMin >= 0.0f &&
        SuperchargeRiskOfFailureMin <= SuperchargeRiskOfFailureMax && SuperchargeRiskOfFailureMax <= 100.0f) {
        s.RiskOfFailureMin = SuperchargeRiskOfFailureMin;
        s.RiskOfFailureMax = SuperchargeRiskOfFailureMax;
    } else {
        kFields.Reject("SuperchargeRiskOfFailureMin/Max",
                       platform::Format("must satisfy 0 <= min <= max <= 100 (are {0}, {1})",
                                        SuperchargeRiskOfFailureMin, SuperchargeRiskOfFailureMax));
    }
    kFields.TakeNonNegative("SuperchargeRiskOfFailureJumpAmount", SuperchargeRiskOfFailureJumpAmount,
                            s.RiskOfFailureJumpAmount);
    kFields.TakeNonNegative("SuperchargeRiskOfFailureDecayRate", SuperchargeRiskOfFailureDecayRate,
                            s.RiskOfFailureDecayRate);
    kFields.TakePositive("SuperchargeCapacityMultiplierCoins", SuperchargeCapacityMultiplierCoins,
                         s.CapacityMultiplierCoins);
    kFields.TakePositive("SuperchargeCapacityMultiplierResources", SuperchargeCapacityMultiplierResources,
                         s.CapacityMultiplierResources);
}
