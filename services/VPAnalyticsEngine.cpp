/*
 * Turns log messages and game events into custom events of the engine's analytics and looks at
 * each result. A refused event goes back into LoggingUtil as a critical error, which may in turn
 * arrive here as a new "log_error" event. The checks in SendEvent and IsCopiedToAnalytics keep
 * that circle from running on.
 */
#include "services/VPAnalyticsEngine.h"

#include "services/AnalyticsManager.h"
#include "services/AnalyticsSupport.h"
#include "services/EventConstants.h"
#include "services/StringBuilderUtil.h"

void VPAnalyticsEngine::RegisterAnalyticsService() {
    AnalyticsManager::Instance().RegisterAnalyticsService(SERVICE_ID, this);
}

void VPAnalyticsEngine::SendLoggingEvent(LoggingUtil::Levels level, std::string_view message,
                                         std::string_view callstack) {
    AnalyticsEventData data;
    data.Set(EventConstants::LOG_ERROR_SEVERITY, LoggingUtil::LevelName(level));
    data.Set(EventConstants::LOG_ERROR_MESSAGE, message);
    data.Set(EventConstants::LOG_ERROR_CALLSTACK, callstack);
    SendEvent(EventConstants::LOG_ERROR, data);
}

void VPAnalyticsEngine::SendEvent(std::string_view eventID, const AnalyticsEventData& eventData) {
    const platform::AnalyticsResult result =
        platform::EngineAnalytics::CustomEvent(eventID, AnalyticsSupport::ToServiceParameters(eventData));
    if (result == platform::AnalyticsResult::Ok) {
        std::string& text = StringBuilderUtil::GetEmptyLoggingStringBuilder();
        text += "Engine Analytics Message sent: ";
        text += eventID;
        LoggingUtil::LogDebug(std::string(text), false);
        return;
    }
    // Reporting this failure could produce another "log_error", which could fail in the same way,
    // so the chain ends here.
    if (eventID == EventConstants::LOG_ERROR) {
        return;
    }
    const std::string eventName = std::string(SERVICE_ID) + ":" + std::string(eventID);
    // Copied out of the shared builder, because the logging that follows may lead to a service
    // that requests the builder again.
    const std::string eventString = BuildEventString(eventName, platform::EnumToString(result));
    LogResult(result, eventString);
}

// Neither argument may point into the analytics builder, which is emptied before they are read.
// "a:b" with notes "c" gives "a:b:c"; with empty notes it stays "a:b".
std::string& VPAnalyticsEngine::BuildEventString(std::string_view eventName, std::string_view extraNotes) {
    std::string& text = StringBuilderUtil::GetEmptyAnalyticsStringBuilder();
    text += eventName;
    if (!extraNotes.empty()) {
        text += ':';
        text += extraNotes;
    }
    return text;
}

void VPAnalyticsEngine::LogResult(platform::AnalyticsResult result, std::string_view eventString) {
    if (result == platform::AnalyticsResult::Ok) {
        return;
    }
    const std::string message = "Analytics result returned \"" + platform::EnumToString(result) +
                                "\" when attempting to trigger \"" + std::string(eventString) + "\"";
    LoggingUtil::LogCriticalError(message, IsCopiedToAnalytics(result));
}

bool VPAnalyticsEngine::IsCopiedToAnalytics(platform::AnalyticsResult result) {
    switch (result) {
    case platform::AnalyticsResult::NotInitialized:
    case platform::AnalyticsResult::AnalyticsDisabled:
    case platform::AnalyticsResult::TooManyRequests:
    case platform::AnalyticsResult::UnsupportedPlatform:
        return false;
    // A result added to the enum later is copied to the services unless it is listed above.
    default:
        return true;
    }
}
