#pragma once

#include "platform/math/Vector2.h"

namespace platform {
class Transform;
}
class UIController;
class UITitleScreen;

// The menu layer of the main scene: the shared background, the message box, the storage-permission dialog,
// the title screen with its slot menu, the canvas scaler and the controller that registers every menu.
// Laid out on a 1280 x 720 reference that also fits 4:3 and portrait phone windows.
struct MenuContent {
    static constexpr platform::Vector2 kReferenceResolution{1280.0f, 720.0f};
    // Draw order of the menu layers on the UI canvas: the world's markers below everything (negative), HUD
    // pieces inline (0), the HUD's floating texts over any neighbouring piece, then these.
    static constexpr int kHudFloatingTextLayer = 1;
    static constexpr int kTitleScreenLayer = 5;
    static constexpr int kBackgroundLayer = 10;
    static constexpr int kDialogLayer = 20;
    static constexpr int kMessageLayer = 30;
    // The camera's screen fade covers every menu.
    static constexpr int kScreenFadeLayer = 40;

    // Creates the menus of this layer under the canvas; returns the title screen.
    static UITitleScreen* CreateMenus(platform::Transform* canvas);
    // Gives every menu below the canvas its element, category and layer, then creates the controller over the
    // canvas. Call once the last menu of the scene exists: the controller registers them when it is created.
    static UIController* CreateController(platform::Transform* canvas);
};
