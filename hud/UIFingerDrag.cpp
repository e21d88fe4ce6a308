/*
 * Slides a finger icon across the screen in a repeating hint. Show activates the object and resets
 * the sweep, Update moves it and restarts it when the repeat time is over, and Hide deactivates
 * the object. While any UI is in use the icon is hidden and the sweep held at its start.
 */
#include "hud/UIFingerDrag.h"

#include "core/GameContext.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void UIFingerDrag::Awake() {
    SceneSingleton::Awake();
    if (Instance != this) {
        return;
    }
    m_rectTransform = GetComponent<platform::RectTransform>();
    m_icon = GetComponent<platform::Image>();
    if (platform::Image* icon = m_icon.Get()) {
        icon->SetEnabled(false);
    }
    GetGameObject()->SetActive(false);
}

void UIFingerDrag::Show() {
    if (Instance == nullptr) {
        return;
    }
    Instance->GetGameObject()->SetActive(true);
    Instance->Restart();
}

void UIFingerDrag::Hide() {
    if (Instance != nullptr) {
        Instance->GetGameObject()->SetActive(false);
    }
}

bool UIFingerDrag::IconShowing() const {
    const platform::Image* icon = m_icon.Get();
    return icon != nullptr && icon->IsEnabled() && GetGameObject()->ActiveInHierarchy();
}

void UIFingerDrag::Restart() {
    m_timer = 0.0f;
    m_xSpeed = m_screenSpeed;
    m_xHalfDist = m_screenDist / 2.0f;
    // The sweep is centred: a distance of 200 runs from -100 to 100.
    m_xPos = -m_screenDist / 2.0f;
}

void UIFingerDrag::Update() {
    platform::Image* icon = m_icon.Get();
    if (GameContext::Instance != nullptr && GameContext::Instance->IsAnyUIInUse()) {
        if (icon != nullptr) {
            icon->SetEnabled(false);
        }
        Restart();
        return;
    }
    // Unscaled time keeps the hint moving while the game's time scale is zero.
    const float delta = platform::Time::UnscaledDeltaTime();
    m_xPos += m_xSpeed * delta;
    if (platform::RectTransform* rect = m_rectTransform.Get()) {
        rect->SetAnchoredPosition(platform::Vector2(m_xPos, 0.0f));
    }
    if (icon != nullptr) {
        // Past the right end the icon disappears but the timer runs on, leaving a pause before the
        // next sweep.
        icon->SetEnabled(m_xPos < m_xHalfDist);
    }
    m_timer += delta;
    if (m_timer > m_repeatTime) {
        Restart();
    }
}
