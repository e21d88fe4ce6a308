#pragma once

#include "platform/ui/Sprite.h"

// The generated buttons of the editing HUD: the options bar, the road tool's toggles and footer pictures,
// and the command bar's icons. Made once per engine and kept in its sprite atlas.
struct PlacementSprites {
    platform::SpritePtr Cancel;
    platform::SpritePtr CancelPressed;
    platform::SpritePtr Rotate;
    platform::SpritePtr RotatePressed;
    platform::SpritePtr Confirm;
    platform::SpritePtr ConfirmPressed;
    platform::SpritePtr ConfirmInactive;
    platform::SpritePtr Delete;
    platform::SpritePtr DeletePressed;
    // The road tool: the toggles' backgrounds (off and on) and the pictures of building and demolishing.
    platform::SpritePtr ToggleOff;
    platform::SpritePtr ToggleOn;
    platform::SpritePtr BuildRoad;
    platform::SpritePtr DemolishRoad;
    platform::SpritePtr Feedback;

    static PlacementSprites Get();
};
