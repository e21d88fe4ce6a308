#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Image.h"

#include <string_view>

// The splash of the boot scene: keeps its canvas alive while the main scene loads, then fades the splash
// image from opaque white to transparent over the fade duration and removes the canvas and itself.
// Timeline from its first frame F: F keeps the objects, F+1 loads the main scene, F+2 waits, fading runs
// from F+3, and the objects go in the frame after the alpha reached 0.
class Boot : public platform::Component {
public:
    static constexpr std::string_view kMainSceneName = "VaviVudodar";
    static constexpr float kDefaultFadeDuration = 1.0f;

    platform::GameObject* CanvasObject() const { return m_canvasObject.Get(); }
    void SetCanvasObject(platform::GameObject* canvasObject) { m_canvasObject = canvasObject; }
    platform::Image* SplashImage() const { return m_splashImage.Get(); }
    void SetSplashImage(platform::Image* splashImage) { m_splashImage = splashImage; }
    float FadeDuration() const { return m_fadeDuration; }
    // Seconds from opaque to transparent; 0 or less fades in one frame.
    void SetFadeDuration(float seconds) { m_fadeDuration = seconds; }

    void Start() override;

private:
    platform::Routine Run();
    void SetSplashAlpha(float alpha);

    platform::Ref<platform::GameObject> m_canvasObject;
    platform::Ref<platform::Image> m_splashImage;
    float m_fadeDuration = kDefaultFadeDuration;
};
