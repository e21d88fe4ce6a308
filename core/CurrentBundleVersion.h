#pragma once

#include <string_view>

// The build version shown on the title screen, logged at every session start and sent with every
// analytics event.
struct CurrentBundleVersion {
    static constexpr std::string_view version = "0.1.1535";
};
