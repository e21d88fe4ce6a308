#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// How far the player has come with a building card.
enum class EntityState : int32_t {
    Locked = 0,
    Undiscovered = 1,
    Discovered = 2,
    Hidden = 3,
};

PLATFORM_ENUM_MEMBERS(EntityState, Locked, Undiscovered, Discovered, Hidden);
