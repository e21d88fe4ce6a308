#pragma once

#include "core/AudioType.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <vector>

namespace platform {
class Image;
class RectTransform;
class Transform;
} // namespace platform

// One flying HUD icon: it pops up over a world point, hovers with a wobble, flies in a straight line to a
// HUD element (followed if it moves), shrinks and reports that it has finished. Set up by chaining.
class UIIconSeek : public platform::Component {
public:
    using CompleteCallback = std::function<void(UIIconSeek&)>;

    platform::Ref<platform::Image> m_icon;
    platform::Ref<platform::Image> m_border;
    platform::Vector3 m_minScale = platform::Vector3(0.2f, 0.2f, 0.2f);
    float m_wobbleAmount = 1.0f;
    float m_wobbleTime = 0.2f;

    UIIconSeek& Setup(platform::SpritePtr sprite, platform::Transform* target, platform::Vector3 startPos,
                      CompleteCallback onComplete);
    UIIconSeek& SetSpeed(float speedMin, float speedMax);
    UIIconSeek& ScaleUp(float speedMin, float speedMax);
    UIIconSeek& ScaleDown(float speedMin, float speedMax);
    UIIconSeek& SetScaleTarget(float scale);
    UIIconSeek& Delay(float delay);
    UIIconSeek& SetAudioOnFinished(AudioType audioType);
    UIIconSeek& SetAnim(const std::vector<platform::SpritePtr>& animSprites, float animSpeed);
    UIIconSeek& SetBorderColor(platform::Color color);
    void Deploy();
    // Stops the flight without finishing it: no callback, no sound; the icon is deactivated.
    void Abort();

    bool IsFlying() const { return m_flying; }
    AudioType AudioOnFinish() const { return m_audioOnFinish; }
    float ScaleTarget() const { return m_scaleTarget; }
    platform::Transform* Target() const;

    // A plain icon (a square image inside a frame) under `parent`, for a pool without a template.
    static UIIconSeek* CreatePlain(platform::Transform* parent);

    // The canvas-centred local position of a world point: ((v.x - 0.5) W, (v.y - 0.5) H) for the main
    // camera's viewport point v and the canvas size W x H; zero without a camera.
    static platform::Vector3 CanvasPoint(platform::Vector3 worldPos, const platform::RectTransform* canvas);

protected:
    void Update() override;

private:
    platform::Routine Fly();
    platform::Routine PopUp();
    platform::Routine Hover();
    platform::Routine Seek();
    platform::Routine Shrink();
    void Finish();
    void Place(platform::Vector3 worldPos);
    bool AtTarget() const;
    void CacheRects();

    float m_speedMin = 0.0f;
    float m_speedMax = 0.0f;
    float m_scaleSpeedMin = 0.0f;
    float m_scaleSpeedMax = 0.0f;
    platform::Ref<platform::Transform> m_target;
    platform::Vector3 m_startPos;
    platform::Vector3 m_worldPos;
    CompleteCallback m_onComplete;
    bool m_scaleUp = false;
    bool m_scaleDown = false;
    float m_delay = 0.0f;
    std::vector<platform::SpritePtr> m_animSprites;
    float m_animSpeed = 0.0f;
    float m_animTimer = 0.0f;
    int m_animIndex = 0;
    float m_scaleTarget = 1.0f;
    AudioType m_audioOnFinish = AudioType::None;
    platform::Ref<platform::RectTransform> m_canvasRect;
    platform::Ref<platform::RectTransform> m_rectTransform;
    bool m_flying = false;
};
