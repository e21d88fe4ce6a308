/*
 * Gives four building material kinds fixed numbers and lists their names for EnumNames.
 */
#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// The shared building materials.
enum class ShaderType : int32_t {
    Combo = 0,
    Standard = 1,
    SelfIllum = 2,
    Invisible = 3,
};

PLATFORM_ENUM_MEMBERS(ShaderType, Combo, Standard, SelfIllum, Invisible);
