/*
 * Builds one JSON object per event and appends it to a log file as a line of its own. The file is
 * opened and closed within each call, so no handle is held between events. The size check comes
 * before the file is opened, so the line that crosses the limit stays in the old file and the next
 * event starts a new one. File failures are turned into warnings, with repeats for the same path
 * held back.
 */
#include "platform/device/AnalyticsEventLog.h"

#include "platform/scene/DeviceClock.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

// "yyyy-MM-ddTHH:mm:ss.fffZ": events of one second stay in order when read back.
std::string TimeText(const DateTime& utc) {
    std::string text = utc.ToIsoUtcText();
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03d", utc.Millisecond());
    // The text ends in Z, so the fraction goes in before the last character: 12:00:05Z with 7 ms
    // becomes 12:00:05.007Z. The zero padding keeps the order right when times are compared as
    // text.
    text.insert(text.size() - 1, millis);
    return text;
}

Json ParametersJson(const AnalyticsParameters& parameters) {
    Json object = Json::object();
    for (const auto& [name, value] : parameters) {
        object[name] = std::visit([](const auto& v) { return ToJson(v); }, value);
    }
    return object;
}

void ReportWriteFailure(const std::string& path) {
    static std::string lastFailedPath;
    if (lastFailedPath == path) {
        return;
    }
    lastFailedPath = path;
    Log::Warning("cannot write the analytics event log " + path);
}

void RotateWhenFull(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A missing file also sets error, so the first event returns here and the append creates the
    // file.
    if (error || size < AnalyticsEventLog::kRotateBytes) {
        return;
    }
    std::filesystem::rename(path, AnalyticsEventLog::PreviousFilePath(), error);
    static std::string lastFailedPath;
    if (error && lastFailedPath != path) {
        lastFailedPath = path;
        Log::Warning("cannot rotate the analytics event log " + path + ": " + error.message());
    }
}

} // namespace

std::string AnalyticsEventLog::FilePath() {
    return Paths::Combine(Paths::PersistentDataPath(), kFileName);
}

std::string AnalyticsEventLog::PreviousFilePath() {
    return Paths::Combine(Paths::PersistentDataPath(), kPreviousFileName);
}

void AnalyticsEventLog::Append(std::string_view service, std::string_view eventName,
                               const AnalyticsParameters& parameters, std::optional<float> valueToSum) {
    Json line = Json::object();
    line["service"] = service;
    line["event"] = eventName;
    if (valueToSum) {
        line["value_to_sum"] = ToJson(*valueToSum);
    }
    line["parameters"] = ParametersJson(parameters);
    line["time"] = TimeText(DeviceClock::Current().UtcNow());

    const std::string path = FilePath();
    RotateWhenFull(path);
    std::ofstream stream(path, std::ios::app | std::ios::binary);
    stream << DumpJson(line, false) << '\n';
    stream.flush();
    // A failed open leaves the stream in a failed state too, so this one test after the flush
    // covers opening, writing and flushing.
    if (!stream) {
        ReportWriteFailure(path);
    }
}

} // namespace platform
