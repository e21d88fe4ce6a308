/*
 * Drives the panel for one saucer at a time, from Open to Close. Open stores the target, resets
 * the health bar and shows the panel with its action buttons hidden until EnableActions. While the
 * panel is in use, LateUpdate projects the saucer's world position onto the canvas and moves the
 * button group there. It relies on m_uiOffset, which ComputeOffsets refreshes at start-up, on each
 * Open and when the orientation changes.
 */
#include "hud/HUDDisaster.h"

#include "core/GameContext.h"
#include "hud/HUDPictureInPicture.h"
#include "hud/OrientationController.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "vehicles/Ufo.h"

void HUDDisaster::Awake() {
    SceneSingleton::Awake();
    if (Instance != this) {
        return;
    }
    if (platform::GameObject* actions = m_actionsRoot.Get()) {
        m_actionsRect = actions->GetComponent<platform::RectTransform>();
    }
    if (const platform::Canvas* canvas = GetComponentInParent<platform::Canvas>(true)) {
        m_canvasRect = canvas->GetComponent<platform::RectTransform>();
    }
    ComputeOffsets();
    m_orientationSubscription = platform::EventSubscription(OrientationController::OnOrientationChanged,
                                                            [this](ScreenOrientation) { ComputeOffsets(); });
    SetActions(false);
}

void HUDDisaster::OnDestroy() {
    // The handler captures this, so the subscription has to end before the panel is gone.
    m_orientationSubscription.Reset();
    SceneSingleton::OnDestroy();
}

void HUDDisaster::ComputeOffsets() {
    const platform::RectTransform* canvas = m_canvasRect.Get();
    // Half the canvas size, which turns a point measured from the corner into one measured from
    // the centre: a canvas of 1920 by 1080 gives 960 and 540.
    m_uiOffset = canvas != nullptr ? platform::Vector2(canvas->Width() * 0.5f, canvas->Height() * 0.5f)
                                   : platform::Vector2();
}

void HUDDisaster::Open(Ufo& saucer, const std::string& reward, const platform::SpritePtr& currencyIcon) {
    SetActions(false);
    ComputeOffsets();
    m_target = &saucer;
    // Nothing taken yet means a full bar, which clears the damage left from an earlier saucer.
    UpdateHealth(0.0f);
    ShowUiElement(false);
    // A close view of the saucer beside the wide one the camera holds for the attack.
    if (HUDPictureInPicture::Instance != nullptr) {
        HUDPictureInPicture::Instance->Watch(saucer.GetTransform());
    }
    if (platform::Image* image = m_currencyImage.Get()) {
        image->SetSprite(currencyIcon);
    }
    if (platform::Text* text = m_currencyText.Get()) {
        text->SetText(reward);
    }
}

void HUDDisaster::Open(Ufo& saucer, CurrencyType rewardType, int rewardAmount) {
    Open(saucer, std::to_string(rewardAmount), Currency::GetIcon(rewardType));
}

void HUDDisaster::UpdateHealth(float fractionTaken) {
    if (platform::Image* health = m_health.Get()) {
        // The argument is the share lost, not the share left: 0.25 taken fills the bar to 0.75. It
        // is not clamped here.
        health->SetFillAmount(1.0f - fractionTaken);
    }
}

void HUDDisaster::EnableActions() {
    SetActions(true);
}

void HUDDisaster::DisableActions() {
    SetActions(false);
}

void HUDDisaster::Close() {
    SetActions(false);
    // An empty target also makes LateUpdate return early, so the buttons stop moving.
    m_target = nullptr;
    HideUiElement(false);
    if (HUDPictureInPicture::Instance != nullptr) {
        HUDPictureInPicture::Instance->StopWatching();
    }
}

void HUDDisaster::SetActions(bool active) {
    if (platform::GameObject* actions = m_actionsRoot.Get()) {
        actions->SetActive(active);
    }
}

// After the camera rig has moved this frame, so the group keeps to the saucer without a frame's lag.
void HUDDisaster::LateUpdate() {
    const Ufo* target = m_target.Get();
    const platform::Camera* camera = GameContext::MainCamera();
    const platform::RectTransform* canvas = m_canvasRect.Get();
    platform::RectTransform* actions = m_actionsRect.Get();
    if (!IsInUse() || target == nullptr || camera == nullptr || canvas == nullptr || actions == nullptr) {
        return;
    }
    // Not clamped: a saucer off screen puts the group off the canvas too.
    const platform::Vector3 viewport = camera->WorldToViewportPoint(target->GetTransform()->Position());
    // On a canvas of 1920 by 1080, a viewport point of (0.75, 0.5) with an actions offset of (100,
    // 0) gives x = 1440 - 960 + 100 = 580 and y = 540 - 540 + 0 = 0.
    const platform::Vector2 point(viewport.x * canvas->Width() - m_uiOffset.x + m_actionsOffset.x,
                                  viewport.y * canvas->Height() - m_uiOffset.y + m_actionsOffset.y);
    actions->GetTransform()->SetLocalPosition({point.x, point.y, 0.0f});
}

Ufo* HUDDisaster::Target() const {
    return m_target.Get();
}
