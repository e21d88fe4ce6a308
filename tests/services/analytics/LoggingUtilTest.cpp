/*
 * Checks how a log call splits into a console line and a copy to the analytics services. The two
 * outputs have separate levels, and a copy also needs the caller's flag, so a message can go to
 * either, both or neither. A recorder stands in for the services and a fixed call stack replaces
 * the real one, which makes the copies comparable as exact values. The last test covers the
 * reusable string builders.
 */
#include "AnalyticsTestSupport.h"
#include "services/StringBuilderUtil.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using analytics_test::AnalyticsTest;
using Levels = LoggingUtil::Levels;
using platform::LogLevel;

// Registers the recorder after the base set-up, since that replaces the manager and clears the
// call stack source. Tests that need another stack install their own, and the base TearDown
// removes it.
class LoggingUtilTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        RegisterRecorder();
        LoggingUtil::SetCallStackSource([] { return std::string("frame0\nframe1"); });
    }

    // The counterpart of Events(): logging calls only, copied in arrival order.
    std::vector<analytics_test::RecordingService::Call> LoggingEvents() const {
        std::vector<analytics_test::RecordingService::Call> events;
        for (const auto& call : m_calls) {
            if (call.IsLogging) {
                events.push_back(call);
            }
        }
        return events;
    }
};

// Describes one logging operation and what it should produce. Critical and plain errors share the
// console's Error severity, so only the level on the copy tells them apart.
struct LevelCase {
    std::string Name;
    std::function<void(std::string_view, bool)> Log;
    Levels Level;
    LogLevel Console;
    // Copied to the services when asked for, under the default levels and with the analytics level raised.
    bool CopiedByDefault;
};

// Runs each operation twice, under the default analytics level and with it raised to DEBUG. A
// warning, for example, gives two console lines in both runs, but no copy in the first and one in
// the second.
TEST_F(LoggingUtilTest, EachLevelWritesItsConsoleLineAndIsCopiedOnlyUpToTheAnalyticsLevel) {
    const std::vector<LevelCase> cases = {
        {"critical", &LoggingUtil::LogCriticalError, Levels::CRITICAL, LogLevel::Error, true},
        {"error", &LoggingUtil::LogError, Levels::ERROR, LogLevel::Error, true},
        {"warning", &LoggingUtil::LogWarning, Levels::WARNING, LogLevel::Warning, false},
        {"debug", &LoggingUtil::LogDebug, Levels::DEBUG, LogLevel::Info, false},
    };
    for (const LevelCase& c : cases) {
        for (const bool raised : {false, true}) {
            LoggingUtil::SetActiveConsoleLogLevel(raised ? Levels::DEBUG
                                                         : LoggingUtil::kDefaultAnalyticsLevel);
            m_calls.clear();
            platform::LogCapture log;
            // Sent without the copy flag, so it must stay out of the services even at the raised
            // level.
            c.Log("kept here", false);
            c.Log("x", true);
            EXPECT_EQ(log.Messages(c.Console), (std::vector<std::string>{"kept here", "x"})) << c.Name;
            const auto copies = LoggingEvents();
            // An assertion, because copies[0] is read below and must exist when a copy is
            // expected.
            ASSERT_EQ(copies.size(), (raised || c.CopiedByDefault) ? 1u : 0u)
                << c.Name << " raised=" << raised;
            if (copies.empty()) {
                continue;
            }
            EXPECT_EQ(copies[0].Level, c.Level);
            EXPECT_EQ(copies[0].Message, "x");
            EXPECT_EQ(copies[0].Callstack, "frame0\nframe1");
        }
    }
}

