/*
 * Drives the real engine service through the dispatcher and checks both of its outputs: JSON lines
 * in the event log and reports written through the logging utility. The service is registered
 * before the recorder, so in each send it acts first, and an error copied to the services reaches
 * the recorder ahead of the event itself. The tests cover accepted events, forced and natural
 * refusals, the guard against endless copying and the removal of a destroyed service.
 */
#include "AnalyticsTestSupport.h"
#include "platform/device/EngineAnalytics.h"
#include "platform/scene/GameObject.h"
#include "services/VPAnalyticsEngine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using analytics_test::AnalyticsTest;
using analytics_test::ReadEventLog;
using platform::AnalyticsResult;
using platform::LogLevel;

// The real engine service on its stand-in, with a recorder in the social network's place to see what is
// copied to the services.
class EngineServiceTest : public AnalyticsTest {
protected:
    // The base set-up must come first: it makes the engine in which the object is created and
    // replaces the manager in which the service registers. The recorder follows, which puts it
    // second in dispatch order.
    void SetUp() override {
        AnalyticsTest::SetUp();
        m_service = platform::GameObject::Create("AnalyticsServices")->AddComponent<VPAnalyticsEngine>();
        RegisterRecorder("FacebookAnalytics");
    }

    // Turns each logging call into its level name and message, such as "CRITICAL Analytics result
    // returned ...", so level and text are compared together. Ordinary events are left out.
    std::vector<std::string> Copies() const {
        std::vector<std::string> messages;
        for (const auto& call : m_calls) {
            if (call.IsLogging) {
                messages.push_back(std::string(LoggingUtil::LevelName(call.Level)) + " " + call.Message);
            }
        }
        return messages;
    }

    VPAnalyticsEngine* m_service = nullptr;
};

TEST_F(EngineServiceTest, AnAcceptedEventIsRecordedAsOneJsonLineAndLoggedAsSent) {
    EXPECT_EQ(AnalyticsManager::Instance().GetAnalyticsService("EngineAnalytics"), m_service);
    AnalyticsEventData data;
    data.Set("game_version", "0.1.1535");
    data.Set("delivery_type", EntityType::DeliveryTruckReward2);
    // 1.5 has an exact binary form, so it prints as 1.5 with no rounding digits.
    data.Set("price", 1.5f);
    data.Set("defeated", true);
    data.Set("game_level", 3);
    platform::LogCapture log;
    AnalyticsManager::Instance().SendEvent("delivery_request", data);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Engine Analytics Message sent: delivery_request"));

    const std::vector<platform::Json> lines = ReadEventLog();
    // Asserted before indexing, as lines[0] needs at least one element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["service"], "EngineAnalytics");
    EXPECT_EQ(lines[0]["event"], "delivery_request");
    // The text comparison also fixes the order of the parameters, which is the order of the Set
    // calls, and the type of each value: the enum goes out as its name, the others as a JSON
    // number or boolean.
    EXPECT_EQ(
        platform::DumpJson(lines[0]["parameters"], false),
        R"({"game_version":"0.1.1535","delivery_type":"DeliveryTruckReward2","price":1.5,"defeated":true,)"
        R"("game_level":3})");
    // The start time of the fixture's manual clock, which this test does not advance.
    EXPECT_EQ(lines[0]["time"], "2024-06-01T12:00:00.000Z");
    EXPECT_EQ(m_calls.back().EventId, "delivery_request") << "the social network service comes second";
}

// One forced answer, and whether its error report is expected to reach the other services.
struct ResultCase {
    AnalyticsResult Result;
    bool Copied;
};

