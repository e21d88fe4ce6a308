#pragma once

#include "platform/storage/JsonRecord.h"

// Saved with the city as "WelcomeBack": the counts at the last save, the baseline of the next summary.
struct WelcomeBackRecord {
    int LastTrucks = 0;
    int CitizensWaiting = 0;
    PLATFORM_JSON_RECORD(WelcomeBackRecord, LastTrucks, CitizensWaiting);
};
