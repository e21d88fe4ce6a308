#include "dialogs/DialogWelcomeBack.h"

#include "core/Session.h"
#include "hud/UIController.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <string_view>

namespace {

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

} // namespace

int DialogWelcomeBack::GetTrucksWaiting() {
    int trucks =
        SpawnerAutoDeliveries::Instance != nullptr ? SpawnerAutoDeliveries::Instance->ArrivedCount() : 0;
    if (SpawnerRewardDeliveries::Instance != nullptr &&
        SpawnerRewardDeliveries::Instance->GetSpawnedSlot() != -1) {
        ++trucks;
    }
    return trucks;
}

void DialogWelcomeBack::CheckUpdates() {
    m_lines.clear();
    const bool tutorial = GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
    if (Session::Current().IsTitleScreen() || Session::Current().IsGameIntro() || tutorial) {
        return;
    }
    // The baselines are public fields that a restore may fill straight from the file.
    m_lastTrucks = SavedCount(m_lastTrucks, "LastTrucks");
    m_lastCitizens = SavedCount(m_lastCitizens, "CitizensWaiting");
    const int newTrucks = GetTrucksWaiting() - m_lastTrucks;
    if (newTrucks > 0) {
        m_lines.push_back(platform::Format("{0} delivery trucks arrived", newTrucks));
    }
    const int newCitizens = CitizensWaitingNow() - m_lastCitizens;
    if (newCitizens > 0) {
        m_lines.push_back(platform::Format("{0} citizens are waiting at the gate", newCitizens));
    }
    if (m_lines.empty() || UIController::Instance == nullptr) {
        return;
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("welcome_back");
    }
    UIController::Instance->OpenDialog(MenuName(), false);
}

DialogWelcomeBack::Snapshot DialogWelcomeBack::TakeSnapshot() const {
    return Snapshot{GetTrucksWaiting(), CitizensWaitingNow()};
}

void DialogWelcomeBack::Restore(const Snapshot* data) {
    if (data == nullptr) {
        return;
    }
    m_lastTrucks = SavedCount(data->LastTrucks, "LastTrucks");
    m_lastCitizens = SavedCount(data->CitizensWaiting, "CitizensWaiting");
}

void DialogWelcomeBack::ResetForNewGame() {
    m_lastTrucks = 0;
    m_lastCitizens = 0;
}
