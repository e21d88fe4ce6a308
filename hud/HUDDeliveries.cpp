/*
 * Keeps the deliveries button in step with the trucks by polling about once a second while the
 * button is in use. Refresh asks the two spawners for their state, colours the lamps, picks the
 * background and hands the same answer to SetBadge. The badge goes up only when that answer turns
 * from no to yes, so one taken down by a click stays down until the answer has been no again.
 */
#include "hud/HUDDeliveries.h"

#include "core/AudioManager.h"
#include "dialogs/DialogDeliveries.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <cstddef>

namespace {

// Either spawner is enough, and a missing one counts as having nothing to do.
bool CanPerformAction() {
    const SpawnerAutoDeliveries* autoTrucks = SpawnerAutoDeliveries::Instance;
    const SpawnerRewardDeliveries* rewards = SpawnerRewardDeliveries::Instance;
    return (autoTrucks != nullptr && autoTrucks->ArrivedCount() > 0) ||
           (rewards != nullptr && rewards->CanPerformAction());
}

} // namespace

void HUDDeliveries::OnButtonClick() {
    AudioManager::SoundPlay(AudioType::ClickButton);
    if (DialogDeliveries::Instance != nullptr) {
        DialogDeliveries::Instance->Show();
    }
    if (platform::Image* alert = m_alert.Get()) {
        alert->GetGameObject()->SetActive(false);
    }
}

void HUDDeliveries::PlayNewTruckAnimation() {
    if (platform::TweenAnimation* tween = m_newTruckTween.Get()) {
        tween->Restart();
    }
}

void HUDDeliveries::Update() {
    if (!IsInUse()) {
        return;
    }
    // UI time: the lamps keep up while the game's clock is paused.
    m_updateTimer -= platform::Time::UnscaledDeltaTime();
    // The timer starts at 0, so the first frame in use that takes any time refreshes at once.
    if (m_updateTimer >= 0.0f) {
        return;
    }
    m_updateTimer = 1.0f;
    Refresh();
}

void HUDDeliveries::Refresh() {
    const SpawnerRewardDeliveries* rewards = SpawnerRewardDeliveries::Instance;
    const int assigned = rewards != nullptr ? rewards->GetNumAssignedSlots() : 0;
    for (std::size_t i = 0; i < m_bays.size(); ++i) {
        if (platform::Image* lamp = m_bays[i].Get()) {
            // Lamps fill from the front by count, not by slot: with two slots assigned and four
            // bays, bays 0 and 1 light up.
            lamp->SetColor(static_cast<int>(i) < assigned ? m_activeColor : m_inActiveColor);
        }
    }
    const bool action = CanPerformAction();
    if (platform::Image* background = m_background.Get()) {
        background->SetSprite(action ? m_actionSprite : m_idleSprite);
    }
    SetBadge(action);
    // Stored after SetBadge, which compares the new answer with the previous one.
    m_lastCanPerformAction = action;
}

void HUDDeliveries::SetBadge(bool action) {
    platform::Image* alert = m_alert.Get();
    if (alert == nullptr) {
        return;
    }
    platform::GameObject* badge = alert->GetGameObject();
    if (action && !m_lastCanPerformAction) {
        badge->SetActive(true);
    } else if (!action && badge->ActiveSelf()) {
        badge->SetActive(false);
    }
}
