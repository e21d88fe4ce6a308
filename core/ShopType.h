#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// How much of the card shop is open: Normal opens every building tab, Rest the first, WorkRest the first
// two, WorkRestPlay the first three. There is deliberately no member 1.
enum class ShopType : int32_t {
    Normal = 0,
    Rest = 2,
    WorkRest = 3,
    WorkRestPlay = 4,
};

PLATFORM_ENUM_MEMBERS(ShopType, Normal, Rest, WorkRest, WorkRestPlay);
