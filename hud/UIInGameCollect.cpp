/*
 * Ages, moves and fades one floating label. Both Init forms reset it through Begin and run a
 * zero-length Step, so it stands in place before the first Update; after that Step runs every
 * frame while the label lives. Each step projects the followed point plus a growing offset on to
 * the canvas and reports its depth to the manager, which also takes the label back when it
 * expires.
 */
#include "hud/UIInGameCollect.h"

#include "hud/UIIconSeek.h"
#include "hud/UIInGameManager.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

void UIInGameCollect::Init(platform::Transform* followTransform, platform::Vector3 startOffset,
                           platform::Vector3 speed, float life) {
    Begin(followTransform != nullptr ? followTransform->Position() : platform::Vector3::Zero(), startOffset,
          speed, life);
    // Set after Begin, which clears it; the position copied by Begin takes over if the transform
    // goes away.
    m_followTransform = followTransform;
    Step(0.0f);
}

void UIInGameCollect::Init(platform::Vector3 followPosition, platform::Vector3 startOffset,
                           platform::Vector3 speed, float life) {
    Begin(followPosition, startOffset, speed, life);
    Step(0.0f);
}

void UIInGameCollect::Begin(platform::Vector3 followPosition, platform::Vector3 startOffset,
                            platform::Vector3 speed, float life) {
    m_followTransform = nullptr;
    m_followPosition = followPosition;
    m_offset = startOffset;
    m_speed = speed;
    m_life = life;
    m_age = 0.0f;
    m_alive = true;
    if (auto* canvas = GetComponentInParent<platform::Canvas>(true)) {
        m_canvasRect = &canvas->Rect();
    }
}

float UIInGameCollect::Opacity() const {
    if (m_life <= 0.0f) {
        return 0.0f;
    }
    // With a life of 3 s, age 2 still gives 1 and age 2.5 gives 0.5.
    return platform::Mathf::Clamp01((1.0f - m_age / m_life) * 3.0f);
}

platform::Vector3 UIInGameCollect::CurrentPosition() const {
    const platform::Transform* follow = m_followTransform.Get();
    return (follow != nullptr ? follow->Position() : m_followPosition) + m_offset;
}

void UIInGameCollect::Update() {
    if (m_alive) {
        Step(platform::Time::DeltaTime());
    }
}

void UIInGameCollect::Step(float deltaTime) {
    m_age += deltaTime;
    // Tested before the canvas, so a label without one still ends. A life of zero ends here within
    // Init.
    if (m_age >= m_life) {
        Expire();
        return;
    }
    if (!m_canvasRect) {
        return;
    }
    if (platform::CanvasGroup* group = m_groupRoot.Get()) {
        group->SetAlpha(Opacity());
    }
    m_offset = m_offset + m_speed * deltaTime;
    const platform::Vector3 worldPoint = CurrentPosition();
    GetTransform()->SetLocalPosition(UIIconSeek::CanvasPoint(worldPoint, m_canvasRect.Get()));
    if (UIInGameManager::Instance != nullptr) {
        UIInGameManager::Instance->UpdateDepth(GetGameObject(), worldPoint);
    }
}

void UIInGameCollect::Expire() {
    // Cleared first so that a later Update cannot despawn the label twice.
    m_alive = false;
    if (UIInGameManager::Instance != nullptr) {
        UIInGameManager::Instance->Despawn(GetGameObject());
    } else {
        GetGameObject()->SetActive(false);
    }
}
