/*
 * Passes log messages and game events on as app events of the social SDK. Both take the same way
 * out through SendEvent, where the event data is converted to the SDK's parameters. Nothing is
 * reported back to LoggingUtil from here, so this service cannot set off further log events.
 */
#include "services/VPFacebookAnalytics.h"

#include "platform/device/SocialSdk.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsSupport.h"
#include "services/EventConstants.h"
#include "services/FacebookSDKUtil.h"

void VPFacebookAnalytics::RegisterAnalyticsService() {
    // Comes before registering so that the manager gets no service whose SDK start has not yet
    // been requested.
    FacebookSDKUtil::Instance().InitaliseFacebookSDK();
    AnalyticsManager::Instance().RegisterAnalyticsService(SERVICE_ID, this);
}

void VPFacebookAnalytics::SendLoggingEvent(LoggingUtil::Levels level, std::string_view message,
                                           std::string_view callstack) {
    AnalyticsEventData data;
    data.Set(EventConstants::LOG_ERROR_SEVERITY, LoggingUtil::LevelName(level));
    data.Set(EventConstants::LOG_ERROR_MESSAGE, message);
    if (!callstack.empty()) {
        data.Set(EventConstants::LOG_ERROR_CALLSTACK, callstack);
    }
    SendEvent(EventConstants::LOG_ERROR, data);
}

void VPFacebookAnalytics::SendEvent(std::string_view eventID, const AnalyticsEventData& eventData) {
    platform::SocialSdk::LogAppEvent(eventID, std::nullopt, AnalyticsSupport::ToServiceParameters(eventData));
}
