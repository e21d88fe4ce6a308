#pragma once

#include "platform/device/AnalyticsParameters.h"

#include <cstdint>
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
    static constexpr std::string_view kPreviousFileName = "analytics.previous.jsonl";
    // A file that has reached this size becomes the previous one (replacing it) and a new one starts, so
    // the log keeps the latest events without growing for ever.
    static constexpr std::uintmax_t kRotateBytes = 4 * 1024 * 1024;

    static std::string FilePath();
    static std::string PreviousFilePath();
    // Appends {"service", "event", ["value_to_sum",] "parameters", "time"}; "time" is the device's UTC time.
    // A file that cannot be written is logged as a warning (once per path) and the line is lost.
    static void Append(std::string_view service, std::string_view eventName,
                       const AnalyticsParameters& parameters, std::optional<float> valueToSum = std::nullopt);
};

} // namespace platform