TEST_F(EngineServiceTest, ARefusedResultIsACriticalErrorCopiedToTheServicesUnlessTheyCannotTakeIt) {
    const std::vector<ResultCase> cases = {
        {AnalyticsResult::NotInitialized, false},      {AnalyticsResult::AnalyticsDisabled, false},
        {AnalyticsResult::TooManyItems, true},         {AnalyticsResult::SizeLimitReached, true},
        {AnalyticsResult::TooManyRequests, false},     {AnalyticsResult::InvalidData, true},
        {AnalyticsResult::UnsupportedPlatform, false},
    };
    for (const ResultCase& c : cases) {
        const std::string name = platform::EnumToString(c.Result);
        platform::EngineAnalytics::ForceResult(c.Result);
        // Calls from the previous case would otherwise show up in Copies().
        m_calls.clear();
        platform::LogCapture log;
        AnalyticsManager::Instance().SendEvent("building_create", {});
        const std::string expected =
            "Analytics result returned \"" + name +
            "\" when attempting to trigger \"EngineAnalytics:building_create:" + name + "\"";
        EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{expected}) << name;
        EXPECT_EQ(Copies(),
                  c.Copied ? std::vector<std::string>{"CRITICAL " + expected} : std::vector<std::string>{})
            << name;
        EXPECT_EQ(m_calls.back().EventId, "building_create") << "the other services still get the event";
    }
    EXPECT_TRUE(ReadEventLog().empty())
        << "refused events and their failed log_error copies are not recorded";
    // Ends the forced refusals, which would otherwise apply to later sends.
    platform::EngineAnalytics::ForceResult(std::nullopt);
}

TEST_F(EngineServiceTest, TheStandInRefusesWhatTheServiceRefuses) {
    AnalyticsEventData tooMany;
    // The inclusive bound gives kMaxParameters + 1 entries, one more than is accepted.
    for (int i = 0; i <= platform::EngineAnalytics::kMaxParameters; ++i) {
        tooMany.Set("p" + std::to_string(i), i);
    }
    AnalyticsEventData unnamed;
    unnamed.Set("", 1);
    platform::LogCapture log;
    AnalyticsManager::Instance().SendEvent("big", tooMany);
    AnalyticsManager::Instance().SendEvent("unnamed", unnamed);
    AnalyticsManager::Instance().SendEvent("", {});
    EXPECT_TRUE(log.Contains("Analytics result returned \"TooManyItems\" when attempting to trigger "
                             "\"EngineAnalytics:big:TooManyItems\""));
    EXPECT_TRUE(log.Contains("Analytics result returned \"InvalidData\" when attempting to trigger "
                             "\"EngineAnalytics:unnamed:InvalidData\""));
    EXPECT_TRUE(log.Contains("Analytics result returned \"InvalidData\" when attempting to trigger "
                             "\"EngineAnalytics::InvalidData\""));
    // Only the copies of the three reports reach the file.
    const std::vector<platform::Json> lines = ReadEventLog();
    ASSERT_EQ(lines.size(), 3u);
    for (const platform::Json& line : lines) {
        EXPECT_EQ(line["event"], "log_error");
        EXPECT_EQ(line["parameters"]["severity"], "CRITICAL");
    }
}

// At DEBUG the analytics level would let the sent line through. A copy of it would be an event
// with a sent line of its own, and so on without end, so the service must keep that line out of
// copying.
TEST_F(EngineServiceTest, ItsOwnSentLineIsNeverCopiedSoARaisedLevelCannotLoop) {
    LoggingUtil::SetActiveConsoleLogLevel(LoggingUtil::Levels::DEBUG);
    platform::LogCapture log;
    AnalyticsManager::Instance().SendEvent("road_edit", {});
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(ReadEventLog().size(), 1u);

    // A copied error still goes out once, under the engine's own log_error with its call stack.
    LoggingUtil::SetCallStackSource([] { return std::string(); });
    LoggingUtil::LogError("broken", true);
    const std::vector<platform::Json> lines = ReadEventLog();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(platform::DumpJson(lines[1]["parameters"], false),
              R"({"severity":"ERROR","message":"broken","callstack":""})");
    // One line belongs to road_edit and one to the log_error copy; "broken" itself is written at
    // error level and is not counted.
    EXPECT_EQ(log.Count(LogLevel::Info), 2u) << "one sent line per event";
}

// Destruction is immediate, so the manager can be asked in the next statement without running a
// frame. m_service dangles from then on and must not be used again in this test.
TEST_F(EngineServiceTest, ADestroyedServiceWithdrawsItsRegistration) {
    platform::DestroyImmediate(m_service->GetGameObject());
    EXPECT_EQ(AnalyticsManager::Instance().GetAnalyticsService("EngineAnalytics"), nullptr);
    AnalyticsManager::Instance().SendEvent("road_edit", {});
    EXPECT_TRUE(ReadEventLog().empty());
    EXPECT_EQ(m_calls.size(), 1u) << "the social network's service is still there";
}

} // namespace
