#pragma once

#include "hud/UIMenu.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

#include <string_view>

namespace platform {
class Text;
}

// The header or footer strip of the placement HUD: an overlay that shows one line of text, held against
// its screen edge.
class HUDPlacementBar : public UIMenu {
public:
    platform::Ref<platform::Text> m_label;

    void SetText(std::string_view text);

protected:
    // The canvas gets its size only once the frames run; the strip is put back against its edge then.
    void Start() override;
};
