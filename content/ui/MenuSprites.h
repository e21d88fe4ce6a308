#pragma once

#include "platform/ui/Sprite.h"

// The generated sprites of the menus: rounded panels, buttons with their pressed looks, slot cards, the
// connect icon. Made once per engine and kept in its sprite atlas.
struct MenuSprites {
    platform::SpritePtr Panel;
    platform::SpritePtr TitleBar;
    platform::SpritePtr Card;
    platform::SpritePtr Button;
    platform::SpritePtr ButtonPressed;
    platform::SpritePtr DeleteButton;
    platform::SpritePtr DeleteButtonPressed;
    platform::SpritePtr CloseButton;
    platform::SpritePtr CloseButtonPressed;
    platform::SpritePtr ConnectIcon;
    platform::SpritePtr Check;

    // The nine-slice border of the rounded sprites, in pixels.
    static constexpr float kSliceBorder = 26.0f;

    static MenuSprites Get();
};
