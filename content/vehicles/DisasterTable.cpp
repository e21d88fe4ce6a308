#include "content/vehicles/DisasterTable.h"

#include "core/Utils.h"
#include "platform/math/Color32.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/Format.h"
#include "vehicles/Airplane.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/Fire.h"
#include "vehicles/Ufo.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

void Reject(const char* field, const std::string& why) {
    platform::Log::Error(platform::Format("disaster table: {0} {1}; keeping the default", field, why));
}

bool Finite(float value) {
    return std::isfinite(value);
}

void TakePositive(const char* field, float value, float& into) {
    if (Finite(value) && value > 0.0f) {
        into = value;
    } else {
        Reject(field, platform::Format("must be above 0 (is {0})", value));
    }
}

// Both ends of a range, or neither.
void TakeRange(const char* field, float min, float max, float& minInto, float& maxInto) {
    if (Finite(min) && Finite(max) && min > 0.0f && min <= max) {
        minInto = min;
        maxInto = max;
    } else {
        Reject(field, platform::Format("must run from above 0 up (is {0} to {1})", min, max));
    }
}

std::optional<platform::Color> ColorOf(const char* field, const std::vector<int>& rgba) {
    const bool bytes = std::all_of(rgba.begin(), rgba.end(), [](int v) { return v >= 0 && v <= 255; });
    if (rgba.size() != 4 || !bytes) {
        Reject(field, "must be four values from 0 to 255");
        return std::nullopt;
    }
    return platform::Color(platform::Color32(static_cast<uint8_t>(rgba[0]), static_cast<uint8_t>(rgba[1]),
                                             static_cast<uint8_t>(rgba[2]), static_cast<uint8_t>(rgba[3])));
}

void TakeColor(const char* field, const std::vector<int>& rgba, platform::Color& into) {
    if (rgba.empty()) {
        return;
    }
    if (std::optional<platform::Color> color = ColorOf(field, rgba)) {
        into = *color;
    }
}

void TakeColors(const char* field, const std::vector<std::vector<int>>& rows,
                std::vector<platform::Color>& into) {
    if (rows.empty()) {
        return;
    }
    std::vector<platform::Color> colors;
    for (const std::vector<int>& row : rows) {
        std::optional<platform::Color> color = ColorOf(field, row);
        if (!color) {
            return;
        }
        colors.push_back(*color);
    }
    into = std::move(colors);
}

void TakeVector(const char* field, const std::vector<float>& xyz, platform::Vector3& into) {
    if (xyz.empty()) {
        return;
    }
    if (xyz.size() != 3 || !std::all_of(xyz.begin(), xyz.end(), Finite)) {
        Reject(field, "must be three numbers");
        return;
    }
    into = {xyz[0], xyz[1], xyz[2]};
}

std::optional<platform::AnimationCurve> CurveOf(const char* field,
                                                const std::vector<std::vector<float>>& keys) {
    if (keys.empty()) {
        return std::nullopt;
    }
    std::vector<platform::Keyframe> frames;
    for (const std::vector<float>& key : keys) {
        if ((key.size() != 2 && key.size() != 4) || !std::all_of(key.begin(), key.end(), Finite)) {
            Reject(field, "has a key that is not [time, value] or [time, value, in, out]");
            return std::nullopt;
        }
        frames.push_back({key[0], key[1], key.size() == 4 ? key[2] : 0.0f, key.size() == 4 ? key[3] : 0.0f});
    }
    return platform::AnimationCurve(std::move(frames));
}

void TakeTaps(const std::vector<int32_t>& taps, std::vector<int>& into) {
    if (taps.empty()) {
        return;
    }
    if (!std::all_of(taps.begin(), taps.end(), [](int32_t t) { return t >= 1; })) {
        Reject("UfoMaxTapsPerLevel", "must hold 1 or more taps per level");
        return;
    }
    into.assign(taps.begin(), taps.end());
}

void TakeRewards(const std::vector<DisasterTable::RewardRow>& rows, std::vector<DisasterReward>& into) {
    if (rows.empty()) {
        return;
    }
    std::vector<DisasterReward> rewards;
    for (const DisasterTable::RewardRow& row : rows) {
        const CurrencyType type = row.Currency.Value;
        if ((type != CurrencyType::Coins && type != CurrencyType::Gems) || row.Amount <= 0) {
            Reject("UfoRewardPool", "must pay coins or gems, above 0 each");
            return;
        }
        rewards.push_back({type, row.Amount});
    }
    into = std::move(rewards);
}

} // namespace

