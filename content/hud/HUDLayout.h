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
