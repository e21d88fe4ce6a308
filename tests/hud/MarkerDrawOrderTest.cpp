/*
 * Checks the order in which building markers and HUD canvases are drawn, and when the markers are
 * sorted again. The fixture enters a city, lands two houses and waits until the camera stops,
 * since a moving camera is itself a reason to sort. Draw order is read from the UI system's sorted
 * canvas list, where a larger index is drawn later and so on top. The sorting tests disturb a
 * marker or the camera, call SortMarkers directly, and then compare draw indices, the sort
 * counter, or rotations and sibling places.
 */
#include "buildings/Building.h"
#include "buildings/Resource.h"
#include "hud/HUDResourceBars.h"
#include "hud/UIInGameManager3D.h"
#include "hud/UIInfo.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/MenuScenario.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// A city past its tutorial with two houses landed on free tiles, each with its marker.
class MarkerDrawOrderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        // The loop variable is a reference to the pointer, so the spawned building is stored in
        // m_buildings itself.
        for (Building*& building : m_buildings) {
            building = Building::Spawn(EntityType::House1, 0, 1, false);
            ASSERT_NE(building, nullptr);
            building->MoveToVacant();
            building->SetLanded(Landing::Landed, Motion::Instant);
        }
        m_scenario.RunFrames(30);
        // The city's opening zoom ends before the camera stands still.
        const platform::Transform* eye = platform::Camera::Main()->GetTransform();
        std::optional<platform::Vector3> last;
        // Compares the eye position with that of the previous poll. RunUntil runs one frame
        // between polls and the first poll has nothing to compare with, so at least one frame
        // passes.
        ASSERT_TRUE(m_scenario.RunUntil([&] {
            const bool still = last.has_value() && eye->Position() == *last;
            last = eye->Position();
            return still;
        }));
    }

    // Gives null when the building's panel is missing or of another type. DrawIndex does not find
    // a null canvas and returns -1, which the marker check in the first test reports.
    static platform::Canvas* MarkerCanvas(Building* building) {
        auto* info = dynamic_cast<UIInfo*>(building->InfoPanel());
        return info != nullptr ? info->GetComponent<platform::Canvas>() : nullptr;
    }

    // Where the canvas comes in the frame's draw order; -1 when it is not drawn.
    static int DrawIndex(const platform::Canvas* canvas) {
        const std::vector<platform::Canvas*> order = platform::UiSystem::Current().SortedCanvases();
        const auto it = std::find(order.begin(), order.end(), canvas);
        return it != order.end() ? static_cast<int>(it - order.begin()) : -1;
    }

    MenuScenario m_scenario;
    Building* m_buildings[2] = {nullptr, nullptr};
};

