#pragma once

#include "platform/ui/Sprite.h"

// The advisor's generated pictures: the city planner's portrait in its three moods, the speech bubbles in the
// moods' colours, and the helping hand's pointers.
struct AssistantSprites {
    platform::SpritePtr PortraitTip;
    platform::SpritePtr PortraitWarning;
    platform::SpritePtr PortraitDanger;
    platform::SpritePtr BubbleTip;
    platform::SpritePtr BubbleWarning;
    platform::SpritePtr BubbleDanger;
    platform::SpritePtr HandUp;
    platform::SpritePtr HandDown;
    platform::SpritePtr HandLeft;
    platform::SpritePtr HandRight;
    platform::SpritePtr Touch;

    static constexpr float kBubbleBorder = 22.0f;

    static AssistantSprites Get();
};
