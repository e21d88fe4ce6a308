#pragma once

namespace platform {
class Transform;
}

class UIShop;

// The shop screen: a panel along the bottom of the screen with the six tab buttons, or the open tab's row
// of cards, and the card template ("ShopItem") the rows are filled with.
struct ShopScreenContent {
    static constexpr const char* kCardTemplate = "ShopItem";
    static constexpr float kCardWidth = 150.0f;
    static constexpr float kCardHeight = 210.0f;
    static constexpr float kPanelHeight = 290.0f;

    static UIShop* Create(platform::Transform* canvas);
    static void RegisterCardTemplate();
};
