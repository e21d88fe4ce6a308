#pragma once

#include "hud/HUDManager.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "support/window/XvfbSuite.h"

#include <memory>

// Windowed HUD tests of a city past its tutorial, at the suite's window sizes.
class CityWindowSuite : public platform::testing::XvfbSuite<platform::testing::WindowCase> {
protected:
    // Opens the window and enters the city until its whole HUD is up and the camera's fade is over; null
    // when the window or the city fails.
    std::unique_ptr<platform::sdl::DesktopBackend> EnterCity(menutest::MenuScenario& scenario) {
        scenario::WriteCityAfterTutorial(scenario.SlotFile(GameSlot::User1));
        auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
        if (desktop == nullptr) {
            return nullptr;
        }
        StopDrawing(*desktop);
        const bool entered = scenario.Boot() && scenario.EnterSlot(GameSlot::User1) && scenario.RunUntil([] {
            return HUDManager::Instance->HudShowingAll();
        }) && scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; });
        return entered ? std::move(desktop) : nullptr;
    }
};
