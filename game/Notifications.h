#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>
#include <string_view>

// The device notifications that invite the player back to a city that was left: after one, two, three,
// four and seven days, or one reminder after a day for a city still in its tutorial. Entering any city
// cancels them. The slot they belong to is kept in the preferences so that deleting it cancels them too.
// Drives the device's facility (platform::Notifications::Current()).
class Notifications {
public:
    enum class NotifyId : int32_t {
        Tutorial = 100,
        Test1 = 101,
        Test2 = 102,
        Test3 = 103,
        Day1 = 201,
        Day2 = 202,
        Day3 = 203,
        Day4 = 204,
        Day7 = 207,
        Reward = 300,
        Auto1 = 301,
        Auto2 = 302,
        Citizen = 400,
    };

    static constexpr std::string_view PrefsKeyGameSlot = "NotifyGameSlot";

    // Stores the slot and flushes the preferences.
    void SetActiveGameSlot(int gameSlot);
    int GetActiveGameSlot() const;
    // Removes the game's notifications shown on the device.
    void ClearShowing();
    // Cancels every id and forgets the slot.
    void ClearAll();
    // Each day of delay becomes 24 h 5 min.
    void Set(NotifyId notifyId, float secs, std::string_view message);
    // Schedules the series for the city being left (nothing for a finished city).
    void SetForGame(int gameSlot);
    void OnDeleteGameSlot(int gameSlot);

    // secs x 86700 / 86.4 in single precision, truncated.
    static int64_t DelayMilliseconds(float secs);
};

PLATFORM_ENUM_MEMBERS(Notifications::NotifyId, Tutorial, Test1, Test2, Test3, Day1, Day2, Day3, Day4, Day7,
                      Reward, Auto1, Auto2, Citizen);
