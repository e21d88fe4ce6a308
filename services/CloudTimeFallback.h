#pragma once

#include "platform/scene/DateTime.h"

#include <cstddef>
#include <optional>
#include <string_view>

// The body of the HTTPS time endpoint: the current Unix time in seconds as decimal text.
class CloudTimeFallback {
public:
    static constexpr std::size_t kMaxBodyBytes = 64;

    // Digits with an optional fraction ("1718000000", "1718000000.25"), surrounded by nothing but white
    // space, no longer than kMaxBodyBytes and between 2000-01-01 and 2200-01-01; anything else is empty.
    static std::optional<platform::DateTime> ParseBody(std::string_view body);
};
