#pragma once

#include <fstream>
#include <string>

// Mirrors every log line into a file for the session. The previous run's file is kept beside it (one
// generation), so the log never grows past two runs and the run before a crash can still be read.
class LogFile {
public:
    explicit LogFile(const std::string& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // citybuilder.log -> citybuilder.previous.log
    static std::string PreviousPath(const std::string& path);

private:
    std::ofstream m_stream;
    int m_token = 0;
};
