#include "game/Boot.h"

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"

void Boot::Start() {
    StartRoutine(Run());
}

platform::Routine Boot::Run() {
    if (platform::GameObject* canvas = m_canvasObject.Get()) {
        platform::DontDestroyOnLoad(canvas);
    }
    platform::DontDestroyOnLoad(GetGameObject());
    co_await platform::NextFrame{};

    platform::SceneManager::LoadScene(kMainSceneName);
    co_await platform::NextFrame{};
    co_await platform::NextFrame{};

    // The main scene is up: the fading splash must not swallow the player's first taps.
    if (platform::Image* image = m_splashImage.Get()) {
        image->SetRaycastTarget(false);
    }
    float alpha = 1.0f;
    while (alpha > 0.0f) {
        // A duration of 0 or less would divide by zero: fade in one step instead.
        const float step = m_fadeDuration > 0.0f ? platform::Time::DeltaTime() / m_fadeDuration : 1.0f;
        alpha = platform::Mathf::MoveTowards(alpha, 0.0f, step);
        SetSplashAlpha(alpha);
        co_await platform::NextFrame{};
    }
    platform::Destroy(m_canvasObject.Get());
    platform::Destroy(GetGameObject());
}

void Boot::SetSplashAlpha(float alpha) {
    if (platform::Image* image = m_splashImage.Get()) {
        image->SetColor(platform::Color(1.0f, 1.0f, 1.0f, alpha));
    }
}
