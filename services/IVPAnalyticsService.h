#pragma once

#include "services/AnalyticsEventData.h"
#include "services/LoggingUtil.h"

#include <string_view>

// One analytics service behind the dispatcher. A service is done with the event data when SendEvent
// returns; the caller may reuse it.
class IVPAnalyticsService {
public:
    virtual ~IVPAnalyticsService() = default;

    virtual void RegisterAnalyticsService() = 0;
    virtual void SendLoggingEvent(LoggingUtil::Levels level, std::string_view message,
                                  std::string_view callstack) = 0;
    virtual void SendEvent(std::string_view eventID, const AnalyticsEventData& eventData) = 0;
};
