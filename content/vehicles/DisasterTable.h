#pragma once

#include "platform/storage/JsonRecord.h"
#include "platform/text/EnumText.h"
#include "progression/CurrencyType.h"

#include <string>
#include <string_view>
#include <vector>

class Airplane;
class DisasterManager;
class Fire;
class Ufo;

// The disasters' and the airplane's tuning (content/data/disasters.json). A value that cannot work is logged
// and the built-in default kept.
struct DisasterTable {
    struct RewardRow {
        platform::EnumText<CurrencyType> Currency = CurrencyType::Coins;
        int32_t Amount = 0;
        PLATFORM_JSON_RECORD(RewardRow, Currency, Amount);
    };

    float MinSpawnTime = 120.0f;
    float MaxSpawnTime = 480.0f;
    int32_t MinSpawnLevel = 3;
    float MinReqPercentResource = 0.1f;
    float UiDelay = 3.0f;
    float MinFireTime = 40.0f;
    float MaxFireTime = 90.0f;
    // Damaging taps by the city level at which an attack begins; the last entry serves every level above.
    std::vector<int32_t> UfoMaxTapsPerLevel;
    std::vector<RewardRow> UfoRewardPool;
    float UfoLightChangeTime = 0.3f;
    // 8-bit RGBA.
    std::vector<std::vector<int>> UfoLightColors1;
    std::vector<std::vector<int>> UfoLightColors2;
    std::vector<int> UfoChroma1;
    std::vector<int> UfoChroma2;
    // x, y, z.
    std::vector<float> UfoExplosionRangeMin;
    std::vector<float> UfoExplosionRangeMax;
    std::vector<float> UfoAlienStartingPos;
    std::vector<float> UfoAlienStartingEulers;
    float UfoStartHeight = 4.0f;
    float AirplaneFlightHeight = 2.5f;
    float AirplaneMaxSpeed = 2.5f;
    float AirplaneTurnSpeed = 2.0f;
    float AirplaneAccelerationRate = 1.5f;
    // Curve keys: [time, value] or [time, value, inTangent, outTangent].
    std::vector<std::vector<float>> AirplaneTakeoffCurve;
    std::vector<std::vector<float>> AirplaneLandingCurve;

    PLATFORM_JSON_RECORD(DisasterTable, MinSpawnTime, MaxSpawnTime, MinSpawnLevel, MinReqPercentResource,
                         UiDelay, MinFireTime, MaxFireTime, UfoMaxTapsPerLevel, UfoRewardPool,
                         UfoLightChangeTime, UfoLightColors1, UfoLightColors2, UfoChroma1, UfoChroma2,
                         UfoExplosionRangeMin, UfoExplosionRangeMax, UfoAlienStartingPos,
                         UfoAlienStartingEulers, UfoStartHeight, AirplaneFlightHeight, AirplaneMaxSpeed,
                         AirplaneTurnSpeed, AirplaneAccelerationRate, AirplaneTakeoffCurve,
                         AirplaneLandingCurve);

    // content/data/disasters.json under the data folder.
    static std::string TablePath();
    // An unreadable or malformed file is logged and read as the defaults.
    static DisasterTable Read(std::string_view path);
    static DisasterTable Parse(std::string_view text, std::string_view source);

    void ApplyTo(DisasterManager& manager, Fire& fire) const;
    void ApplyTo(Ufo& ufo) const;
    void ApplyTo(Airplane& airplane) const;
};
