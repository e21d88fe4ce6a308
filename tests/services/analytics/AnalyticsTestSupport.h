/*
 * Lets tests watch what leaves the analytics dispatcher, both through in-memory recorders and by
 * reading the event log back from disk. The fixture resets the process-wide state before the
 * engine is built and again after it is gone, so tests don't see each other's registrations or
 * levels. Recorders push into one shared list owned by the fixture, so the order across services
 * can be checked as well as the content. The manager is given raw pointers to them, which is why
 * TearDown replaces the manager before the fixture's members are destroyed.
 */
#pragma once

#include "platform/device/AnalyticsEventLog.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/Analytics.h"
#include "services/AnalyticsManager.h"
#include "services/IVPAnalyticsService.h"
#include "services/LoggingUtil.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace analytics_test {

// A service that keeps what it is given, in arrival order, tagged with its name.
class RecordingService : public IVPAnalyticsService {
public:
    struct Call {
        std::string Service;
        std::string EventId;
        // A copy, so it can still be inspected after the sender's data has gone.
        AnalyticsEventData Data;
        // For logging events.
        LoggingUtil::Levels Level = LoggingUtil::Levels::DEBUG;
        std::string Message;
        std::string Callstack;
        bool IsLogging = false;
    };

    // Keeps a reference to the list, so the list must outlive the recorder.
    RecordingService(std::string name, std::vector<Call>& calls) : m_name(std::move(name)), m_calls(calls) {}

    void RegisterAnalyticsService() override {}
    void SendLoggingEvent(LoggingUtil::Levels level, std::string_view message,
                          std::string_view callstack) override {
        Call call;
        call.Service = m_name;
        call.Level = level;
        call.Message = std::string(message);
        call.Callstack = std::string(callstack);
        call.IsLogging = true;
        m_calls.push_back(std::move(call));
    }
    void SendEvent(std::string_view eventID, const AnalyticsEventData& eventData) override {
        Call call;
        call.Service = m_name;
        call.EventId = std::string(eventID);
        call.Data = eventData;
        m_calls.push_back(std::move(call));
    }

private:
    std::string m_name;
    // Shared by the recorders of one fixture, which puts their calls in one sequence.
    std::vector<Call>& m_calls;
};

using test_support::TempFolder;

// Every JSON line of the analytics event log.
inline std::vector<platform::Json> ReadEventLog() {
    std::vector<platform::Json> lines;
    std::ifstream in(platform::AnalyticsEventLog::FilePath());
    for (std::string line; std::getline(in, line);) {
        // A line that does not parse becomes a default value instead of being skipped, so the
        // result's size still equals the number of lines. A file that cannot be opened gives an
        // empty result.
        lines.push_back(platform::ParseJson(line).value_or(platform::Json()));
    }
    return lines;
}

// A fresh process-wide analytics state for each test: dispatcher, logger levels, preferences, event count,
// data folder and device clock; an engine of the test's own.
class AnalyticsTest : public testing::Test {
protected:
    AnalyticsTest() : m_clockScope(m_clock) {}

    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        // Assigning a new manager over the old one drops earlier registrations.
        AnalyticsManager::Instance() = AnalyticsManager();
        // This setter takes the analytics default and the next one the console default:
        // SetActiveLogLevel leaves AnalyticsLevel() unchanged, as the logging tests check.
        LoggingUtil::SetActiveConsoleLogLevel(LoggingUtil::kDefaultAnalyticsLevel);
        LoggingUtil::SetActiveLogLevel(LoggingUtil::kDefaultConsoleLogLevel);
        LoggingUtil::SetMaxCharsInCallStack(LoggingUtil::kDefaultMaxCharsInCallStack);
        LoggingUtil::SetCallStackSource(nullptr);
        platform::PlayerPrefs::DeleteAll();
        platform::Paths::SetPersistentDataPath(m_data.Path().string());
        Analytics::EventCount = 0;
        // Created last, so components added to it find the state above already reset.
        m_engine = std::make_unique<platform::Engine>(EngineOptions());
    }

    void TearDown() override {
        // The engine goes first, while the manager and data folder that its components may use are
        // still in place.
        m_engine.reset();
        platform::Paths::SetPersistentDataPath("");
        LoggingUtil::SetActiveConsoleLogLevel(LoggingUtil::kDefaultAnalyticsLevel);
        LoggingUtil::SetActiveLogLevel(LoggingUtil::kDefaultConsoleLogLevel);
        LoggingUtil::SetMaxCharsInCallStack(LoggingUtil::kDefaultMaxCharsInCallStack);
        LoggingUtil::SetCallStackSource(nullptr);
        AnalyticsManager::Instance() = AnalyticsManager();
        platform::Log::SetConsoleEnabled(true);
    }

    // Called from SetUp and not from the constructor, so an override in a derived fixture takes
    // effect.
    virtual platform::EngineOptions EngineOptions() const { return {}; }

    // A recording service under the engine service's identifier, the first in dispatch order.
    RecordingService& RegisterRecorder(std::string_view serviceID = "EngineAnalytics") {
        // Held by pointer, so a recorder keeps its address when the vector grows.
        m_recorders.push_back(std::make_unique<RecordingService>(std::string(serviceID), m_calls));
        AnalyticsManager::Instance().RegisterAnalyticsService(serviceID, m_recorders.back().get());
        return *m_recorders.back();
    }

    // Leaves out logging calls and returns copies in arrival order.
    std::vector<RecordingService::Call> Events() const {
        std::vector<RecordingService::Call> events;
        for (const auto& call : m_calls) {
            if (!call.IsLogging) {
                events.push_back(call);
            }
        }
        return events;
    }

    TempFolder m_data{"analytics"};
    // Declared before the scope that refers to it, so it is built earlier and destroyed later.
    platform::ManualDeviceClock m_clock{
        *platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc)};
    platform::ScopedDeviceClock m_clockScope;
    std::unique_ptr<platform::Engine> m_engine;
    std::vector<RecordingService::Call> m_calls;
    std::vector<std::unique_ptr<RecordingService>> m_recorders;
};

} // namespace analytics_test
