#pragma once

#include "platform/ui/Sprite.h"

// The generated sprites of the in-world markers and the reward fly-in: the two collect-bubble backgrounds,
// the resource icons, the reward truck, the icon frame and the
// building status icons. Made once per engine and kept in its atlas.
struct MarkerSprites {
    platform::SpritePtr SpeechBubble;
    platform::SpritePtr ThoughtBubble;
    platform::SpritePtr Power;
    platform::SpritePtr Food;
    platform::SpritePtr Roads;
    platform::SpritePtr Attraction;
    platform::SpritePtr Truck;
    platform::SpritePtr IconFrame;
    // A building's status bubbles.
    platform::SpritePtr NoRoad;
    platform::SpritePtr BrokenRoad;
    platform::SpritePtr NoPower;
    platform::SpritePtr Vacant;

    // The bubbles are drawn in the middle of a clear square, the marker's tap area: their share of its side.
    static constexpr int kBubblePixels = 96;
    static constexpr int kBubbleMargin = 60;
    static constexpr float kBubbleFill =
        static_cast<float>(kBubblePixels) / static_cast<float>(kBubblePixels + 2 * kBubbleMargin);

    static MarkerSprites Get();
    // Only the two bubble backgrounds (the rest left null): what every building's marker takes, without
    // looking up the other ten.
    static MarkerSprites GetBubbles();
};
