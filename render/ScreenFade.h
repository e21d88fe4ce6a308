#pragma once

#include "platform/scene/Ref.h"

namespace platform {
class Camera;
class Graphic;
} // namespace platform

// The full-screen black cover of the camera rig. The amount runs from 0 (black) to 1 (clear) after a delay;
// the UI camera is held to the fade layer until the first fade that moves, so nothing of the UI shows
// before the first scene appears.
class ScreenFade {
public:
    static constexpr const char* kFadeLayerName = "ScreenFade";

    // Black now, clearing over 1 s after 1 s; holds the scene's UI camera, if there is one, to the fade
    // layer.
    void Setup(platform::Graphic* image, platform::Camera* uiCamera);
    // Black at the next step, then clear over duration after startDelay (at once for a duration <= 0).
    void StartFadeIn(float startDelay, float duration);
    // Clear at the next step, then black over duration after startDelay, and it stays black.
    void StartFadeOut(float startDelay, float duration);
    // Opaque black image without starting a fade.
    void MakeImageOpaque();
    // Clear at once, with nothing pending.
    void Clear();
    // A fade from black is waiting or under way.
    bool IsFadingIn() const { return m_fadeTarget == 1.0f && m_fadeAmount < 1.0f; }
    void Step(float deltaTime);

    float Amount() const { return m_fadeAmount; }
    float Target() const { return m_fadeTarget; }
    float Delay() const { return m_fadeDelay; }
    bool IsUiCameraHeld() const;

private:
    // The rate of a fade with no duration (or a negative one): it completes in its first moving step.
    static constexpr float kInstant = -1.0f;

    void Start(float amount, float target, float startDelay, float duration);
    float FadeStep(float deltaTime) const;
    void ReleaseUiCamera();
    void ApplyImageColor();

    platform::Ref<platform::Graphic> m_screenFadeImage;
    platform::Ref<platform::Camera> m_uiCamera;
    int m_uiCameraCullingMask = -1;
    float m_fadeAmount = 0.0f;
    float m_fadeTarget = 1.0f;
    float m_fadeRate = 1.0f;
    float m_fadeDelay = 1.0f;
};
