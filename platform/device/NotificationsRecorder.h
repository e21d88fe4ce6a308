#pragma once

#include "platform/device/Notifications.h"

#include <algorithm>
#include <vector>

namespace platform {

// Remembers what the game asked of the facility: the pending notifications in scheduling order, every
// cancelled id in call order and how often the shown ones were cleared (tests).
class NotificationsRecorder final : public Notifications {
public:
    void Schedule(const LocalNotification& notification) override {
        std::erase_if(m_pending, [&](const LocalNotification& n) { return n.Id == notification.Id; });
        m_pending.push_back(notification);
    }
    void Cancel(int id) override {
        std::erase_if(m_pending, [id](const LocalNotification& n) { return n.Id == id; });
        m_cancelled.push_back(id);
    }
    void ClearShowing() override { ++m_clearShowingCount; }

    const std::vector<LocalNotification>& Pending() const { return m_pending; }
    const std::vector<int>& Cancelled() const { return m_cancelled; }
    int ClearShowingCount() const { return m_clearShowingCount; }

private:
    std::vector<LocalNotification> m_pending;
    std::vector<int> m_cancelled;
    int m_clearShowingCount = 0;
};

} // namespace platform
