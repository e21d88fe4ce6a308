#pragma once

#include "platform/device/AnalyticsParameters.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where the analytics stand-ins put what they were asked to send: one JSON object per line in
// analytics.jsonl in the persistent data folder, so a run can be inspected afterwards. Nothing leaves the
// machine. Main thread only.
class AnalyticsEventLog {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    static std::string FilePath();
    // Appends {"service", "event", ["value_to_sum",] "parameters", "time"}; "time" is the device's UTC time.
    // A file that cannot be written is logged as a warning (once per path) and the line is lost.
    static void Append(std::string_view service, std::string_view eventName,
                       const AnalyticsParameters& parameters, std::optional<float> valueToSum = std::nullopt);
};

} // namespace platform
