#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace platform

// A floating label rising from a place in the city: opaque for two thirds of its life, then fading; at the
// end it returns itself to its pool through the in-game UI manager.
class UIInGameCollect : public platform::Component {
public:
    platform::Ref<platform::CanvasGroup> m_groupRoot;
    platform::Ref<platform::Text> m_text;
    platform::Ref<platform::Image> m_image;

    void Init(platform::Transform* followTransform, platform::Vector3 startOffset, platform::Vector3 speed,
              float life);
    void Init(platform::Vector3 followPosition, platform::Vector3 startOffset, platform::Vector3 speed,
              float life);

    // clamp01((1 - age / life) * 3).
    float Opacity() const;
    // The followed point (the transform while it exists) plus the offset.
    platform::Vector3 CurrentPosition() const;
    bool IsAlive() const { return m_alive; }

protected:
    void Update() override;

private:
    void Begin(platform::Vector3 followPosition, platform::Vector3 startOffset, platform::Vector3 speed,
               float life);
    void Step(float deltaTime);
    void Expire();

    platform::Ref<platform::Transform> m_followTransform;
    platform::Vector3 m_followPosition;
    platform::Vector3 m_offset;
    platform::Vector3 m_speed;
    float m_life = 0.0f;
    float m_age = 0.0f;
    bool m_alive = false;
    platform::Ref<platform::RectTransform> m_canvasRect;
};