std::string DisasterTable::TablePath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "disasters.json");
}

DisasterTable DisasterTable::Read(std::string_view path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("disaster table unreadable: " + std::string(path) + ": " + text.Error());
        return {};
    }
    return Parse(text.Value(), path);
}

DisasterTable DisasterTable::Parse(std::string_view text, std::string_view source) {
    std::string reason;
    std::optional<DisasterTable> table = platform::FromJsonText<DisasterTable>(text, &reason);
    if (!table) {
        platform::Log::Error("disaster table " + std::string(source) + " does not read: " + reason);
        return {};
    }
    return std::move(*table);
}

void DisasterTable::ApplyTo(DisasterManager& manager, Fire& fire) const {
    TakeRange("spawn time", MinSpawnTime, MaxSpawnTime, manager.m_minSpawnTime, manager.m_maxSpawnTime);
    if (MinSpawnLevel >= 1) {
        manager.m_minSpawnLevel = MinSpawnLevel;
    } else {
        Reject("MinSpawnLevel", platform::Format("must be 1 or more (is {0})", MinSpawnLevel));
    }
    if (Finite(MinReqPercentResource) && MinReqPercentResource >= 0.0f && MinReqPercentResource <= 1.0f) {
        manager.m_minReqPercentResource = MinReqPercentResource;
    } else {
        Reject("MinReqPercentResource", platform::Format("must lie in 0..1 (is {0})", MinReqPercentResource));
    }
    TakePositive("UiDelay", UiDelay, manager.m_uiDelay);
    TakeRange("fire time", MinFireTime, MaxFireTime, fire.m_minFireTime, fire.m_maxFireTime);
}

void DisasterTable::ApplyTo(Ufo& ufo) const {
    TakeTaps(UfoMaxTapsPerLevel, ufo.m_maxTapsPerLevel);
    TakeRewards(UfoRewardPool, ufo.m_rewardPool);
    TakePositive("UfoLightChangeTime", UfoLightChangeTime, ufo.m_lightChangeTime);
    TakeColors("UfoLightColors1", UfoLightColors1, ufo.m_lightColors1);
    TakeColors("UfoLightColors2", UfoLightColors2, ufo.m_lightColors2);
    TakeColor("UfoChroma1", UfoChroma1, ufo.m_chroma1);
    TakeColor("UfoChroma2", UfoChroma2, ufo.m_chroma2);
    TakeVector("UfoExplosionRangeMin", UfoExplosionRangeMin, ufo.m_explosionRangeMin);
    TakeVector("UfoExplosionRangeMax", UfoExplosionRangeMax, ufo.m_explosionRangeMax);
    TakeVector("UfoAlienStartingPos", UfoAlienStartingPos, ufo.m_alienStartingPos);
    TakeVector("UfoAlienStartingEulers", UfoAlienStartingEulers, ufo.m_alienStartingEulers);
    TakePositive("UfoStartHeight", UfoStartHeight, ufo.m_startHeight);
}

void DisasterTable::ApplyTo(Airplane& airplane) const {
    TakePositive("AirplaneFlightHeight", AirplaneFlightHeight, airplane.m_flightHeight);
    TakePositive("AirplaneMaxSpeed", AirplaneMaxSpeed, airplane.m_maxSpeed);
    TakePositive("AirplaneTurnSpeed", AirplaneTurnSpeed, airplane.m_turnSpeed);
    TakePositive("AirplaneAccelerationRate", AirplaneAccelerationRate, airplane.m_accelerationRate);
    if (std::optional<platform::AnimationCurve> takeOff =
            CurveOf("AirplaneTakeoffCurve", AirplaneTakeoffCurve)) {
        // The take-off ends at cruising height; a curve that never gets there would leave the plane short.
        if (takeOff->Keys().back().Value >= 1.0f) {
            airplane.m_takeoffCurve = std::move(*takeOff);
        } else {
            Reject("AirplaneTakeoffCurve", "must end at 1 or more");
        }
    }
    if (std::optional<platform::AnimationCurve> landing =
            CurveOf("AirplaneLandingCurve", AirplaneLandingCurve)) {
        airplane.m_landingCurve = std::move(*landing);
    }
}
