#pragma once

#include "platform/device/AnalyticsParameters.h"
#include "platform/text/EnumNames.h"

#include <optional>
#include <string_view>

namespace platform {

// What the engine's analytics service answers to a custom event.
enum class AnalyticsResult {
    Ok,
    NotInitialized,
    AnalyticsDisabled,
    TooManyItems,
    SizeLimitReached,
    TooManyRequests,
    InvalidData,
    UnsupportedPlatform,
};
PLATFORM_ENUM_MEMBERS(AnalyticsResult, Ok, NotInitialized, AnalyticsDisabled, TooManyItems, SizeLimitReached,
                      TooManyRequests, InvalidData, UnsupportedPlatform);

// The engine's analytics service for custom events, as a local stand-in with the service's contract: an
// event is checked, answered with a result code and, when accepted, recorded in the analytics event log
// under kServiceName. Main thread only.
class EngineAnalytics {
public:
    static constexpr std::string_view kServiceName = "EngineAnalytics";
    static constexpr int kMaxParameters = 10;

    // InvalidData for an empty event or parameter name, TooManyItems beyond kMaxParameters, else Ok.
    static AnalyticsResult CustomEvent(std::string_view eventName, const AnalyticsParameters& parameters);

    // Test hook: every later event of this engine answers `result` and is recorded only when it is Ok.
    // std::nullopt restores the checks.
    static void ForceResult(std::optional<AnalyticsResult> result);
};

} // namespace platform
