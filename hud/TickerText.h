#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <deque>
#include <string>

namespace platform {
class RectTransform;
class Text;
} // namespace platform

// A line of text that scrolls leftwards through a masked window, one queued text after the other. The mask
// and the text share a parent; the mask is centred on its x, the text starts at its own x (left pivot).
class TickerText : public platform::Component {
public:
    platform::Ref<platform::RectTransform> m_mask;
    platform::Ref<platform::Text> m_text;
    float m_leftBuffer = 1.0f;
    float m_rightBuffer = 5.0f;
    // Canvas units per second.
    float m_tickerSpeed = 1.0f;
    std::string m_defaultText = "City Bank";

    void AddText(const std::string& text);
    // Texts are queued (the head is on display).
    bool IsActive() const { return !queuedText.empty(); }
    size_t QueuedCount() const { return queuedText.size(); }

protected:
    void Update() override;

private:
    float MaskLeft() const;
    float MaskRight() const;
    void MoveToStart();
    void Swap();

    std::deque<std::string> queuedText;
};
