#pragma once

#include "platform/text/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

// Commute role of a building: workplace, home or leisure; None for buildings outside commuting.
enum class WRPType : int32_t {
    None = -1,
    Work = 0,
    Rest = 1,
    Play = 2,
};

PLATFORM_ENUM_MEMBERS(WRPType, None, Work, Rest, Play);

struct WRP {
    // The three commute roles in the order every walker visits them.
    static constexpr std::array<WRPType, 3> Types = {WRPType::Work, WRPType::Rest, WRPType::Play};

    static constexpr std::string_view GetTaxName(WRPType type) {
        switch (type) {
        case WRPType::Work:
            return "Commercial Tax";
        case WRPType::Rest:
            return "Residential Tax";
        case WRPType::Play:
            return "Recreation Tax";
        default:
            return {};
        }
    }
};
