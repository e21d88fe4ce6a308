/*
 * Scrolls the head of the queue from beyond the mask's right edge to beyond its left, then moves
 * on to the next text. The head stays queued while on display, so an empty queue means nothing is
 * scrolling.
 */
#include "hud/TickerText.h"

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void TickerText::AddText(const std::string& text) {
    // Only a text that finds the queue empty goes on the label at once; others wait for Swap.
    if (queuedText.empty()) {
        if (platform::Text* label = m_text.Get()) {
            label->SetText(text);
        }
        MoveToStart();
    }
    queuedText.push_back(text);
}

void TickerText::Update() {
    platform::Text* label = m_text.Get();
    if (queuedText.empty() || label == nullptr || !m_mask) {
        return;
    }
    platform::Transform* transform = label->GetTransform();
    const float x = transform->LocalPosition().x;
    const float left = MaskLeft();
    // The text is out once its right edge lies past the mask's left edge by the buffer. With that
    // edge at -100, a buffer of 1 and a width of 40, this holds for x below -141.
    if (x < left + m_leftBuffer && x + label->PreferredWidth() < left - m_leftBuffer) {
        Swap();
        return;
    }
    platform::Vector3 position = transform->LocalPosition();
    position.x -= platform::Time::DeltaTime() * m_tickerSpeed;
    transform->SetLocalPosition(position);
}

float TickerText::MaskLeft() const {
    const platform::RectTransform* mask = m_mask.Get();
    return mask->GetTransform()->LocalPosition().x - mask->Width() * 0.5f;
}

float TickerText::MaskRight() const {
    const platform::RectTransform* mask = m_mask.Get();
    return mask->GetTransform()->LocalPosition().x + mask->Width() * 0.5f;
}

void TickerText::MoveToStart() {
    platform::Text* label = m_text.Get();
    if (label == nullptr || !m_mask) {
        return;
    }
    platform::Transform* transform = label->GetTransform();
    platform::Vector3 position = transform->LocalPosition();
    position.x = MaskRight() + m_rightBuffer;
    transform->SetLocalPosition(position);
}

void TickerText::Swap() {
    queuedText.pop_front();
    if (queuedText.empty()) {
        return;
    }
    if (platform::Text* label = m_text.Get()) {
        label->SetText(queuedText.front());
    }
    MoveToStart();
}
