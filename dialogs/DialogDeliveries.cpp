/*
 * Shows the state of the delivery spawners and passes the player's tap on to them. Show assigns
 * the reward slots to their rows, draws the truck panel in full and then opens the dialog. While
 * it is in use, Update polls the auto-delivery spawner each frame; the last schedule, seconds and
 * arrived count are cached, so the texts, colours and truck pictures are redrawn only when one of
 * them changes. The progress bar and the tutorial lock are handled on every pass.
 */
#include "dialogs/DialogDeliveries.h"

#include "core/TimeString.h"
#include "dialogs/DialogDeliverySlot.h"
#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <algorithm>

namespace {

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

platform::RectTransform* RectOf(const platform::Ref<platform::Image>& image) {
    return image ? image->GetComponent<platform::RectTransform>() : nullptr;
}

} // namespace

void DialogDeliveries::Awake() {
    SceneSingleton::Awake();
    if (platform::RectTransform* fill = RectOf(m_autoFill)) {
        // The full width has to be read before UpdateAutoFill first resizes the bar; later it
        // would be the width of some partial fill.
        m_startingFillWidth = fill->SizeDelta().x;
    }
}

void DialogDeliveries::Show() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("delivery_slots");
    }
    if (SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance) {
        // Bounded by both counts, so neither a layout with too few rows nor one with too many
        // reads past the end of the rows or the slots.
        const size_t rows =
            std::min(m_rewardSlots.size(), static_cast<size_t>(SpawnerRewardDeliveries::NumDeliverySlots));
        for (size_t i = 0; i < rows; ++i) {
            if (m_rewardSlots[i]) {
                m_rewardSlots[i]->Assign(spawner->GetSlot(static_cast<int>(i)));
            }
        }
    }
    UpdateDialog(true);
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}

void DialogDeliveries::Close() {
    if (UIController::Instance != nullptr) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
}

void DialogDeliveries::OnAutoButtonClicked() {
    if (SpawnerAutoDeliveries::Instance != nullptr) {
        SpawnerAutoDeliveries::Instance->OnAutoDeliveryButton();
    }
}

void DialogDeliveries::Update() {
    if (IsInUse()) {
        UpdateDialog(false);
    }
}

// Returns early without an auto-delivery spawner, which is why the private helpers may dereference
// its instance unchecked. The lock is updated before ApplyAutoState, because that one reads
// whether the button is interactable.
void DialogDeliveries::UpdateDialog(bool forceFullUpdate) {
    const SpawnerAutoDeliveries* autos = SpawnerAutoDeliveries::Instance;
    if (autos == nullptr) {
        return;
    }
    UpdateAutoFill();
    UpdateTutorialLock();
    const bool scheduled = autos->IsScheduledToArrive();
    const int seconds = autos->SecsUntilArrival_Int();
    const int arrived = autos->ArrivedCount();
    if (!forceFullUpdate && scheduled == m_isScheduledToArrive && seconds == m_secsUntilArrival_Int &&
        arrived == m_arrivedCount) {
        return;
    }
    m_isScheduledToArrive = scheduled;
    m_secsUntilArrival_Int = seconds;
    m_arrivedCount = arrived;
    ApplyAutoState();
}

void DialogDeliveries::UpdateAutoFill() {
    const SpawnerAutoDeliveries& autos = *SpawnerAutoDeliveries::Instance;
    platform::RectTransform* fill = RectOf(m_autoFill);
    if (!autos.IsScheduledToArrive() || fill == nullptr) {
        return;
    }
    // The share is the part of the trip already done: with 600 seconds en route and 150 left it is
    // 1 - 0.25 = 0.75, so a bar 200 wide is drawn 150 wide. A trip of zero length counts as
    // complete, which also avoids dividing by zero.
    const float enRoute = autos.SecsEnRoute();
    const float share =
        enRoute > 0.0f ? std::clamp(1.0f - autos.SecsUntilArrival() / enRoute, 0.0f, 1.0f) : 1.0f;
    fill->SetSizeDelta({m_startingFillWidth * share, fill->SizeDelta().y});
}

void DialogDeliveries::UpdateTutorialLock() {
    if (!m_autoButton) {
        return;
    }
    const bool tutorial = GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
    // The button's own interactable flag serves as the remembered state, so the disabled look is
    // applied once on entering the tutorial rather than every frame.
    if (tutorial && m_autoButton->Interactable()) {
        m_autoButton->SetInteractable(false);
        if (m_autoBackground) {
            m_autoBackground->SetSprite(m_autoBackgroundDisabled);
        }
        if (m_autoStatusText) {
            m_autoStatusText->SetColor(platform::Color::White());
        }
    } else if (!tutorial && !m_autoButton->Interactable()) {
        m_autoButton->SetInteractable(true);
    }
}

void DialogDeliveries::ApplyAutoState() {
    const SpawnerAutoDeliveries& autos = *SpawnerAutoDeliveries::Instance;
    const bool enabled = m_autoButton && m_autoButton->Interactable();
    SetShown(m_timerContainer, m_isScheduledToArrive);
    if (m_isScheduledToArrive && m_autoTimerText) {
        m_autoTimerText->SetText(TimeString::Timer(autos.SecsUntilArrival(), false));
    }
    // A truck that has arrived takes precedence over one on the way: with one standing and another
    // scheduled, the status reads "Open" while the timer still runs.
    const bool standing = m_arrivedCount > 0;
    if (m_autoFill) {
        m_autoFill->SetColor(standing ? m_autoFillCollectCol : m_autoFillInProgressCol);
    }
    if (m_autoFillBackground) {
        m_autoFillBackground->SetColor(standing ? m_autoFillBackgroundCollectCol
                                                : m_autoFillBackgroundInProgressCol);
    }
    // Skipped while the button is locked, so the disabled background set by UpdateTutorialLock
    // stays.
    if (enabled && m_autoBackground) {
        m_autoBackground->SetSprite(standing ? m_autoBackgroundCollect : m_autoBackgroundInProgress);
    }
    if (m_autoStatusText) {
        m_autoStatusText->SetText(standing ? "Open" : m_isScheduledToArrive ? "In Transit" : "Coming Soon");
        if (enabled) {
            m_autoStatusText->SetColor(standing ? m_autoStatusTextCollectCol : platform::Color::White());
        }
    }
    // The four pictures cover counts from 0 to 2. At 0 both en-route trucks show, at 1 the first
    // en-route and the first arrived truck, at 2 both arrived ones.
    SetShown(m_autoTruckEnRoute1, m_arrivedCount < 2);
    SetShown(m_autoTruckEnRoute2, m_arrivedCount == 0);
    SetShown(m_autoTruckArrived1, m_arrivedCount >= 1);
    SetShown(m_autoTruckArrived2, m_arrivedCount == 2);
}
