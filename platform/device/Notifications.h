#pragma once

#include "platform/storage/JsonRecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// One local notification as the device is asked to show it after a delay.
struct LocalNotification {
    int Id = 0;
    std::int64_t DelayMilliseconds = 0;
    std::string Title;
    std::string Message;
    // r, g, b, a
    std::array<int, 4> BackgroundColor{0, 0, 0, 255};
    bool Sound = true;
    bool Vibrate = true;
    bool Lights = true;
    std::string LargeIcon;
    std::string SoundName;
    std::string Channel;
    bool HasActionButtons = false;

    PLATFORM_JSON_RECORD(LocalNotification, Id, DelayMilliseconds, Title, Message, BackgroundColor, Sound,
                         Vibrate, Lights, LargeIcon, SoundName, Channel, HasActionButtons);
};

// The device's local-notification facility: schedules by id and delay, cancels by id, and removes the
// notifications of this game that are on screen. Main thread.
class Notifications {
public:
    virtual ~Notifications() = default;

    // A notification with the same id is replaced.
    virtual void Schedule(const LocalNotification& notification) = 0;
    // Nothing when no notification has that id.
    virtual void Cancel(int id) = 0;
    // One Cancel per id unless the facility can drop them together.
    virtual void CancelAll(std::span<const int> ids) {
        for (int id : ids)
            Cancel(id);
    }
    virtual void ClearShowing() = 0;

    // The process-wide facility: the desktop stand-in unless replaced.
    static Notifications& Current();
    // nullptr restores the stand-in. The caller keeps ownership.
    static void SetCurrent(Notifications* notifications);
};

// Installs a facility for the life of the scope (tests).
class ScopedNotifications {
public:
    explicit ScopedNotifications(Notifications& notifications) { Notifications::SetCurrent(&notifications); }
    ~ScopedNotifications() { Notifications::SetCurrent(nullptr); }
    ScopedNotifications(const ScopedNotifications&) = delete;
    ScopedNotifications& operator=(const ScopedNotifications&) = delete;
};

} // namespace platform
