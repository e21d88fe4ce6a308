#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

namespace platform {
class Image;
class RectTransform;
} // namespace platform

// A finger that slides sideways across the screen to show how to drag the view, then waits and starts
// again. Hidden and restarted while a dialog or the shop is open.
class UIFingerDrag : public platform::SceneSingleton<UIFingerDrag, platform::Component> {
public:
    float m_screenDist = 200.0f;
    float m_screenSpeed = 200.0f;
    float m_repeatTime = 4.0f;

    // Both do nothing without an instance.
    static void Show();
    static void Hide();

    float XPos() const { return m_xPos; }
    bool IconShowing() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Restart();

    platform::Ref<platform::RectTransform> m_rectTransform;
    platform::Ref<platform::Image> m_icon;
    float m_timer = 0.0f;
    float m_xSpeed = 0.0f;
    float m_xHalfDist = 0.0f;
    float m_xPos = 0.0f;
};
