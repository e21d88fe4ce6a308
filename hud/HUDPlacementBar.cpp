#include "hud/HUDPlacementBar.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

void HUDPlacementBar::SetText(std::string_view text) {
    if (platform::Text* label = m_label.Get()) {
        label->SetText(std::string(text));
    }
}

void HUDPlacementBar::Start() {
    if (auto* rect = GetComponent<platform::RectTransform>()) {
        rect->SetAnchoredPosition(platform::Vector2(0.0f, 0.0f));
    }
}
