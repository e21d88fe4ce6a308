#pragma once

#include "services/AbstractVPAnalyticsService.h"

#include <string_view>

// The service that sends events as the social network's app events. The SDK gives no result to check.
class VPFacebookAnalytics : public AbstractVPAnalyticsService {
public:
    static constexpr std::string_view SERVICE_ID = "FacebookAnalytics";

    // Starts the SDK first, then registers.
    void RegisterAnalyticsService() override;
    // Sent as the app event "log_error"; "callstack" only when there is one.
    void SendLoggingEvent(LoggingUtil::Levels level, std::string_view message,
                          std::string_view callstack) override;
    void SendEvent(std::string_view eventID, const AnalyticsEventData& eventData) override;
};
