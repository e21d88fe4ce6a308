/*
 * Reads the disaster and airplane tuning from JSON and copies it into the live objects. Read loads
 * the file and hands its text to Parse; both answer a failure with a logged error and a
 * default-built table, so callers get a table either way. The ApplyTo overloads then write
 * straight into the targets' fields, partly through checks written here and partly through the
 * shared kFields helper. A value turned down by the checks here leaves the target's field as it
 * was, so the fallback in that case is the target's own value, not the table's.
 */
#include "content/vehicles/DisasterTable.h"

#include "core/TableFields.h"
#include "core/Utils.h"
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

const TableFields kFields{"disaster table"};

// An empty list means the data sets no limits and the target's own stay. One entry below 1 turns
// down the whole list, so {5, 0, 8} changes nothing.
void TakeTaps(const std::vector<int32_t>& taps, std::vector<int>& into) {
    if (taps.empty()) {
        return;
    }
    if (!std::all_of(taps.begin(), taps.end(), [](int32_t t) { return t >= 1; })) {
        kFields.Reject("UfoMaxTapsPerLevel", "must hold 1 or more taps per level");
        return;
    }
    into.assign(taps.begin(), taps.end());
}

void TakeRewards(const std::vector<DisasterTable::RewardRow>& rows, std::vector<DisasterReward>& into) {
    if (rows.empty()) {
        return;
    }
    // Rows gather in a local list first, so a bad row found late, such as a third one paying 0,
    // leaves the saucer's pool untouched instead of half filled.
    std::vector<DisasterReward> rewards;
    for (const DisasterTable::RewardRow& row : rows) {
        const CurrencyType type = row.Currency.Value;
        if ((type != CurrencyType::Coins && type != CurrencyType::Gems) || row.Amount <= 0) {
            kFields.Reject("UfoRewardPool", "must pay coins or gems, above 0 each");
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
    // The optional is about to go out of scope, so its table is moved out and the lists are not
    // copied.
    return std::move(*table);
}

void DisasterTable::ApplyTo(DisasterManager& manager, Fire& fire) const {
    kFields.TakeRange("spawn time", MinSpawnTime, MaxSpawnTime, manager.m_minSpawnTime,
                      manager.m_maxSpawnTime);
    // Level 1 is the lowest accepted; 0 or a negative value is reported and the manager keeps its
    // own.
    if (MinSpawnLevel >= 1) {
        manager.m_minSpawnLevel = MinSpawnLevel;
    } else {
        kFields.Reject("MinSpawnLevel", platform::Format("must be 1 or more (is {0})", MinSpawnLevel));
    }
    // A fraction, not a percentage: 0.1 stands for ten percent. Both ends pass, while 10 or a NaN
    // is rejected.
    if (std::isfinite(MinReqPercentResource) && MinReqPercentResource >= 0.0f &&
        MinReqPercentResource <= 1.0f) {
        manager.m_minReqPercentResource = MinReqPercentResource;
    } else {
        kFields.Reject("MinReqPercentResource",
                       platform::Format("must lie in 0..1 (is {0})", MinReqPercentResource));
    }
    kFields.TakePositive("UiDelay", UiDelay, manager.m_uiDelay);
    kFields.TakeRange("fire time", MinFireTime, MaxFireTime, fire.m_minFireTime, fire.m_maxFireTime);
}

void DisasterTable::ApplyTo(Ufo& ufo) const {
    TakeTaps(UfoMaxTapsPerLevel, ufo.m_maxTapsPerLevel);
    TakeRewards(UfoRewardPool, ufo.m_rewardPool);
    kFields.TakePositive("UfoLightChangeTime", UfoLightChangeTime, ufo.m_lightChangeTime);
    kFields.TakeColors("UfoLightColors1", UfoLightColors1, ufo.m_lightColors1);
    kFields.TakeColors("UfoLightColors2", UfoLightColors2, ufo.m_lightColors2);
    kFields.TakeColor("UfoChroma1", UfoChroma1, ufo.m_chroma1);
    kFields.TakeColor("UfoChroma2", UfoChroma2, ufo.m_chroma2);
    kFields.TakeVector("UfoExplosionRangeMin", UfoExplosionRangeMin, ufo.m_explosionRangeMin);
    kFields.TakeVector("UfoExplosionRangeMax", UfoExplosionRangeMax, ufo.m_explosionRangeMax);
    kFields.TakeVector("UfoAlienStartingPos", UfoAlienStartingPos, ufo.m_alienStartingPos);
    kFields.TakeVector("UfoAlienStartingEulers", UfoAlienStartingEulers, ufo.m_alienStartingEulers);
    kFields.TakePositive("UfoStartHeight", UfoStartHeight, ufo.m_startHeight);
}

void DisasterTable::ApplyTo(Airplane& airplane) const {
    kFields.TakePositive("AirplaneFlightHeight", AirplaneFlightHeight, airplane.m_flightHeight);
    kFields.TakePositive("AirplaneMaxSpeed", AirplaneMaxSpeed, airplane.m_maxSpeed);
    kFields.TakePositive("AirplaneTurnSpeed", AirplaneTurnSpeed, airplane.m_turnSpeed);
    kFields.TakePositive("AirplaneAccelerationRate", AirplaneAccelerationRate, airplane.m_accelerationRate);
    // Of the values, only the last key's is tested here: a curve ending at 0.8 is turned down and
    // the airplane keeps its own, while one ending at 1.0 or 1.3 is taken.
    if (std::optional<platform::AnimationCurve> takeOff =
            kFields.CurveOf("AirplaneTakeoffCurve", AirplaneTakeoffCurve)) {
        // The take-off ends at cruising height; a curve that never gets there would leave the plane short.
        if (takeOff->Keys().back().Value >= 1.0f) {
            airplane.m_takeoffCurve = std::move(*takeOff);
        } else {
            kFields.Reject("AirplaneTakeoffCurve", "must end at 1 or more");
        }
    }
    // The landing has no rule for its end value, so whatever curve CurveOf yields is taken; when
    // it yields none, the airplane's own stays.
    if (std::optional<platform::AnimationCurve> landing =
            kFields.CurveOf("AirplaneLandingCurve", AirplaneLandingCurve)) {
        airplane.m_landingCurve = std::move(*landing);
    }
}
