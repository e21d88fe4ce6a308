/*
 * Projects the map's gate to the screen, in a landscape and a portrait window, and checks that the
 * point lies inside the window and outside the rectangles of the listed HUD pieces. A run boots,
 * takes its window size from the test parameter, enters a slot and waits for the fade and the
 * camera to finish. It then measures, runs a scripted camera action, waits for that move to end
 * and measures again. Both sides of the comparison are read from the live scene, so frames have to
 * run before each check.
 */
#include "core/GameContext.h"
#include "game/Game.h"
#include "hud/HUDResourceBars.h"
#include "map/Map.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiConversions.h"
#include "progression/GoalScriptSteps.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

using platform::Rect;
using platform::Vector2;

// A new city at either orientation: as the city opens after its intro, and after the tutorial's first
// camera shot, the gate where citizens queue stands inside the window and clear of the HUD's pieces.
class PortraitGateViewTest : public testing::TestWithParam<std::pair<int, int>> {
protected:
    // The resolution is static state that outlives the fixture, so a portrait size would carry
    // over into the next test of the same process.
    void TearDown() override { platform::Screen::SetResolution(1280, 720); }

    int Width() const { return GetParam().first; }
    int Height() const { return GetParam().second; }

    void ExpectGateInFreeArea(const char* when) const {
        SCOPED_TRACE(when);
        const platform::Vector3 p =
            GameContext::MainCamera()->WorldToScreenPoint(Map::Instance->GatePosition());
        const Vector2 gate{p.x, p.y};
        // A point behind the camera can still project to an x and y within the window, so the
        // depth is checked too.
        EXPECT_GT(p.z, 0.0f);
        EXPECT_TRUE(gate.x >= 0.0f && gate.y >= 0.0f && gate.x <= static_cast<float>(Width()) &&
                    gate.y <= static_cast<float>(Height()))
            << "the gate at " << gate.x << ", " << gate.y << " is off the window";
        // The pieces are looked up among the direct children of the resource bars' parent.
        // Inactive children cover nothing and are passed over.
        const platform::Transform* canvas = HUDResourceBars::Instance->GetTransform()->Parent();
        for (const char* name : {"Coins", "Gems", "HUDButtons", "VehicleCount", "Happiness", "LevelPower",
                                 "LevelFood", "LevelCarParts", "HUDNextCitizen"}) {
            for (std::size_t i = 0; i < canvas->ChildCount(); ++i) {
                const platform::Transform* child = canvas->GetChild(i);
                if (child->GetGameObject()->GetName() != name || !child->GetGameObject()->ActiveInHierarchy())
                    continue;
                const Rect rect =
                    platform::UiConversions::ScreenRect(*child->GetComponent<platform::RectTransform>());
                EXPECT_FALSE(rect.Contains(gate))
                    << "the gate at " << gate.x << ", " << gate.y << " lies under " << name;
            }
        }
    }

    menutest::MenuScenario m_scenario;
};

TEST_P(PortraitGateViewTest, TheGateStaysInTheFreeAreaAtTheStartAndAfterTheFirstShot) {
    ASSERT_TRUE(m_scenario.Boot());
    // Set before the slot is entered, so that the city opens at the tested size.
    platform::Screen::SetResolution(Width(), Height());
    ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User2));
    ASSERT_TRUE(m_scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }));
    m_scenario.RunFrames(2);
    // The first citizen drives in with the camera following; the city is the player's once it lets go.
    ASSERT_TRUE(m_scenario.RunUntil(
        [] { return CameraController::Instance->GetMode() == CameraController::Mode::PlayerDefault; },
        60 * 60));
    ExpectGateInFreeArea("as the city opens");

    m_scenario.RunFrameCalling([] { GoalScriptSteps::RunAction({GoalActionType::CameraMove1}); });
    // This wait ends as soon as the mode is not ForcedMoveTo, so it relies on the action having
    // set that mode within the frame above.
    ASSERT_TRUE(m_scenario.RunUntil(
        [] { return CameraController::Instance->GetMode() != CameraController::Mode::ForcedMoveTo; },
        60 * 10));
    m_scenario.RunFrames(2);
    ExpectGateInFreeArea("after the first camera shot");
}

INSTANTIATE_TEST_SUITE_P(Orientations, PortraitGateViewTest,
                         testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280)),
                         [](const auto& info) {
                             // 1280 by 720 is named Landscape and 720 by 1280 Portrait; names must
                             // differ within the suite.
                             return info.param.first > info.param.second ? "Landscape" : "Portrait";
                         });

} // namespace
