#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Image;
class Text;
class Transform;
} // namespace platform

// A floating collect text above the city that drifts and fades over the last third of its life, then goes
// back to its pool.
class UIInGameCollect : public platform::Component {
public:
    platform::Ref<platform::Text> m_text;
    platform::Ref<platform::Image> m_image;

    void Init(platform::Vector3 followPosition, platform::Vector3 startOffset, platform::Vector3 speed,
              float life);
    void Init(platform::Transform* followTransform, platform::Vector3 startOffset, platform::Vector3 speed,
              float life);

    // clamp01((1 - age / life) * 3).
    float Opacity() const;
    platform::Vector3 CurrentPosition() const;
    bool IsAlive() const { return m_alive; }

protected:
    void Update() override;

private:
    platform::Vector3 m_followPosition;
    platform::Ref<platform::Transform> m_followTransform;
    platform::Vector3 m_offset;
    platform::Vector3 m_speed;
    float m_life = 0.0f;
    float m_age = 0.0f;
    bool m_alive = false;
};
