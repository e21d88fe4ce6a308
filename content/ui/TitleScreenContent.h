#pragma once

namespace platform {
class Transform;
}
struct MenuSprites;
class UITitleScreen;

// The title screen: its full-screen touch area, the title panel, the blinking connect panel, the slot menu
// with three city cards (side by side in landscape, stacked in portrait), the test-build greybox toggle and
// the version text.
struct TitleScreenContent {
    static UITitleScreen* Create(platform::Transform* canvas, const MenuSprites& sprites, int layer);
};
