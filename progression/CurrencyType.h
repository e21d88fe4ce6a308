/*
 * Gives the currencies their numbers and lists the members by name.
 */
#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

enum class CurrencyType : int32_t {
    None = -1,
    Coins = 0,
    Gems = 1,
    ExpansionCards = 2,
};

PLATFORM_ENUM_MEMBERS(CurrencyType, None, Coins, Gems, ExpansionCards);
