#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"

// A small inset camera view that follows an event in the city. A scene singleton.
class HUDPictureInPicture : public platform::SceneSingleton<HUDPictureInPicture, UIMenu> {
public:
    // Hides the overlay at once and deactivates the inset camera.
    void Reset();
};
