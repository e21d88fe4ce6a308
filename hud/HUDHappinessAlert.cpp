/*
 * Decides from the map, the HUD and the tutorial state whether the alert is up, and blinks its
 * icon. Update calls Check once the timer passes m_checkFrequency; ClearAlert takes the alert down
 * and may set m_touched, which stops Update until ClearTouched. UpdateFill works apart from this
 * and only sizes the meter.
 */
#include "hud/HUDHappinessAlert.h"

#include "hud/HUDManager.h"
#include "map/Map.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/GoalManager.h"

namespace {

platform::RectTransform* RectOf(const platform::Ref<platform::Image>& image) {
    const platform::Image* live = image.Get();
    return live != nullptr ? live->GetComponent<platform::RectTransform>() : nullptr;
}

} // namespace

void HUDHappinessAlert::Awake() {
    if (const platform::RectTransform* rect = RectOf(m_fill)) {
        // Kept as the base for UpdateFill, so repeated calls do not scale an already scaled width.
        m_fillInitialSize = rect->SizeDelta().x;
    }
}

void HUDHappinessAlert::UpdateFill(float fraction) {
    if (platform::RectTransform* rect = RectOf(m_fill)) {
        rect->SetSizeDelta({m_fillInitialSize * fraction, rect->SizeDelta().y});
    }
}

bool HUDHappinessAlert::IsAlertActive() const {
    const platform::GameObject* alert = m_alert.Get();
    return alert != nullptr && alert->ActiveSelf();
}

void HUDHappinessAlert::Update() {
    if (m_touched) {
        return;
    }
    m_timer += platform::Time::DeltaTime();
    if (m_timer > m_checkFrequency) {
        Check();
    }
    platform::Image* icon = m_icon.Get();
    if (icon != nullptr && IsAlertActive()) {
        // Once a second.
        icon->SetColor(platform::Color(1.0f, 0.0f, 0.0f,
                                       platform::Mathf::PingPong(2.0f * platform::Time::ScaledTime(), 1.0f)));
    }
}

void HUDHappinessAlert::ClearAlert() {
    // Brings the alert up to date first, since the last check may be old. Only dismissing an alert
    // that is really up silences later ones.
    Check();
    if (IsAlertActive()) {
        m_touched = true;
    }
    SetAlert(false);
    m_timer = 0.0f;
}

void HUDHappinessAlert::Check() {
    m_timer = 0.0f;
    const HUDManager* hud = HUDManager::Instance;
    // A missing HUD manager counts as not rising, and a missing goal manager as no tutorial, so
    // neither holds the alert back.
    const bool rising = hud != nullptr && hud->HappinessIncreasing();
    const bool tutorial = GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
    SetAlert(RoleShort() && !rising && !tutorial);
}

bool HUDHappinessAlert::RoleShort() {
    // Without a map there is no shortage to report.
    return Map::Instance != nullptr && !Map::Instance->HasEnoughDrivewaysForPopulation();
}

void HUDHappinessAlert::SetAlert(bool active) const {
    if (platform::GameObject* alert = m_alert.Get()) {
        alert->SetActive(active);
    }
    if (platform::Image* icon = m_icon.Get()) {
        icon->GetGameObject()->SetActive(active);
    }
}
