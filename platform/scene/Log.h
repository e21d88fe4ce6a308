#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel Level = LogLevel::Info;
    std::string Message;
};

// Every line goes to the registered sinks and to any live LogCapture, so tests can assert exact messages.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Returns a token for RemoveSink. The console sink (stderr) is on until SetConsoleEnabled(false).
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
    static void SetConsoleEnabled(bool enabled);

    // Wraps text in ANSI colour codes for terminals that show them.
    static std::string ConsoleColor(std::string_view text, std::string_view ansiColor);

    static const char* LevelName(LogLevel level);
};

// Collects every log line written while it lives (all threads). Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages() const;
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    // True when a line starts with the prefix.
    bool ContainsPrefix(std::string_view prefix) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
    int m_token = 0;
};

} // namespace platform
