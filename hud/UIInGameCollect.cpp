#include "hud/UIInGameCollect.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

void UIInGameCollect::Init(platform::Vector3 followPosition, platform::Vector3 startOffset,
                           platform::Vector3 speed, float life) {
    m_followPosition = followPosition;
    m_followTransform = nullptr;
    m_offset = startOffset;
    m_speed = speed;
    m_life = life;
    m_age = 0.0f;
    m_alive = true;
}

void UIInGameCollect::Init(platform::Transform* followTransform, platform::Vector3 startOffset,
                           platform::Vector3 speed, float life) {
    Init(followTransform != nullptr ? followTransform->Position() : platform::Vector3::Zero(), startOffset,
         speed, life);
    m_followTransform = followTransform;
}

float UIInGameCollect::Opacity() const {
    if (m_life <= 0.0f) {
        return 0.0f;
    }
    return platform::Mathf::Clamp01((1.0f - m_age / m_life) * 3.0f);
}

platform::Vector3 UIInGameCollect::CurrentPosition() const {
    const platform::Transform* follow = m_followTransform.Get();
    return (follow != nullptr ? follow->Position() : m_followPosition) + m_offset;
}

void UIInGameCollect::Update() {
    if (!m_alive) {
        return;
    }
    const float deltaTime = platform::Time::DeltaTime();
    m_age += deltaTime;
    m_offset = m_offset + m_speed * deltaTime;
    if (m_age >= m_life) {
        m_alive = false;
        GetGameObject()->SetActive(false);
    }
}
