#pragma once

#include "services/Singleton.h"

#include <functional>
#include <string>
#include <string_view>

// The analytics library's levelled logger: every message up to the console level goes to the log; those up
// to the analytics level that ask for it are also sent to the analytics services as a "log_error" event
// with the call stack. Lower levels are more severe. All operations are class-wide; main thread only.
class LoggingUtil : public Singleton<LoggingUtil> {
public:
    enum class Levels { CRITICAL = 0, ERROR = 10, WARNING = 20, DEBUG = 30 };

    static constexpr Levels kDefaultAnalyticsLevel = Levels::ERROR;
    static constexpr Levels kDefaultConsoleLogLevel = Levels::DEBUG;
    static constexpr int kDefaultMaxCharsInCallStack = 200;

    using CallStackSource = std::function<std::string()>;

    static void LogCriticalError(std::string_view message, bool sendAnalytics = false);
    static void LogError(std::string_view message, bool sendAnalytics = false);
    static void LogWarning(std::string_view message, bool sendAnalytics = false);
    static void LogDebug(std::string_view message, bool sendAnalytics = false);
    // The operation of exactly that level; nothing for a level that neither output would take, or for a
    // value that is not a level.
    static void Log(Levels logLevel, std::string_view message, bool sendAnalytics = false);

    // Negative limits count as 0.
    static void SetMaxCharsInCallStack(int characterLimit);
    // Despite its name this sets the analytics level; SetActiveLogLevel sets the console level.
    static void SetActiveConsoleLogLevel(Levels level);
    static void SetActiveLogLevel(Levels level);

    static Levels AnalyticsLevel() { return Instance().m_analyticsLevel; }
    static Levels ConsoleLogLevel() { return Instance().m_consoleLogLevel; }
    static int MaxCharsInCallStack() { return Instance().m_maxCharsInCallStack; }

    // "CRITICAL", "ERROR", "WARNING", "DEBUG"; empty for any other value.
    static std::string_view LevelName(Levels level);

    // Where the call stack text comes from; nullptr restores the process's own stack.
    static void SetCallStackSource(CallStackSource source);

private:
    static void Write(Levels level, std::string_view message, bool sendAnalytics);
    static std::string CallStackText();

    Levels m_analyticsLevel = kDefaultAnalyticsLevel;
    Levels m_consoleLogLevel = kDefaultConsoleLogLevel;
    int m_maxCharsInCallStack = kDefaultMaxCharsInCallStack;
    CallStackSource m_callStackSource;
};
