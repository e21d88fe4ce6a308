/*
 * Plans the device notifications for a city the player leaves and remembers in the preferences
 * which slot they belong to. SetForGame is the main path: it wipes the previous plan, decides from
 * the city's level which messages apply, and hands each to the platform with a stretched delay.
 * The stored slot is what lets a later slot deletion decide whether the plan must go; 0 stands for
 * no slot.
 */
#include "game/Notifications.h"

#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/device/Notifications.h"
#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"

#include <vector>

void Notifications::SetActiveGameSlot(int gameSlot) {
    platform::PlayerPrefs::SetInt(PrefsKeyGameSlot, gameSlot);
    if (platform::Status status = platform::PlayerPrefs::Save(); !status)
        platform::Log::Error("cannot save the preferences: " + status.Message());
}

int Notifications::GetActiveGameSlot() const {
    return platform::PlayerPrefs::GetInt(PrefsKeyGameSlot, 0);
}

void Notifications::ClearShowing() {
    platform::Notifications::Current().ClearShowing();
}

void Notifications::ClearAll() {
    ClearShowing();
    std::vector<int> ids;
    // Goes through the whole enum and not just the ids SetForGame uses, so a newly added id needs
    // no change here.
    for (NotifyId id : platform::EnumValues<NotifyId>())
        ids.push_back(static_cast<int>(id));
    // Together: the desktop stand-in reads its file once for all of them.
    platform::Notifications::Current().CancelAll(ids);
    SetActiveGameSlot(0);
}

int64_t Notifications::DelayMilliseconds(float secs) {
    // One day is 86400 s: 86400 x 86700 / 86.4 = 86,700,000 ms, which is 24 h and 5 min. Seven
    // days therefore end about 35 min later than seven exact days.
    const float milliseconds = secs * 86700.0f / 86.4f;
    return static_cast<int64_t>(milliseconds);
}

void Notifications::Set(NotifyId notifyId, float secs, std::string_view message) {
    platform::LocalNotification notification;
    notification.Id = static_cast<int>(notifyId);
    notification.DelayMilliseconds = DelayMilliseconds(secs);
    notification.Message = std::string(message);
    notification.BackgroundColor = {0, 255, 0, 255};
    notification.LargeIcon = "app_icon";
    notification.SoundName = "default";
    notification.Channel = "default";
    platform::Notifications::Current().Schedule(notification);
}

void Notifications::SetForGame(int gameSlot) {
    // Must come before the slot is stored below, because ClearAll sets it to 0. A finished city
    // returns right after this, with nothing planned and no slot remembered.
    ClearAll();
    const int level = Game::Instance != nullptr ? Game::Instance->GameLvl() : 0;
    // A limit of 0 or less switches this test off, so no level counts as finished.
    if (GameState::GameOverAtLevel() > 0 && level >= GameState::GameOverAtLevel())
        return;
    SetActiveGameSlot(gameSlot);
    platform::Log::Info("setting device notifications for game " + std::to_string(gameSlot));
    if (level == 0) {
        Set(NotifyId::Tutorial, 86400.0f, "Mayor abandons new city. Citizens upset!");
        return;
    }
    Set(NotifyId::Day1, 86400.0f, Utils::Format("Deliveries have arrived in Game {0}!", gameSlot));
    Set(NotifyId::Day2, 172800.0f, "Come and see how your city is going!");
    Set(NotifyId::Day3, 259200.0f, "Mayor has been reported missing!");
    Set(NotifyId::Day4, 345600.0f, "Citizens begin search for missing Mayor!");
    Set(NotifyId::Day7, 604800.0f, "Mayor still missing. City in chaos!");
}

void Notifications::OnDeleteGameSlot(int gameSlot) {
    // With slot 2 stored, deleting slot 1 leaves the plan alone, while deleting slot 2 cancels it.
    if (gameSlot == GetActiveGameSlot())
        ClearAll();
}
