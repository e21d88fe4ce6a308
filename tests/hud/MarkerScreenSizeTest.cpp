#include "buildings/Building.h"
#include "hud/UIInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// A marker's bubble at the camera's resting zoom must stay big enough to tap, yet small beside the
// building it floats over, or a grown city disappears under its bubbles.
class MarkerScreenSizeTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Screen::SetResolution(1280, 720);
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        m_building = Building::Spawn(EntityType::House1, 0, 1, false);
        ASSERT_NE(m_building, nullptr);
        m_building->MoveToVacant();
        m_building->SetLanded(Landing::Landed, Motion::Instant);
        ASSERT_NE(CameraController::Instance, nullptr);
        m_scenario.RunFrames(400);
        ASSERT_EQ(CameraController::Instance->CameraMode(), CameraController::Mode::PlayerDefault)
            << "the camera came to rest";
    }

    // The on-screen height in pixels of a rectangle of the marker, from its world corners.
    static float ScreenHeight(const platform::RectTransform& rect) {
        const platform::Camera* camera = platform::Camera::Main();
        float low = 1e9f;
        float high = -1e9f;
        for (const platform::Vector3& corner : rect.WorldCorners()) {
            const float y = camera->WorldToScreenPoint(corner).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        return high - low;
    }

    MenuScenario m_scenario;
    Building* m_building = nullptr;
};

TEST_F(MarkerScreenSizeTest, AtTheRestingZoomABubbleIsBigEnoughToTapAndItsBadgeSmallerThanATile) {
    auto* panel = dynamic_cast<UIInfo*>(m_building->InfoPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->CollectDialog);
    ASSERT_TRUE(panel->StatusIcon);
    // The resting scale, whatever the pop-in animation shows this frame.
    panel->groupInteractItems->GetTransform()->SetLocalScale(panel->m_inScale);
    const auto* bubble = panel->CollectDialog->GetGameObject()->GetComponent<platform::RectTransform>();
    ASSERT_NE(bubble, nullptr);
    const float bubblePx = ScreenHeight(*bubble);
    EXPECT_GE(bubblePx, 40.0f) << "a finger can hit it";
    EXPECT_LE(bubblePx, 56.0f) << "no wider a tap area than neighbours need";
    const auto* badge = panel->StatusIcon->GetGameObject()->GetComponent<platform::RectTransform>();
    ASSERT_NE(badge, nullptr);
    EXPECT_LE(ScreenHeight(*badge), 24.0f) << "a status badge on every building still shows the buildings";
}

} // namespace
