#include "app/LogFile.h"

#include "platform/scene/Log.h"

#include <filesystem>
#include <system_error>

namespace {

// True when the file may be started afresh: the last run's lines are kept or there were none.
bool KeepPreviousRun(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return true;
    std::filesystem::rename(path, LogFile::PreviousPath(path), error);
    if (!error)
        return true;
    platform::Log::Warning("cannot keep the previous log " + path + ": " + error.message());
    return false;
}

} // namespace

LogFile::LogFile(const std::string& path) {
    // When the last run's log cannot be set aside it is appended to rather than lost.
    const auto mode = KeepPreviousRun(path) ? std::ios::trunc : std::ios::app;
    m_stream.open(path, std::ios::out | mode);
    if (!m_stream) {
        platform::Log::Warning("cannot open the log file " + path);
        return;
    }
    m_token = platform::Log::AddSink([this](const platform::LogEntry& entry) {
        m_stream << platform::Log::LevelName(entry.Level) << entry.Message << '\n';
        m_stream.flush();
    });
}

LogFile::~LogFile() {
    if (m_token)
        platform::Log::RemoveSink(m_token);
}

std::string LogFile::PreviousPath(const std::string& path) {
    std::filesystem::path previous(path);
    const std::string extension = previous.extension().string();
    previous.replace_extension();
    return previous.string() + ".previous" + extension;
}
