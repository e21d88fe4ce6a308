#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// One of the four sides of a building's footprint.
enum class Edge : int32_t {
    Front = 0,
    Back = 1,
    Left = 2,
    Right = 3,
};

PLATFORM_ENUM_MEMBERS(Edge, Front, Back, Left, Right);
