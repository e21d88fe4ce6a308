#pragma once

#include "platform/storage/JsonRecord.h"

// Saved with the city; coins and gems still flying to the HUD count as arrived.
struct CurrencyRecord {
    int Coins = 0;
    int Gems = 0;
    int ExpansionCards = 0;
    PLATFORM_JSON_RECORD(CurrencyRecord, Coins, Gems, ExpansionCards);
};
