#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One parameter value of an analytics or app event, in the kinds the services transmit.
using AnalyticsParameterValue = std::variant<int, float, bool, std::string>;
// Parameters in the order they were set.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsParameterValue>>;

} // namespace platform
