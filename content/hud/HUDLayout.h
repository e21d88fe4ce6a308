#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace platform {
class RectTransform;
}

// Where a fixed-size HUD piece sits: an anchor point of the canvas, the piece's pivot and its offset.
struct HUDPlacement {
    platform::Vector2 Anchor;
    platform::Vector2 Pivot;
    platform::Vector2 Position;
};

// The task button: at the bottom left, in portrait raised above the row of build buttons. What rests at the
// bottom of a portrait screen stands above it.
inline constexpr platform::Vector2 kTaskButtonSize{320.0f, 84.0f};
inline constexpr float kPortraitTaskButtonBottom = 164.0f;

// Moves HUD pieces between their landscape and portrait places whenever the screen turns.
class HUDLayout : public platform::Component {
public:
    struct Entry {
        platform::Ref<platform::RectTransform> Rect;
        HUDPlacement Landscape;
        HUDPlacement Portrait;
    };

    void Add(platform::RectTransform* rect, HUDPlacement landscape, HUDPlacement portrait);
    void Apply(bool landscape);

protected:
    void Update() override;

private:
    std::vector<Entry> m_entries;
    int m_applied = -1;
};
