#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// The three city save slots. Slots are numbered from 1 wherever a slot is shown or stored (file names,
// notification texts, preferences); None is a session that is never written.
enum class GameSlot : int32_t {
    None = 0,
    User1 = 1,
    User2 = 2,
    User3 = 3,
};

PLATFORM_ENUM_MEMBERS(GameSlot, None, User1, User2, User3);
