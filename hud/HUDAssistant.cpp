#include "hud/HUDAssistant.h"

#include "core/Session.h"
#include "hud/UIController.h"
#include "platform/scene/Time.h"
#include "progression/GoalManager.h"

#include <algorithm>

namespace {

bool IsTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

} // namespace

void HUDAssistant::Update() {
    if (m_messageQueue.empty()) {
        return;
    }
    const float time = m_messageQueue.front().Time;
    if (time < 0.0f) {
        return;
    }
    m_messageTimer += platform::Time::UnscaledDeltaTime();
    if (m_messageTimer >= time) {
        CloseHead();
    }
}

void HUDAssistant::QueueMessage(std::string_view message, Mode mode, float time, Overlay overlay,
                                TextEntry entry) {
    QueueMessage(message, mode, Alignment::Right, nullptr, time, overlay, entry);
}

void HUDAssistant::QueueMessage(std::string_view message, Mode mode, Alignment alignment,
                                platform::SpritePtr sprite, float time, Overlay overlay, TextEntry entry) {
    Enqueue(MessageContainer{std::string(message), mode, Resource::AlertType::None, alignment,
                             std::move(sprite), time, overlay == Overlay::With},
            entry);
}

void HUDAssistant::ShowMessageNow(std::string_view message, Mode mode, Alignment alignment,
                                  platform::SpritePtr sprite, float time, Overlay overlay) {
    MessageContainer container{std::string(message), mode, Resource::AlertType::None, alignment,
                               std::move(sprite),    time, overlay == Overlay::With};
    if (m_messageQueue.empty()) {
        Enqueue(std::move(container), TextEntry::NewText);
        return;
    }
    m_messageQueue.insert(m_messageQueue.begin(), std::move(container));
    ShowHead();
}

void HUDAssistant::QueueMessage(std::string_view message, Mode mode, Resource::AlertType alertType,
                                float time, Overlay overlay) {
    Enqueue(MessageContainer{std::string(message), mode, alertType, Alignment::Right, nullptr, time,
                             overlay == Overlay::With},
            TextEntry::NewText);
}

void HUDAssistant::Enqueue(MessageContainer message, TextEntry entry) {
    (void)entry;
    m_messageQueue.push_back(std::move(message));
    if (m_messageQueue.size() == 1) {
        ShowHead();
    }
}

void HUDAssistant::ShowHead() {
    m_messageTimer = 0.0f;
    if (!IsInUse()) {
        ShowUiElement(false);
    }
}

void HUDAssistant::CloseHead() {
    if (!m_messageQueue.empty()) {
        m_messageQueue.erase(m_messageQueue.begin());
    }
    if (!m_messageQueue.empty()) {
        ShowHead();
        return;
    }
    if (IsInUse()) {
        HideUiElement(false);
    }
}

void HUDAssistant::ClearAlert(Resource::AlertType alertType) {
    const auto found =
        std::find_if(m_messageQueue.begin(), m_messageQueue.end(),
                     [alertType](const MessageContainer& m) { return m.AlertType == alertType; });
    if (found == m_messageQueue.end()) {
        return;
    }
    if (found == m_messageQueue.begin()) {
        CloseHead();
        return;
    }
    m_messageQueue.erase(found);
}

void HUDAssistant::ClearAll() {
    m_messageQueue.clear();
    TipSequenceRunning = false;
    if (IsInUse()) {
        HideUiElement(true);
    }
}

bool HUDAssistant::CanShowTip() const {
    if (Session::Current().IsTitleScreen() || Session::Current().IsGameIntro() || TipSequenceRunning ||
        IsTutorial()) {
        return false;
    }
    if (UIController::Instance != nullptr && UIController::Instance->IsUIBusy()) {
        return false;
    }
    return m_messageQueue.empty();
}

void HUDAssistant::ShowGameIntroTipSequence(int index) {
    (void)index;
}

// The tip sequences come with the advisor's content; until then the hints only keep their shown flags.
void HUDAssistant::QueueWarning(std::string_view message, float time) {
    QueueMessage(message, Mode::Warning, time, Overlay::Without, TextEntry::NewText);
}

void HUDAssistant::CheckForUnoccupiedBuilding() {}

void HUDAssistant::CollectedResource(ResourceType resourceType) {
    (void)resourceType;
    if (IsTutorial() || m_resourceCollectionShown) {
        return;
    }
    m_resourceCollectionShown = true;
}

void HUDAssistant::OnAddBuilding(Building* building) {
    (void)building;
}

void HUDAssistant::OnAddRoad() {
    if (IsTutorial() || TipSequenceRunning || m_roadsTipShown) {
        return;
    }
    m_roadsTipShown = true;
}

void HUDAssistant::OnResourceDipped(Resource::AlertType alertType) {
    if (!CanShowTip()) {
        return;
    }
    switch (alertType) {
    case Resource::AlertType::LowPower:
        m_lowPowerTipShown = true;
        break;
    case Resource::AlertType::LowFood:
        m_lowFoodTipShown = true;
        break;
    case Resource::AlertType::LowRoads:
        m_lowRoadsTipShown = true;
        break;
    default:
        break;
    }
}

void HUDAssistant::Reset() {
    m_messageQueue.clear();
    TipSequenceRunning = false;
    if (IsOnScreen()) {
        HideUiElement(true);
    }
    m_tasksReminderTipShown = false;
    m_powerTipShown = false;
    m_foodTipShown = false;
    m_roadsTipShown = false;
    m_tasksTipShown = false;
    m_lowPowerTipShown = false;
    m_lowFoodTipShown = false;
    m_lowRoadsTipShown = false;
    m_resourceCollectionShown = false;
}

HUDAssistant::Snapshot HUDAssistant::TakeSnapshot() const {
    return Snapshot{m_lowPowerTipShown,
                    m_lowFoodTipShown,
                    m_lowRoadsTipShown,
                    m_resourceCollectionShown,
                    m_powerTipShown,
                    m_foodTipShown,
                    m_roadsTipShown,
                    m_tasksTipShown,
                    m_tasksReminderTipShown,
                    m_expansionPopTipShown,
                    m_canAffordExpansionTipShown};
}

void HUDAssistant::Restore(const Snapshot* data) {
    if (data == nullptr) {
        return;
    }
    m_lowPowerTipShown = data->LowPowerTipShown;
    m_lowFoodTipShown = data->LowFoodTipShown;
    m_lowRoadsTipShown = data->LowRoadsTipShown;
    m_resourceCollectionShown = data->ResourceCollectionShown;
    m_powerTipShown = data->PowerTipShown;
    m_foodTipShown = data->FoodTipShown;
    m_roadsTipShown = data->RoadsTipShown;
    m_tasksTipShown = data->TasksTipShown;
    m_tasksReminderTipShown = data->TasksReminderTipShown;
    m_expansionPopTipShown = data->ExpansionPopTipShown;
    m_canAffordExpansionTipShown = data->CanAffordExpansionTipShown;
}
