#pragma once

namespace platform {
class Text;
class Transform;
} // namespace platform
class HUDManager;

// The in-city HUD: every piece the HUD modes switch, each a named overlay at its landscape and portrait
// place (1280 x 720 reference), with generated icons and buttons wired to the game's HUD handlers.
struct HUDContent {
    struct Result {
        HUDManager* Manager = nullptr;
        // Where the day clock goes, and the city age's text: both part of the "Happiness" overlay, so they
        // show only with the city's HUD.
        platform::Transform* ClockParent = nullptr;
        platform::Text* CityAge = nullptr;
        // The deliveries button and the express delivery panel, which the helping hand points at.
        platform::Transform* DeliveriesButton = nullptr;
        platform::Transform* ExpressPanel = nullptr;
    };

    // Call after the world managers and before the controller registers the menus.
    static Result Create(platform::Transform* canvas);
};
