/*
 * Drives one amount toward its target: Step first counts the delay down, then moves the amount,
 * and writes one minus it as the black image's alpha. The fade starters store values without
 * touching the image, so a new fade shows from the next Step. The first moving step also gives the
 * UI camera back the culling mask saved in Setup.
 */
#include "render/ScreenFade.h"

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/LayerMask.h"
#include "platform/ui/Graphic.h"

void ScreenFade::Setup(platform::Graphic* image, platform::Camera* uiCamera) {
    m_screenFadeImage = image;
    MakeImageOpaque();
    Start(0.0f, 1.0f, 1.0f, 1.0f);
    if (uiCamera == nullptr) {
        return;
    }
    m_uiCamera = uiCamera;
    m_uiCameraCullingMask = uiCamera->CullingMask();
    uiCamera->SetCullingMask(platform::LayerMask::GetMask(kFadeLayerName));
}

void ScreenFade::StartFadeIn(float startDelay, float duration) {
    Start(0.0f, 1.0f, startDelay, duration);
}

void ScreenFade::StartFadeOut(float startDelay, float duration) {
    Start(1.0f, 0.0f, startDelay, duration);
}

void ScreenFade::Start(float amount, float target, float startDelay, float duration) {
    m_fadeAmount = amount;
    m_fadeTarget = target;
    // A 2 s fade gets a rate of 0.5, so a step of 0.1 s moves the amount by 0.05.
    m_fadeRate = duration > 0.0f ? 1.0f / duration : kInstant;
    m_fadeDelay = startDelay;
}

void ScreenFade::MakeImageOpaque() {
    if (platform::Graphic* image = m_screenFadeImage.Get()) {
        image->SetColor(platform::Color::Black());
    }
}

void ScreenFade::Clear() {
    // Amount and target are equal, so Step returns early from here on; the image must be coloured
    // in this method.
    Start(1.0f, 1.0f, 0.0f, 1.0f);
    ReleaseUiCamera();
    ApplyImageColor();
}

void ScreenFade::Step(float deltaTime) {
    if (m_fadeAmount == m_fadeTarget) {
        return;
    }
    if (m_fadeDelay > 0.0f) {
        // Time beyond the delay is not carried over: 0.1 s left and a 0.25 s step give 0, and the
        // fade moves from the next step.
        m_fadeDelay = platform::Mathf::Max(0.0f, m_fadeDelay - deltaTime);
    } else {
        ReleaseUiCamera();
        m_fadeAmount = platform::Mathf::MoveTowards(m_fadeAmount, m_fadeTarget, FadeStep(deltaTime));
    }
    ApplyImageColor();
}

float ScreenFade::FadeStep(float deltaTime) const {
    // Not rate x time: a fade without duration must complete even in a frame that took no time.
    return m_fadeRate == kInstant ? 1.0f : m_fadeRate * deltaTime;
}

bool ScreenFade::IsUiCameraHeld() const {
    return static_cast<bool>(m_uiCamera);
}

void ScreenFade::ReleaseUiCamera() {
    if (platform::Camera* uiCamera = m_uiCamera.Get()) {
        uiCamera->SetCullingMask(m_uiCameraCullingMask);
    }
    m_uiCamera = nullptr;
}

void ScreenFade::ApplyImageColor() {
    if (platform::Graphic* image = m_screenFadeImage.Get()) {
        image->SetColor(platform::Color(0.0f, 0.0f, 0.0f, 1.0f - m_fadeAmount));
    }
}