TEST_F(MarkerDrawOrderTest, MarkersDrawUnderTheHudAndABarsStatusLineOverTheBarBelowIt) {
    HUDResourceBars& bars = *HUDResourceBars::Instance;
    // The canvas nearest to the bar may be a nested one, so RootCanvas climbs to the canvas that
    // carries the HUD.
    const platform::Canvas* hud =
        bars.m_bars[1].m_root->GetComponentInParent<platform::Canvas>()->RootCanvas();
    Resource::Instance->UpdateUsageStatus(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    m_scenario.RunFrames(1);
    const int hudIndex = DrawIndex(hud);
    // Has to hold before the comparisons: with -1 here, a status line drawn anywhere would pass
    // the last check.
    ASSERT_GE(hudIndex, 0);
    for (Building* building : m_buildings) {
        const int marker = DrawIndex(MarkerCanvas(building));
        ASSERT_GE(marker, 0) << "the marker is drawn";
        EXPECT_LT(marker, hudIndex) << "a marker is drawn before (under) the HUD";
    }
    const auto* status = bars.m_bars[0].m_status->GetComponent<platform::Canvas>();
    ASSERT_NE(status, nullptr);
    EXPECT_GT(DrawIndex(status), hudIndex) << "the power bar's status line is drawn over the food bar";
}

TEST_F(MarkerDrawOrderTest, TheNearerMarkerDrawsLaterAndSortingWaitsForAMove) {
    UIInGameManager3D& markers = *UIInGameManager3D::Instance;
    const platform::Canvas* first = MarkerCanvas(m_buildings[0]);
    const platform::Canvas* second = MarkerCanvas(m_buildings[1]);
    const platform::Transform* eye = platform::Camera::Main()->GetTransform();
    // Squared distances sort in the same order as true ones, so no square root is needed.
    const auto distance = [eye](const platform::Canvas* canvas) {
        return (canvas->GetTransform()->Position() - eye->Position()).SqrMagnitude();
    };
    // The second marker a third of the way towards the camera from the first.
    markers.MoveInfoPanel(*m_buildings[1]->InfoPanel(),
                          platform::Vector3::Lerp(first->GetTransform()->Position(), eye->Position(), 0.3f));
    markers.SortMarkers();
    // Confirms the set-up first. At 0.3 of the way the second marker keeps 0.7 of the distance: 10
    // units become 7, and the squares are 100 and 49.
    ASSERT_LT(distance(second), distance(first));
    EXPECT_GT(DrawIndex(second), DrawIndex(first)) << "the nearer marker draws over the farther";

    // The baseline for the counts below. After the idle frames, each step changes one thing and
    // expects exactly one more sort.
    const int sorts = markers.SortCount();
    m_scenario.RunFrames(10);
    EXPECT_EQ(markers.SortCount(), sorts) << "nothing moved: no sort";

    platform::Transform* rig = platform::Camera::Main()->GetTransform();
    rig->SetPosition(rig->Position() + platform::Vector3(0.5f, 0.0f, 0.0f));
    markers.SortMarkers();
    EXPECT_EQ(markers.SortCount(), sorts + 1) << "the camera moved";

    markers.MoveInfoPanel(*m_buildings[0]->InfoPanel(),
                          first->GetTransform()->Position() + platform::Vector3(0.0f, 0.0f, 1.0f));
    markers.SortMarkers();
    EXPECT_EQ(markers.SortCount(), sorts + 2) << "a marker moved";

    markers.Spawn(true);
    markers.SortMarkers();
    EXPECT_EQ(markers.SortCount(), sorts + 3) << "a marker came";
    // Nothing has changed since the previous call, so this one has to leave the counter alone.
    markers.SortMarkers();
    EXPECT_EQ(markers.SortCount(), sorts + 3);
}

// A sort turns only the markers that do not face the camera yet, and moves only those out of place; each
// ends facing the camera at its place in the sorted list.
TEST_F(MarkerDrawOrderTest, ASortLeavesEveryMarkerFacingTheCameraInListOrder) {
    UIInGameManager3D& markers = *UIInGameManager3D::Instance;
    platform::Transform* rig = platform::Camera::Main()->GetTransform();
    platform::Transform* turnedAway = m_buildings[0]->InfoPanel()->GetTransform();
    // The ASSERT leaves only this lambda, not the test, so the steps after a failed check still
    // run.
    const auto check = [&](const char* when) {
        const std::vector<UIInGameManager3D::UIElement>& list = markers.InUseList();
        ASSERT_GE(list.size(), 2u);
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_TRUE(list[i].transform->Rotation() == rig->Rotation()) << when << " " << i;
            EXPECT_EQ(list[i].transform->GetSiblingIndex(), static_cast<int>(i)) << when << " " << i;
        }
    };
    // Only the rotation changes and the position stays, so the turn alone has to bring the markers
    // round.
    rig->SetRotation(rig->Rotation() * platform::Quaternion::Euler(0.0f, 15.0f, 0.0f));
    markers.SortMarkers();
    check("after a turn");

    // Puts one marker out of step by hand, in facing and in sibling place. The camera move that
    // follows gives SortMarkers its reason to sort, as it skips the sort when nothing has moved.
    turnedAway->SetRotation(platform::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    turnedAway->SetAsLastSibling();
    rig->SetPosition(rig->Position() + platform::Vector3(0.0f, 0.0f, 0.5f));
    markers.SortMarkers();
    check("after a move");
}

} // namespace
