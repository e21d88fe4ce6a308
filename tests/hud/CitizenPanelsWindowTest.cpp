/*
 * Checks on real screenshots that the countdown to the next citizen and the panel of a leaving
 * citizen are both drawn, and that the first one moves. The test enters a city in a window, sets
 * the arrival and the unhappy car by hand, and takes two shots three seconds apart. Text and bar
 * areas are looked up on screen, then searched for the HUD's text colour or compared pixel by
 * pixel. It runs once in landscape and once in portrait.
 */
#include "CityWindowSuite.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDCitizenLeaving.h"
#include "hud/HUDManager.h"
#include "hud/HUDNextCitizen.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"
#include "support/window/XvfbSuite.h"
#include "vehicles/CitySession.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;
using platform::testing::ScreenRect;
using platform::testing::WindowInk::HudCream;

class CitizenPanelsWindowTest : public CityWindowSuite {
protected:
    // The screenshot of the next frames drawn.
    PngImage Shot(platform::sdl::DesktopBackend& desktop, menutest::MenuScenario& scenario,
                  const std::string& name) {
        // A failed draw and a failed write both give an empty image, so the caller's single check
        // for emptiness catches either.
        if (!DrawFrames(desktop, scenario.Engine(), 2)) {
            return {};
        }
        // The window title is part of the name, so the landscape and portrait runs do not
        // overwrite each other's shots.
        const std::string path =
            ShotPath(std::string("citizen-panels-") + name + "-" + GetParam().Title + ".png");
        return desktop.WriteScreenshot(path) ? PngImage::Load(path) : PngImage{};
    }

    // How many pixels of the area differ between two shots.
    static int Changed(const PngImage& before, const PngImage& after, const platform::Rect& area) {
        int changed = 0;
        // Edges are cut to whole pixels and the far edge is left out: x 10.6 with width 5 covers
        // columns 10 to 14.
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
                const platform::Color a = before.At(x, y);
                const platform::Color b = after.At(x, y);
                // Adds up the three colour differences, ignoring alpha: 0.04 in each channel makes
                // 0.12 and counts, 0.03 makes 0.09 and does not.
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f ? 1 : 0;
            }
        }
        return changed;
    }
};

TEST_P(CitizenPanelsWindowTest, TheNextCitizenCountdownShowsAndMovesBesideALeavingCitizen) {
    SKIP_WITHOUT_DISPLAY();
    menutest::MenuScenario scenario;
    auto desktop = EnterCity(scenario);
    ASSERT_NE(desktop, nullptr);
    HUDAssistant::Instance->m_lowFoodTip.clear();
    scenario.RunFrameCalling([] {
        SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
        spawner.m_spawnMode = SpawnerCitizenVehicles::SpawnMode::Normal;
        // The extra half second keeps the text away from a change of second. About 0.7 seconds
        // pass before the first check, leaving 124.8, which is rounded up to 125 and reads "2 min
        // 5 sec".
        spawner.SetTimeOfNextArrival(CitySession::LifeTimeNow() + 125.5);
        // Twice the waiting time, so the bar should stand close to the middle.
        spawner.SetEnRouteTimeSpan(250.0f);
        Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
        // Puts the car forty seconds short of its first leave time, so the leaving panel has
        // something to count down.
        car->m_unHappyTimer = car->m_targetLeaveTimes[0] - 40.0f;
        car->LeaveCallback();
    });
    scenario.RunFrames(40);
    const HUDNextCitizen& panel = *HUDNextCitizen::Instance;
    const PngImage first = Shot(*desktop, scenario, "first");
    ASSERT_FALSE(first.Empty());
    EXPECT_EQ(panel.m_timerText->GetText(), "2 min 5 sec");
    const platform::Rect timer = ScreenRect(*panel.m_timerText);
    ASSERT_TRUE(Inside(first, timer));
    EXPECT_GT(CountNear(first, timer, HudCream, 0.1f), 40) << "the countdown is drawn";
    const platform::Rect bar = ScreenRect(*panel.m_fill);
    EXPECT_NEAR(panel.m_fill->FillAmount(), 0.5f, 0.01f);

    const HUDCitizenLeaving& leaving = *HUDCitizenLeaving::Instance;
    ASSERT_TRUE(leaving.IsInUse());
    const platform::Rect info = ScreenRect(*leaving.m_infoText);
    EXPECT_TRUE(Inside(first, info));
    EXPECT_GT(CountNear(first, info, HudCream, 0.1f), 30) << "the leaving countdown is drawn";

    // Three seconds at sixty frames a second. With the frames of the second shot about 121.8
    // seconds are left, rounded up to 122, so "2 min 2 sec".
    scenario.RunFrames(60 * 3);
    const PngImage later = Shot(*desktop, scenario, "later");
    ASSERT_FALSE(later.Empty());
    EXPECT_EQ(panel.m_timerText->GetText(), "2 min 2 sec");
    // Both shots are compared over the area measured at the first one.
    EXPECT_GT(Changed(first, later, timer), 20) << "the countdown moves on screen";
    // Three seconds of 250 move the bar by little more than one percent of its width, so a single
    // changed pixel is enough.
    EXPECT_GT(Changed(first, later, bar), 0) << "so does the bar";
}

INSTANTIATE_TEST_SUITE_P(Windows, CitizenPanelsWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
