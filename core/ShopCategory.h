#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// The shop's card categories; TrafficTools has no tab of its own.
enum class ShopCategory : int32_t {
    Houses = 0,
    Workplaces = 1,
    Recreation = 2,
    ServiceBuildings = 3,
    Decorations = 4,
    Attractions = 5,
    TrafficTools = 6,
};

PLATFORM_ENUM_MEMBERS(ShopCategory, Houses, Workplaces, Recreation, ServiceBuildings, Decorations,
                      Attractions, TrafficTools);
