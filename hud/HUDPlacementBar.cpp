/*
 * Writes the given text to the bound label, if there is one.
 */
#include "hud/HUDPlacementBar.h"

#include "platform/ui/Text.h"

#include <string>

void HUDPlacementBar::SetText(std::string_view text) {
    if (platform::Text* label = m_label.Get()) {
        label->SetText(std::string(text));
    }
}
