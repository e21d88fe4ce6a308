#pragma once

#include "platform/device/EngineAnalytics.h"
#include "services/AbstractVPAnalyticsService.h"

#include <string>
#include <string_view>

// The service that sends events to the engine's analytics service and reports the results it refuses.
class VPAnalyticsEngine : public AbstractVPAnalyticsService {
public:
    static constexpr std::string_view SERVICE_ID = "EngineAnalytics";

    void RegisterAnalyticsService() override;
    // Sent as "log_error" with "severity", "message" and "callstack" (empty or not).
    void SendLoggingEvent(LoggingUtil::Levels level, std::string_view message,
                          std::string_view callstack) override;
    // Ok is written to the console only, never copied to the services (that copy would be sent here and
    // logged again, without end). Any other result is reported, except for a failed "log_error".
    void SendEvent(std::string_view eventID, const AnalyticsEventData& eventData) override;

    // eventName, then ":" and the notes when there are any, in the analytics text builder.
    static std::string& BuildEventString(std::string_view eventName, std::string_view extraNotes);
    // The critical console error of a refused result, copied to the services unless the result says they
    // cannot take it (not initialised, disabled, too many requests, unsupported platform).
    static void LogResult(platform::AnalyticsResult result, std::string_view eventString);
    static bool IsCopiedToAnalytics(platform::AnalyticsResult result);
};
