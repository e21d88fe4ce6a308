/*
 * Keeps the pending notifications in a JSON file and holds no copy in memory. Each change reads
 * the whole list, edits it and writes it all back, with no lock around the three steps. When there
 * is no persistent data folder the path is empty: reading then gives an empty list and writing
 * does nothing, so scheduling only leaves a log line. The process-wide pointer to the installed
 * facility lives here too, with null selecting the shared desktop instance.
 */
#include "platform/device/NotificationsDesktop.h"

#include "platform/scene/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>

namespace platform {

namespace {

std::atomic<Notifications*>& Installed() {
    static std::atomic<Notifications*> installed{nullptr};
    return installed;
}

} // namespace

Notifications& Notifications::Current() {
    Notifications* notifications = Installed().load(std::memory_order_acquire);
    return notifications != nullptr ? *notifications : NotificationsDesktop::Shared();
}

void Notifications::SetCurrent(Notifications* notifications) {
    Installed().store(notifications, std::memory_order_release);
}

NotificationsDesktop& NotificationsDesktop::Shared() {
    static NotificationsDesktop shared;
    return shared;
}

std::filesystem::path NotificationsDesktop::FilePath() {
    const std::string folder = Paths::PersistentDataPath();
    // Without this test the file name alone would form a relative path, and the list would land in
    // the working directory.
    if (folder.empty())
        return {};
    return std::filesystem::path(folder) / kFileName;
}

std::vector<LocalNotification> NotificationsDesktop::Pending() const {
    const std::filesystem::path path = FilePath();
    if (path.empty() || !Files::Exists(path))
        return {};
    std::error_code sizeError;
    // The limit itself is still accepted: 1048576 bytes are read, 1048577 are not. If the size
    // cannot be found, the read goes ahead and reports its own error.
    if (const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
        !sizeError && size > kMaxFileBytes) {
        Log::Warning("ignoring " + path.string() + ": too large: " + std::to_string(size) +
                     " bytes, at most " + std::to_string(kMaxFileBytes));
        return {};
    }
    Result<std::string> text = Files::ReadText(path);
    if (!text) {
        Log::Warning("cannot read " + path.string() + ": " + text.Error());
        return {};
    }
    std::string reason;
    std::optional<std::vector<LocalNotification>> pending =
        FromJsonText<std::vector<LocalNotification>>(text.Value(), &reason);
    if (!pending) {
        Log::Warning("ignoring " + path.string() + ": " + reason);
        return {};
    }
    return *pending;
}

void NotificationsDesktop::Write(const std::vector<LocalNotification>& pending) const {
    const std::filesystem::path path = FilePath();
    if (path.empty())
        return;
    if (Status status = Files::WriteText(path, ToJsonText(pending)); !status)
        Log::Error("cannot write " + path.string() + ": " + status.Message());
}

void NotificationsDesktop::Schedule(const LocalNotification& notification) {
    Log::Info("notification " + std::to_string(notification.Id) + " in " +
              std::to_string(notification.DelayMilliseconds) + " ms: " + notification.Message);
    std::vector<LocalNotification> pending = Pending();
    // Erasing first keeps ids unique and moves a rescheduled one to the end: with 1, 2, 3 pending,
    // scheduling 1 again gives 2, 3, 1.
    std::erase_if(pending, [&](const LocalNotification& n) { return n.Id == notification.Id; });
    pending.push_back(notification);
    Write(pending);
}

void NotificationsDesktop::Cancel(int id) {
    // The span points at the parameter, which outlives the call.
    CancelAll(std::span<const int>(&id, 1));
}

void NotificationsDesktop::CancelAll(std::span<const int> ids) {
    std::vector<LocalNotification> pending = Pending();
    const auto removed = std::erase_if(pending, [&](const LocalNotification& n) {
        return std::find(ids.begin(), ids.end(), n.Id) != ids.end();
    });
    // When no id matched, the file is left untouched, which also spares one that could not be read
    // or parsed.
    if (removed > 0)
        Write(pending);
}

} // namespace platform
