/*
 * Builds the summary of what awaits a returning player and opens it only if there is something to
 * say. CheckUpdates gathers lines in m_lines through ListArrivals, ListLevelLine and ListHints,
 * then shows exactly the items whose type was listed. Arrivals are counted against the baselines
 * m_lastTrucks and m_lastCitizens, which Restore sets from a saved Snapshot, so a save has to be
 * restored, or ResetForNewGame called, before the check.
 */
#include "dialogs/DialogWelcomeBack.h"

#include "core/AudioManager.h"
#include "core/Session.h"
#include "core/TimeString.h"
#include "dialogs/CityLevelsPort.h"
#include "dialogs/NextCitizenArrival.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Text.h"
#include "progression/GameLevel.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr float kSecondsPerHour = 3600.0f;

// Without a spawner no one is waiting.
int CitizensWaitingNow() {
    return SpawnerCitizenVehicles::Instance != nullptr ? SpawnerCitizenVehicles::Instance->NumQueuedCars()
                                                       : 0;
}

// A saved count is never negative; a damaged one counts from 0 so no arrival is hidden.
int SavedCount(int count, std::string_view field) {
    if (count >= 0) {
        return count;
    }
    platform::Log::Warning(platform::Format("saved WelcomeBack.{0} {1} is negative: using 0", field, count));
    return 0;
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

void Restart(const platform::Ref<platform::TweenAnimation>& tween, std::string_view id) {
    if (tween) {
        tween->Restart(id);
    }
}

void Rewind(const platform::Ref<platform::TweenAnimation>& tween) {
    if (tween) {
        tween->Rewind();
    }
}

std::string Highlight(const std::string& text) {
    return "<color=\"#FFD706FF\">" + text + "</color>";
}

} // namespace

// A spawned reward delivery adds one truck whatever its slot, and -1 means there is none: 2
// arrived auto deliveries plus a reward in slot 0 make 3.
int DialogWelcomeBack::GetTrucksWaiting() {
    int trucks =
        SpawnerAutoDeliveries::Instance != nullptr ? SpawnerAutoDeliveries::Instance->ArrivedCount() : 0;
    if (SpawnerRewardDeliveries::Instance != nullptr &&
        SpawnerRewardDeliveries::Instance->GetSpawnedSlot() != -1) {
        ++trucks;
    }
    return trucks;
}

// Empty references are skipped and the first item of the type is returned. A type that the content
// does not provide is logged and gives null, which callers must test.
WelcomeBackItem* DialogWelcomeBack::GetItem(WelcomeBackType itemType) const {
    for (const auto& item : m_welcomeBackItems) {
        if (item && item->m_type == itemType) {
            return item.Get();
        }
    }
    platform::Log::Error("Item type missing");
    return nullptr;
}

// The type is recorded only if its item exists, so m_lines never counts a line that cannot be
// shown, and the dialog does not open for it.
WelcomeBackItem* DialogWelcomeBack::List(WelcomeBackType type) {
    WelcomeBackItem* item = GetItem(type);
    if (item != nullptr) {
        m_lines.push_back(type);
    }
    return item;
}

void DialogWelcomeBack::CheckUpdates() {
    // Cleared before the early return, so no lines from an earlier check survive when the summary
    // is skipped.
    m_lines.clear();
    const bool tutorial = GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
    if (Session::Current().IsTitleScreen() || Session::Current().IsGameIntro() || tutorial) {
        return;
    }
    // The order sets priority: the hints come last because each of them first asks HasRoom().
    ListArrivals();
    ListLevelLine();
    ListHints();
    if (m_lines.empty()) {
        return;
    }
    for (const auto& item : m_welcomeBackItems) {
        if (item) {
            // Items left out are switched off as well, since they may still be active from an
            // earlier summary.
            item->GetGameObject()->SetActive(std::ranges::find(m_lines, item->m_type) != m_lines.end());
        }
    }
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}

void DialogWelcomeBack::ListArrivals() {
    // The baselines are public fields that a restore may fill straight from the file.
    m_lastTrucks = SavedCount(m_lastTrucks, "LastTrucks");
    m_lastCitizens = SavedCount(m_lastCitizens, "CitizensWaiting");
    // Only the increase counts: 3 trucks now against a baseline of 1 give "x2", while 1 against 3
    // gives no line. The baseline is not advanced here, so another check compares with the same
    // number.
    if (const int trucks = GetTrucksWaiting() - m_lastTrucks; trucks > 0) {
        if (WelcomeBackItem* item = List(WelcomeBackType::DeliveryTruckArrived)) {
            SetText(item->m_quantity, "x" + std::to_string(trucks));
            SetText(item->m_text,
                    trucks == 1 ? "delivery truck has arrived" : "delivery trucks have arrived");
        }
    }
    if (const int citizens = CitizensWaitingNow() - m_lastCitizens; citizens > 0) {
        if (WelcomeBackItem* item = List(WelcomeBackType::CitizensWaiting)) {
            SetText(item->m_quantity, "x" + std::to_string(citizens));
            SetText(item->m_text,
                    citizens == 1 ? "new citizen is waiting to enter" : "new citizens are waiting to enter");
        }
    }
}

