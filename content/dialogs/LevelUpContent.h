#pragma once

namespace platform {
class Transform;
}

class DialogLevelUp;

// The level-up dialog: old title and level badge, the citizen count over the population bar, the next
// milestone, the new cards' line and the row where the cards are dealt; and the dealt card's template.
struct LevelUpContent {
    static constexpr const char* kCardTemplate = "LevelUpRevealCard";
    static constexpr float kBarWidth = 440.0f;

    static DialogLevelUp* Create(platform::Transform* canvas);
};
