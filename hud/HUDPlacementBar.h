#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"

#include <string_view>

namespace platform {
class Text;
}

// The header or footer strip of the placement HUD: an overlay that shows one line of text, held against
// its screen edge by its anchors.
class HUDPlacementBar : public UIMenu {
public:
    platform::Ref<platform::Text> m_label;

    void SetText(std::string_view text);
};
