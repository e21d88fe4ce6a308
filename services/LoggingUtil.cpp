/*
 * Funnels each log call through Write, which checks the console level and the analytics level
 * separately, so one message may reach both outputs, one or neither. The settings sit in the
 * single LoggingUtil instance and are read anew for every message, so a changed level applies from
 * the next call on. The call stack is built only for messages that really go to AnalyticsManager.
 */
#include "services/LoggingUtil.h"

#include "platform/scene/Log.h"
#include "services/AnalyticsManager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <execinfo.h>

namespace {

// Frames beyond this depth are left out of the text.
constexpr int kMaxStackFrames = 64;
// Leaves out the logger's own frames.
constexpr int kSkippedStackFrames = 3;

// A higher number is less severe, so a level passes when it is not above the limit: with the limit
// at WARNING (20), ERROR (10) passes and DEBUG (30) does not.
bool ConsoleTakes(LoggingUtil::Levels level) {
    return LoggingUtil::ConsoleLogLevel() >= level;
}

bool AnalyticsTakes(LoggingUtil::Levels level) {
    return LoggingUtil::AnalyticsLevel() >= level;
}

void WriteToConsole(LoggingUtil::Levels level, std::string_view message) {
    switch (level) {
    case LoggingUtil::Levels::CRITICAL:
    case LoggingUtil::Levels::ERROR:
        platform::Log::Error(message);
        return;
    case LoggingUtil::Levels::WARNING:
        platform::Log::Warning(message);
        return;
    case LoggingUtil::Levels::DEBUG:
        platform::Log::Info(message);
        return;
    }
}

std::string ProcessCallStack() {
    void* frames[kMaxStackFrames];
    const int count = ::backtrace(frames, kMaxStackFrames);
    char** symbols = ::backtrace_symbols(frames, count);
    std::string text;
    // With fewer than three frames the loop starts at count and the text stays empty.
    for (int i = std::min(kSkippedStackFrames, count); i < count; ++i) {
        if (!text.empty()) {
            text += '\n';
        }
        // backtrace_symbols returns null when it cannot allocate; each frame then becomes "?", so
        // the depth still shows.
        text += symbols != nullptr ? symbols[i] : "?";
    }
    // The names share one allocated block, so only the array itself is freed; freeing null does
    // nothing.
    std::free(symbols);
    return text;
}

// The first `limit` bytes, shortened further so no UTF-8 sequence is cut in two.
std::string Truncated(std::string text, int limit) {
    const size_t keep = static_cast<size_t>(std::max(limit, 0));
    if (text.size() <= keep) {
        return text;
    }
    size_t end = keep;
    // Bytes of the form 10xxxxxx continue a sequence. For "abcé" (5 bytes) and limit 4, text[4] is
    // such a byte, so end steps back to 3, the lead byte of "é", and "abc" remains.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

} // namespace

void LoggingUtil::LogCriticalError(std::string_view message, bool sendAnalytics) {
    Write(Levels::CRITICAL, message, sendAnalytics);
}

void LoggingUtil::LogError(std::string_view message, bool sendAnalytics) {
    Write(Levels::ERROR, message, sendAnalytics);
}

void LoggingUtil::LogWarning(std::string_view message, bool sendAnalytics) {
    Write(Levels::WARNING, message, sendAnalytics);
}

void LoggingUtil::LogDebug(std::string_view message, bool sendAnalytics) {
    Write(Levels::DEBUG, message, sendAnalytics);
}

void LoggingUtil::Log(Levels logLevel, std::string_view message, bool sendAnalytics) {
    if (!ConsoleTakes(logLevel) && !AnalyticsTakes(logLevel)) {
        return;
    }
    switch (logLevel) {
    case Levels::CRITICAL:
        LogCriticalError(message, sendAnalytics);
        return;
    case Levels::ERROR:
        LogError(message, sendAnalytics);
        return;
    case Levels::WARNING:
        LogWarning(message, sendAnalytics);
        return;
    case Levels::DEBUG:
        LogDebug(message, sendAnalytics);
        return;
    }
}

void LoggingUtil::SetMaxCharsInCallStack(int characterLimit) {
    Instance().m_maxCharsInCallStack = std::max(characterLimit, 0);
}

void LoggingUtil::SetActiveConsoleLogLevel(Levels level) {
    Instance().m_analyticsLevel = level;
}

void LoggingUtil::SetActiveLogLevel(Levels level) {
    Instance().m_consoleLogLevel = level;
}

std::string_view LoggingUtil::LevelName(Levels level) {
    switch (level) {
    case Levels::CRITICAL:
        return "CRITICAL";
    case Levels::ERROR:
        return "ERROR";
    case Levels::WARNING:
        return "WARNING";
    case Levels::DEBUG:
        return "DEBUG";
    }
    return {};
}

void LoggingUtil::SetCallStackSource(CallStackSource source) {
    Instance().m_callStackSource = std::move(source);
}

void LoggingUtil::Write(Levels level, std::string_view message, bool sendAnalytics) {
    if (ConsoleTakes(level)) {
        WriteToConsole(level, message);
    }
    // Tested before the call stack is collected, so console-only messages don't pay for walking
    // the stack.
    if (!sendAnalytics || !AnalyticsTakes(level)) {
        return;
    }
    // Copied: the message may live in a shared text builder that a service empties while it sends.
    const std::string text(message);
    // The limit counts bytes and also applies to text from a custom source.
    const std::string callstack = Truncated(CallStackText(), MaxCharsInCallStack());
    AnalyticsManager::Instance().SendLoggingEvent(level, text, callstack);
}

std::string LoggingUtil::CallStackText() {
    const CallStackSource& source = Instance().m_callStackSource;
    return source ? source() : ProcessCallStack();
}
