#pragma once

#include "platform/device/Notifications.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace platform {

// The desktop has no notification centre: each scheduled notification is logged and the pending ones are
// kept in "notifications.json" in the persistent data folder (cancelled ones removed), so what a device
// would show can be inspected between runs.
class NotificationsDesktop final : public Notifications {
public:
    static constexpr const char* kFileName = "notifications.json";
    // A dozen notifications take a few kilobytes; a file far larger is refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // The instance that Current() falls back to.
    static NotificationsDesktop& Shared();

    void Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    // Reads and writes the file once for all of them.
    void CancelAll(std::span<const int> ids) override;
    // Nothing is on screen on the desktop.
    void ClearShowing() override {}

    // Read from the file each time, so another process's writes are seen; empty when it is missing, bad or
    // over kMaxFileBytes.
    std::vector<LocalNotification> Pending() const;
    static std::filesystem::path FilePath();

private:
    void Write(const std::vector<LocalNotification>& pending) const;
};

} // namespace platform
