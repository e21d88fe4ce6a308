#pragma once

#include "platform/device/AnalyticsParameters.h"
#include "services/AnalyticsEventData.h"

#include <string>
#include <vector>

class AnalyticsSupport {
public:
    // The accepted service identifiers, in the order events are dispatched to them.
    static std::vector<std::string> GetValidAnalyticsServiceIDS();

    // The event data as the platform services take it: enumeration values become their names.
    static platform::AnalyticsParameters ToServiceParameters(const AnalyticsEventData& eventData);
};
