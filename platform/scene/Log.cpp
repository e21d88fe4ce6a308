/*
 * Sends each message to the registered sinks and, while the console is enabled, to stderr, with
 * one process-wide state behind a mutex. LogCapture builds on that: it registers a sink on
 * construction, stores what arrives under a mutex of its own and removes the sink on destruction.
 * Its queries lock, then return copies or plain values.
 */
#include "platform/scene/Log.h"

#include <cstdio>
#include <map>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextToken = 1;
    bool console = true;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::vector<Sink> sinks;
    bool console = false;
    {
        // Sinks are copied under the lock and called after it is released, so a sink may itself
        // log or add and remove sinks without deadlocking on the mutex. The map is ordered by
        // token, so they run in the order they were added.
        std::lock_guard lock(state.mutex);
        sinks.reserve(state.sinks.size());
        for (auto& [token, sink] : state.sinks)
            sinks.push_back(sink);
        console = state.console;
    }
    LogEntry entry{level, std::string(message)};
    // The precision argument bounds the text, as a string_view need not end in a null character.
    if (console)
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Info ? "" : LevelName(level),
                     static_cast<int>(message.size()), message.data());
    for (auto& sink : sinks)
        sink(entry);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int token = state.nextToken++;
    state.sinks.emplace(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(token);
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

// With ansiColor "31" the text is preceded by ESC[31m and followed by ESC[0m, which resets the
// terminal's styling.
std::string Log::ConsoleColor(std::string_view text, std::string_view ansiColor) {
    std::string result = "\x1b[";
    result += ansiColor;
    result += 'm';
    result += text;
    result += "\x1b[0m";
    return result;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}

LogCapture::LogCapture() {
    // The sink holds this, so the object must stay at its address while it is registered.
    m_token = Log::AddSink([this](const LogEntry& entry) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(entry);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_token);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::vector<std::string> LogCapture::Messages() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> result;
    for (auto& entry : m_entries)
        result.push_back(entry.Message);
    return result;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> result;
    for (auto& entry : m_entries)
        if (entry.Level == level)
            result.push_back(entry.Message);
    return result;
}

bool LogCapture::Contains(std::string_view message) const {
    std::lock_guard lock(m_mutex);
    for (auto& entry : m_entries)
        if (entry.Message == message)
            return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    std::lock_guard lock(m_mutex);
    for (auto& entry : m_entries)
        if (entry.Level == level && entry.Message == message)
            return true;
    return false;
}

// substr stops at the end of the message, so a message shorter than the prefix just compares
// unequal; an empty prefix matches any captured entry.
bool LogCapture::ContainsPrefix(std::string_view prefix) const {
    std::lock_guard lock(m_mutex);
    for (auto& entry : m_entries)
        if (std::string_view(entry.Message).substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(m_mutex);
    size_t count = 0;
    for (auto& entry : m_entries)
        if (entry.Level == level)
            ++count;
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace platform
