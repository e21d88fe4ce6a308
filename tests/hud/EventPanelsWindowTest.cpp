/*
 * Looks at the delivery and saucer panels as pixels in a real window, in landscape and in
 * portrait. It first fills two reward slots, sends one truck part of the way and checks the lamps
 * and the arrival bar in a screenshot. It then lands a power plant, lets the saucer attack it and
 * checks the health bar and the inset view's frame in a second one. The game is steered through
 * its own managers, and each shot is judged by counting pixels close to an expected colour.
 */
#include "hud/HUDDeliveries.h"
#include "hud/HUDDisaster.h"
#include "hud/HUDExpressDelivery.h"
#include "hud/HUDManager.h"
#include "hud/HUDPictureInPicture.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/Image.h"
#include "progression/Currency.h"
#include "render/CameraController.h"
#include "support/LandOnVacantTile.h"
#include "support/MenuScenario.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"
#include "support/window/XvfbSuite.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/Ufo.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;
using platform::testing::ScreenRect;

// The colours the screenshots are searched for; if the HUD's art changes colour, these have to
// change with it.
constexpr platform::Color kLampOn{0.45f, 0.9f, 0.4f, 1.0f};
constexpr platform::Color kArrivalFill{0.98f, 0.72f, 0.25f, 1.0f};
constexpr platform::Color kHealth{0.9f, 0.28f, 0.25f, 1.0f};
constexpr platform::Color kFrameInk{0.98f, 0.9f, 0.6f, 1.0f};

class EventPanelsWindowTest : public platform::testing::XvfbSuite<platform::testing::WindowCase> {
protected:
    PngImage Shoot(platform::sdl::DesktopBackend& desktop, menutest::MenuScenario& scenario,
                   const std::string& name) {
        // EXPECT is used because gtest's ASSERT macros cannot return from a function that yields a
        // value; the caller stops on an empty image instead.
        EXPECT_TRUE(DrawFrames(desktop, scenario.Engine(), 2));
        const std::string path = ShotPath(name + "-" + GetParam().Title + ".png");
        EXPECT_TRUE(desktop.WriteScreenshot(path));
        return PngImage::Load(path);
    }
};

TEST_P(EventPanelsWindowTest, DeliveryLampsTheExpressBarAndASaucerWithItsHealthAndInsetView) {
    SKIP_WITHOUT_DISPLAY();
    menutest::MenuScenario scenario;
    auto desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());

    SpawnerRewardDeliveries& spawner = *SpawnerRewardDeliveries::Instance;
    // Clears the slots so that the two trucks take 0 and 1 and the third bay stays dark.
    spawner.ClearAll();
    ASSERT_EQ(spawner.AssignToFreeSlot(EntityType::DeliveryTruckReward1), 0);
    ASSERT_EQ(spawner.AssignToFreeSlot(EntityType::DeliveryTruckReward2), 1);
    scenario.RunFrameCalling([&spawner] { spawner.TriggerEnRoute(0, false); });
    DeliverySpawnData& timing = spawner.GetSlot(0)->m_spawnData;
    // With 0.4 of the trip left, 0.6 of it is done, and that is the share of the bar to be filled.
    timing.SetSecsUntilArrival(timing.SecsEnRoute() * 0.4f, false);
    // More than a second of frames, so that the button has refreshed its lamps, which it does
    // about once a second.
    scenario.RunFrames(80);
    ASSERT_TRUE(HUDExpressDelivery::Instance->IsInUse());

    const PngImage deliveries = Shoot(*desktop, scenario, "deliveries");
    ASSERT_FALSE(deliveries.Empty());
    const HUDDeliveries& button = *HUDDeliveries::Instance;
    for (int bay = 0; bay < 3; ++bay) {
        // Counts only inside the lamp's own rectangle, so a neighbour's light cannot make a dark
        // bay look lit.
        const int lit =
            CountNear(deliveries, ScreenRect(*button.m_bays[static_cast<size_t>(bay)]), kLampOn, 0.12f);
        if (bay < 2) {
            EXPECT_GT(lit, 100) << "lamp " << bay + 1 << " is lit";
        } else {
            EXPECT_EQ(lit, 0) << "lamp 3 is dark";
        }
    }
    const platform::Rect bar = ScreenRect(*HUDExpressDelivery::Instance->m_timerFill);
    // 204 x 0.6 is 122.4 pixels; the two pixels of play cover the time that passes in the frames
    // between.
    EXPECT_NEAR(bar.width, 204.0f * 0.6f, 2.0f);
    EXPECT_GT(CountNear(deliveries, bar, kArrivalFill, 0.2f), 400) << "the arrival bar is drawn";

    // A power plant for the saucer to go for.
    scenario::LandOnVacantTile(EntityType::WorkplacePower1);
    // Lets the new plant settle into the city before the saucer is sent after a source of power.
    scenario.RunFrames(2);
    Ufo& saucer = *DisasterManager::Instance->m_ufoDisaster.Get();
    scenario.RunFrameCalling([&saucer] { saucer.Attack(ResourceType::Power); });
    // The panel is opened by the attack itself and not by the test, so its start is waited for.
    ASSERT_TRUE(scenario.RunUntil([] { return HUDDisaster::Instance->IsInUse(); }, 60));
    // Six seconds into the attack, so that the shot shows it well under way.
    scenario.RunFrames(360);
    ASSERT_TRUE(HUDDisaster::Instance->IsInUse()) << "the attack goes on";
    // Sets the bar by hand to half, whatever damage the attack has done so far, just before the
    // shot.
    scenario.RunFrameCalling([] { HUDDisaster::Instance->UpdateHealth(0.5f); });
    ASSERT_TRUE(HUDPictureInPicture::Instance->IsInUse());

    const PngImage attack = Shoot(*desktop, scenario, "saucer");
    ASSERT_FALSE(attack.Empty());
    const platform::Rect health = ScreenRect(*HUDDisaster::Instance->m_health);
    platform::Rect left = health;
    // The two strips leave out the middle tenth, where the bar's edge lies: at a width of 200 they
    // cover 0 to 90 and 110 to 200.
    left.width *= 0.45f;
    platform::Rect right = health;
    right.x += health.width * 0.55f;
    right.width *= 0.45f;
    EXPECT_GT(CountNear(attack, left, kHealth, 0.15f), 200) << "half the health is left";
    // A few stray pixels are allowed, but a filled right half would give hundreds.
    EXPECT_LT(CountNear(attack, right, kHealth, 0.15f), 20);
    const platform::Rect frame = ScreenRect(*HUDPictureInPicture::Instance->m_PIPImage);
    EXPECT_TRUE(Inside(attack, frame));
    // Counts only the border colour, so what the second camera happens to show inside the frame
    // does not matter.
    EXPECT_GT(CountNear(attack, frame, kFrameInk, 0.1f), 1500) << "the inset view's frame";
}

INSTANTIATE_TEST_SUITE_P(Windows, EventPanelsWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