TEST_F(LoggingUtilTest, TheConsoleLevelFiltersTheConsoleAndLogPicksTheOperationOfItsLevel) {
    // Moves the console threshold only: WARNING and more severe levels still print, DEBUG does
    // not.
    LoggingUtil::SetActiveLogLevel(Levels::WARNING);
    EXPECT_EQ(LoggingUtil::AnalyticsLevel(), LoggingUtil::kDefaultAnalyticsLevel)
        << "the setters are crossed";
    platform::LogCapture log;
    // Asks for a copy, yet gets none: DEBUG is outside the default analytics level as well as the
    // console level.
    LoggingUtil::LogDebug("hidden", true);
    LoggingUtil::Log(Levels::DEBUG, "hidden too", true);
    LoggingUtil::Log(Levels::WARNING, "warned", false);
    LoggingUtil::Log(Levels::ERROR, "failed", true);
    // A value that matches none of the levels produces neither a console line nor a copy.
    LoggingUtil::Log(static_cast<Levels>(15), "no such level", true);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"warned", "failed"}));
    EXPECT_EQ(log.Messages(LogLevel::Warning), std::vector<std::string>{"warned"});
    // Only "failed" is copied; "warned" was logged without the flag.
    ASSERT_EQ(LoggingEvents().size(), 1u);
    EXPECT_EQ(LoggingEvents()[0].Level, Levels::ERROR);

    // Below the console level but within the analytics level: copied without a console line.
    LoggingUtil::SetActiveLogLevel(Levels::CRITICAL);
    LoggingUtil::Log(Levels::ERROR, "copied only", true);
    EXPECT_FALSE(log.Contains("copied only"));
    EXPECT_EQ(LoggingEvents().back().Message, "copied only");
}

// The limit counts bytes, but the cut falls back to a whole UTF-8 character. In "ab\xC3\xA9z" the
// two middle bytes form one character: a limit of 3 would split it, so only "ab" is sent, while 4
// keeps it whole. A stack within the limit is unchanged, 450 bytes become 200, and a negative
// limit sends nothing.
TEST_F(LoggingUtilTest, TheCallStackIsCutToItsLimitWithoutSplittingACharacter) {
    struct Case {
        std::string Stack;
        int Limit;
        std::string Sent;
    };
    const std::string longStack(450, 's');
    const std::vector<Case> cases = {
        {std::string(199, 's'), 200, std::string(199, 's')},
        {longStack, 200, std::string(200, 's')},
        {"ab\xC3\xA9z", 3, "ab"},
        {"ab\xC3\xA9z", 4, "ab\xC3\xA9"},
        {"abc", -5, ""},
    };
    for (const Case& c : cases) {
        // Captures the stack by value, because the source stays installed until TearDown, after
        // the table of cases is gone.
        LoggingUtil::SetCallStackSource([stack = c.Stack] { return stack; });
        LoggingUtil::SetMaxCharsInCallStack(c.Limit);
        m_calls.clear();
        LoggingUtil::LogError("x", true);
        ASSERT_EQ(LoggingEvents().size(), 1u);
        EXPECT_EQ(LoggingEvents()[0].Callstack, c.Sent) << c.Limit;
    }
}

// Removes the fixed source set by the fixture, so a real stack is taken. Its content varies, so
// only its presence and the default limit are checked.
TEST_F(LoggingUtilTest, TheProcessCallStackIsSentWhenNoSourceIsSet) {
    LoggingUtil::SetCallStackSource(nullptr);
    LoggingUtil::LogError("x", true);
    ASSERT_EQ(LoggingEvents().size(), 1u);
    EXPECT_FALSE(LoggingEvents()[0].Callstack.empty());
    EXPECT_LE(LoggingEvents()[0].Callstack.size(), 200u);
}

// Each use has one builder that is handed out again and again. A reference stays valid across
// requests, but its text is lost at the next request for the same use: "sent" survives the
// analytics and in-game requests and vanishes with the second logging one.
TEST(StringBuilderUtilTest, EachRequestEmptiesAndReturnsTheSameBuilderOfItsUse) {
    std::string& logging = StringBuilderUtil::GetEmptyLoggingStringBuilder();
    logging += "sent";
    std::string& analytics = StringBuilderUtil::GetEmptyAnalyticsStringBuilder();
    analytics += "event";
    EXPECT_NE(&logging, &analytics);
    EXPECT_NE(&StringBuilderUtil::GetEmptyInGameStringBuilder(), &logging);
    EXPECT_EQ(logging, "sent") << "another builder's request leaves it alone";
    EXPECT_EQ(&StringBuilderUtil::GetEmptyLoggingStringBuilder(), &logging);
    EXPECT_TRUE(logging.empty());
    EXPECT_EQ(analytics, "event");
}

} // namespace
