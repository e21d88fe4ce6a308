#pragma once

#include "core/GameSlot.h"
#include "platform/math/Vector2.h"
#include "support/Scenario.h"

namespace platform {
class Component;
}

namespace menutest {

// The scenario of the menu tests: the boot waits until the splash is gone, and a city is entered through
// the title screen's own button handlers.
class MenuScenario : public scenario::Scenario {
public:
    // The boot scene, the splash and the title-screen session.
    bool Boot();
    // Through the title screen's own handlers until the city of that slot runs (a new one skips the intro).
    bool EnterSlot(GameSlot slot);
    // Into slot 1 holding a city past its tutorial, until its whole HUD is up and the camera's fade is over.
    bool EnterCityAfterTutorial();

    // The screen point at the centre of a UI object's rectangle.
    static platform::Vector2 ScreenCentre(const platform::Component& component);
    // A screen point that no dialog panel covers.
    static platform::Vector2 Corner() { return {20.0f, 360.0f}; }
};

} // namespace menutest
