#pragma once

#include "buildings/DialogOpenerPort.h"
#include "dialogs/DialogCarAsk.h"
#include "hud/UIController.h"
#include "platform/ui/Selectable.h"
#include "progression/Currency.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <gtest/gtest.h>

namespace citizentest {

// In a city past its tutorial: one citizen spawned at the gate and welcomed in through the entry dialog's
// accept button, the dialogs that greet a newcomer closed, then the camera's opening zoom let finish. The
// citizen's car, or null (with a failure).
inline Vehicle* WelcomeCitizen(menutest::MenuScenario& scenario) {
    SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
    spawner.ClearAll();
    EXPECT_EQ(spawner.Spawn(EntityType::Citizen1_1, true), 0);
    scenario.RunFrames(5);
    Vehicle* car = spawner.FrontOfQueue();
    if (car == nullptr) {
        ADD_FAILURE() << "no car at the gate";
        return nullptr;
    }
    Currency::Instance->SetCoins(1000, true);
    scenario.RunFrameCalling([car] { DialogOpenerPort::Get().OpenVehicleDialog(DialogId::CarAsk, *car); });
    scenario.RunFrameCalling([] { DialogCarAsk::Instance->m_acceptButton->Press(); });
    EXPECT_TRUE(scenario.RunUntil([car] { return car->m_driveType == Vehicle::DriveType::Commute; }, 120));
    scenario.RunFrameCalling([] {
        while (UIController::Instance->StackCount() > 0) {
            UIController::Instance->CloseTopDialog(true);
        }
    });
    EXPECT_TRUE(scenario.RunUntil(
        [] { return CameraController::Instance->CameraMode() != CameraController::Mode::StartZoom; }));
    return car;
}

} // namespace citizentest
