#pragma once

#include "hud/UIMenu.h"

// A small inset camera view that follows an event in the city. A scene singleton.
class HUDPictureInPicture : public UIMenu {
public:
    static inline HUDPictureInPicture* Instance = nullptr;

    // Hides the overlay at once and deactivates the inset camera.
    void Reset();

protected:
    void Awake() override;
    void OnDestroy() override;
};
