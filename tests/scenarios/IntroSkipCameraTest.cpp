#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameState.h"
#include "render/CameraController.h"
#include "support/AdvisorTaps.h"
#include "support/Scenario.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

struct View {
    platform::Vector3 LookPosition;
    float LookDistance = 0.0f;
    float Yaw = 0.0f;
    float Pitch = 0.0f;
};

// A new city's intro, skipped after the given number of frames or left to end by itself: where the camera
// stands as the city takes over, provided the tutorial's first citizen then takes the camera along.
std::optional<View> ViewAfterIntro(std::optional<int> skipAfterFrames) {
    Scenario scenario;
    if (!scenario.Boot())
        return std::nullopt;
    scenario.RunFrameCalling([] { Scenario::TheGame().StartGame(GameSlot::User2, true, false); });
    if (!scenario.RunUntil([] { return Game::State.IsGameIntro() && GameIntro::Instance != nullptr; }))
        return std::nullopt;
    if (skipAfterFrames) {
        scenario.RunFrames(*skipAfterFrames);
        GameIntro::Instance->UICallback_OnSkip();
    }
    // Left to itself, the intro waits on its tips until the player taps through them.
    if (!scenario.RunUntil(
            [] {
                scenario::TapAdvisorTip();
                return !Game::State.IsGameIntro() && !Scenario::TheGame().IsLoading();
            },
            60 * 300))
        return std::nullopt;
    const CameraController& camera = *CameraController::Instance;
    const View handedOver{camera.GroundLookPos(), camera.LookDist(), camera.Yaw(), camera.Pitch()};
    // From there the tutorial's first citizen drives in and the camera follows the car.
    const bool follows = scenario.RunUntil(
        [&] {
            const Vehicle* car = SpawnerCitizenVehicles::Instance->FrontOfQueue();
            return car != nullptr && camera.IsTrackingTarget(car->GetTransform());
        },
        600);
    if (!follows)
        return std::nullopt;
    return handedOver;
}

TEST(IntroSkipCameraTest, SkipLeavesTheCameraWhereTheIntrosOwnEndDoes) {
    const std::optional<View> natural = ViewAfterIntro(std::nullopt);
    ASSERT_TRUE(natural.has_value()) << "the intro ends by itself";
    // The flight's end: over the gate, just above the starting road, at the city's default angle.
    EXPECT_NEAR(natural->LookPosition.x, 0.0f, 1e-3f);
    EXPECT_NEAR(natural->LookPosition.z, 18.0f, 1e-3f);
    EXPECT_NEAR(natural->LookDistance, 20.0f, 1e-3f);
    EXPECT_NEAR(natural->Yaw, 135.0f, 1e-3f);
    EXPECT_NEAR(natural->Pitch, 40.0f, 1e-3f);
    for (const int frames : {1, 60 * 6, 60 * 30}) {
        SCOPED_TRACE(frames);
        const std::optional<View> skipped = ViewAfterIntro(frames);
        ASSERT_TRUE(skipped.has_value());
        EXPECT_NEAR(skipped->LookPosition.x, natural->LookPosition.x, 1e-3f);
        EXPECT_NEAR(skipped->LookPosition.z, natural->LookPosition.z, 1e-3f);
        EXPECT_NEAR(skipped->LookDistance, natural->LookDistance, 1e-3f);
        EXPECT_NEAR(skipped->Yaw, natural->Yaw, 1e-3f);
        EXPECT_NEAR(skipped->Pitch, natural->Pitch, 1e-3f);
    }
}

} // namespace
