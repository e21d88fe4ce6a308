#pragma once

#include "platform/storage/JsonRecord.h"

#include <cstdint>
#include <string>

// The save record; field order is the file's key order. Times are city-life-time seconds.
struct GameTimeRecord {
    // The device's local time of the save, for the slot view only; never read back into the clocks.
    std::string SaveTimeLocal;
    // The trusted UTC moment of the latest save in the 64-bit binary date-time form.
    int64_t SaveTimeUTC = 0;
    double CityLifeTime = 0.0;
    double CityPlayTime = 0.0;

    PLATFORM_JSON_RECORD(GameTimeRecord, SaveTimeLocal, SaveTimeUTC, CityLifeTime, CityPlayTime);
};
