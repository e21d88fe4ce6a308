#pragma once

#include "platform/device/Notifications.h"

#include <filesystem>
#include <vector>

namespace platform {

// The desktop has no notification centre: each scheduled notification is logged and the pending ones are
// kept in "notifications.json" in the persistent data folder (cancelled ones removed), so what a device
// would show can be inspected between runs.
class NotificationsDesktop final : public Notifications {
public:
    static constexpr const char* kFileName = "notifications.json";

    // The instance that Current() falls back to.
    static NotificationsDesktop& Shared();

    void Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    // Nothing is on screen on the desktop.
    void ClearShowing() override {}

    // Read from the file each time, so another process's writes are seen; empty when it is missing or bad.
    std::vector<LocalNotification> Pending() const;
    static std::filesystem::path FilePath();

private:
    void Write(const std::vector<LocalNotification>& pending) const;
};

} // namespace platform