// Speaks up only when exactly 1 or 2 citizens are missing. Other values, including 0 and negative
// ones, give no line, as does having no next level.
void DialogWelcomeBack::ListLevelLine() {
    const GameLevel* next = CityLevelsPort::Get().GetNextLevel();
    const int missing = CityLevelsPort::Get().CitizensUntilNextLvl();
    if (next == nullptr || (missing != 1 && missing != 2)) {
        return;
    }
    if (WelcomeBackItem* item = List(WelcomeBackType::LevelUp)) {
        SetText(item->m_text, "You're only " + std::to_string(missing) +
                                  (missing == 1 ? " citizen" : " citizens") + " away from reaching " +
                                  Highlight("LVL " + next->GetName()) + " and becoming a " +
                                  Highlight(next->m_name + "!"));
    }
}

// Adds lower-priority hints while there is room. HasRoom() is asked anew before each one because
// the hint before it may have been listed.
void DialogWelcomeBack::ListHints() {
    const Map* map = Map::Instance;
    if (HasRoom() && map != nullptr && !map->HasEnoughDrivewaysForPopulation()) {
        List(WelcomeBackType::CitizensUnhappy);
    }
    if (HasRoom() && map != nullptr && map->GetFirstUnoccupiedCommuteBuilding() != nullptr) {
        List(WelcomeBackType::UnusedBuildings);
    }
    // A coming arrival is left out if citizens are already waiting, or if none is scheduled.
    if (!HasRoom() || CitizensWaitingNow() > 0 || !NextCitizenArrival::IsScheduled()) {
        return;
    }
    // An overdue arrival would give negative seconds; it is treated as 0, which is also what the
    // timer text shows.
    const float secs = std::max(NextCitizenArrival::Secs(), 0.0f);
    // The limit itself is excluded: with a threshold of 2 hours, 7199 seconds are listed and 7200
    // are not.
    if (secs >= m_nextCitizenThresholdHrs * kSecondsPerHour) {
        return;
    }
    if (WelcomeBackItem* item = List(WelcomeBackType::NextCitizenArrives)) {
        SetText(item->m_text, "Your next citizen arrives in <color=\"#FFD706FF\">" +
                                  TimeString::Timer(secs, false) +
                                  ".</color> Make Sure your town is ready for them!");
    }
}

// Records the counts at the time of saving. Saving with 2 trucks waiting and restoring later means
// that a third one is reported as "x1".
DialogWelcomeBack::Snapshot DialogWelcomeBack::TakeSnapshot() const {
    return Snapshot{GetTrucksWaiting(), CitizensWaitingNow()};
}

// Null stands for a save without this record and resets both baselines, so everything waiting is
// reported as new.
void DialogWelcomeBack::Restore(const Snapshot* data) {
    if (data == nullptr) {
        // The baseline held now belongs to whatever session ran before, maybe another city.
        platform::Log::Info("save has no WelcomeBack record: the summary counts from none waiting");
        ResetForNewGame();
        return;
    }
    m_lastTrucks = SavedCount(data->LastTrucks, "LastTrucks");
    m_lastCitizens = SavedCount(data->CitizensWaiting, "CitizensWaiting");
}

void DialogWelcomeBack::ResetForNewGame() {
    m_lastTrucks = 0;
    m_lastCitizens = 0;
}

void DialogWelcomeBack::OnShowUiElement() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("welcome_back");
    }
    // Puts these two tweens back to their start before the entry plays, since OnHideUiElement does
    // not touch them.
    Rewind(m_xAxisTween);
    Rewind(m_rotationTween);
    Restart(m_entryTween, "Enter");
}

// The "Tip" tweens are started here and not in OnShowUiElement, which keeps them apart from the
// entry movement.
void DialogWelcomeBack::OnEnterComplete() {
    Restart(m_xAxisTween, "Tip");
    Restart(m_yAxisTween, "Tip");
    Restart(m_rotationTween, "Tip");
}

// Pauses the y tween, the only one of the three "Tip" tweens stopped on hiding, and sends the
// entry tween back.
void DialogWelcomeBack::OnHideUiElement() {
    if (m_yAxisTween) {
        m_yAxisTween->Pause();
    }
    if (m_entryTween) {
        m_entryTween->SmoothRewind();
    }
}

void DialogWelcomeBack::ButtonClose() {
    AudioManager::SoundPlay(AudioType::ClickExit);
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}
