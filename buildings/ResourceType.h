#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// What a building produces: Power, Food and Roads are stocked; collecting Attraction shortens the next
// citizen's arrival instead.
enum class ResourceType : int32_t {
    None = -1,
    Power = 0,
    Food = 1,
    Roads = 2,
    Attraction = 3,
};

PLATFORM_ENUM_MEMBERS(ResourceType, None, Power, Food, Roads, Attraction);
