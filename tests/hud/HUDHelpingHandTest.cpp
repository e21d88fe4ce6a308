/*
 * Checks two guides: the helping hand that points at a target chosen by its Mode, and the finger
 * that shows a dragging motion. A test sets a mode, waits for the hand to appear after its delay,
 * and then compares the drawn picture, target number and position. Depending on the mode, the
 * target is a HUD element or something in the world, and the hand disappears when that target no
 * longer applies. The finger runs on a cycle of its own, tested by counting frames.
 */
#include "hud/HUDHelpingHand.h"

#include "buildings/Building.h"
#include "buildings/BuildingLevel.h"
#include "core/GameContext.h"
#include "core/Utils.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "hud/UIFingerDrag.h"
#include "hud/UIInfo.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "progression/Currency.h"
#include "support/LandOnVacantTile.h"
#include "support/MenuScenario.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using Type = HUDHelpingHand::Type;

HUDHelpingHand& Hand() {
    return *HUDHelpingHand::Instance;
}

class HUDHelpingHandTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ASSERT_NE(HUDHelpingHand::Instance, nullptr);
        ASSERT_NE(UIFingerDrag::Instance, nullptr);
    }

    // Frames until the hand shows its picture; -1 when it never does within a second.
    int FramesUntilShown() {
        // Steps one frame at a time so that the exact delay can be returned. A hand that is
        // already drawn gives 1, so a new mode has to clear the old picture first.
        for (int frame = 1; frame <= 60; ++frame) {
            m_scenario.RunFrames(1);
            if (Hand().DrawnType() != Type::None) {
                return frame;
            }
        }
        return -1;
    }

    menutest::MenuScenario m_scenario;
};

TEST_F(HUDHelpingHandTest, ANewTargetShowsAfterHalfASecondAndTheHandBobsAboveIt) {
    Hand().Mode = 7;
    const int frames = FramesUntilShown();
    // Half a second is 30 frames, with one frame allowed on either side.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(Hand().DrawnType(), Type::PointDown) << "no power plant yet: the shop button";
    EXPECT_EQ(Hand().TargetIdentity(), 700);
    // The point (0.5, 1.0) is the middle of the button's top edge, where the hand rests at its
    // lowest.
    const platform::Vector2 top =
        Utils::GetPointInUICanvas(*Hand().m_hudButtonShop.Get(), platform::Vector2(0.5f, 1.0f));
    float highest = 0.0f;
    // Over 40 frames the hand may move only upwards from that point, by at most 30, and its x must
    // not change.
    for (int frame = 0; frame < 40; ++frame) {
        m_scenario.RunFrames(1);
        const platform::Vector2 at = Hand().DrawnPosition();
        EXPECT_FLOAT_EQ(at.x, top.x);
        EXPECT_GE(at.y, top.y - 0.01f);
        EXPECT_LE(at.y, top.y + 30.01f);
        highest = std::max(highest, at.y - top.y);
    }
    EXPECT_GT(highest, 25.0f) << "it moves up to its full distance";

    Hand().Mode = 0;
    m_scenario.RunFrames(1);
    EXPECT_EQ(Hand().DrawnType(), Type::None);
}

TEST_F(HUDHelpingHandTest, PlaceYourFirstBuildingDisappearsOnceOneStands) {
    Hand().Mode = 7;
    ASSERT_GT(FramesUntilShown(), 0);
    // Placing a plant fulfils what mode 7 asks for, so the hand goes in the next frame although
    // the mode stays the same.
    ASSERT_NE(scenario::LandOnVacantTile(EntityType::WorkplacePower1), nullptr);
    m_scenario.RunFrames(1);
    EXPECT_EQ(Hand().DrawnType(), Type::None);

    Hand().Mode = 2;
    EXPECT_GT(FramesUntilShown(), 0) << "mode 2 points at that plant in the world";
    EXPECT_EQ(Hand().DrawnType(), Type::PointDown);
    EXPECT_EQ(Hand().TargetIdentity(), 3);
}

TEST_F(HUDHelpingHandTest, TheResourceBarModesPointUpAtTheirBars) {
    struct Case {
        int Mode;
        int Identity;
    };
    // The modes run one after another without a reset, so each must replace the previous bar's
    // target with its own.
    for (const Case c : {Case{100, 12}, Case{102, 14}, Case{104, 16}}) {
        Hand().Mode = c.Mode;
        ASSERT_GT(FramesUntilShown(), 0) << c.Mode;
        EXPECT_EQ(Hand().DrawnType(), Type::PointUp);
        EXPECT_EQ(Hand().TargetIdentity(), c.Identity);
    }
    Hand().Mode = 1;
    // Waiting a full second covers twice the usual delay, so -1 means there is no target and not a
    // late one.
    EXPECT_EQ(FramesUntilShown(), -1) << "no car at the gate to point at";
}

TEST_F(HUDHelpingHandTest, ModeOnePointsDownAtTheFrontCarOnlyWhileItOffersItsCitizen) {
    SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
    m_scenario.RunFrameCalling([&] { ASSERT_GE(spawner.Spawn(EntityType::Citizen0_1, true), 0); });
    const Vehicle* car = spawner.FrontOfQueue();
    ASSERT_NE(car, nullptr);
    const auto* marker = dynamic_cast<const UIInfo*>(car->InfoWidget());
    ASSERT_NE(marker, nullptr);
    // The car must be offering its citizen before mode 1 is set, since without that offer there is
    // nothing to point at.
    ASSERT_TRUE(m_scenario.RunUntil([&] { return marker->IsCollectShown(); }, 60));

    Hand().Mode = 1;
    ASSERT_GT(FramesUntilShown(), 0);
    EXPECT_EQ(Hand().DrawnType(), Type::PointDown);
    EXPECT_EQ(Hand().TargetIdentity(), 1);
    // Repeats the projection the hand needs: 1.5 units above the marker in the world, then to
    // screen pixels, then to canvas units. The hand may be anywhere from there up to m_moveDist
    // higher.
    const platform::Vector3 screen = GameContext::MainCamera()->WorldToScreenPoint(
        marker->GetTransform()->Position() + platform::Vector3::Up() * 1.5f);
    const platform::Vector2 above = Utils::ScreenSpaceToUICanvasSpace(platform::Vector2(screen.x, screen.y));
    EXPECT_NEAR(Hand().DrawnPosition().x, above.x, 0.5f);
    EXPECT_GE(Hand().DrawnPosition().y, above.y - 0.5f);
    EXPECT_LE(Hand().DrawnPosition().y, above.y + Hand().m_moveDist + 0.5f);

    // Removing the car takes away the target while the mode stays at 1, and the hand must follow
    // within a frame.
    m_scenario.RunFrameCalling([&] { spawner.FrontOfQueue()->Despawn(); });
    m_scenario.RunFrames(1);
    EXPECT_EQ(Hand().DrawnType(), Type::None) << "no car at the gate";
}

TEST_F(HUDHelpingHandTest, TheFingerSlidesForASecondThenWaitsAndRestartsWhileNoDialogIsOpen) {
    UIFingerDrag::Show();
    UIFingerDrag& finger = *UIFingerDrag::Instance;
    // The slide starts at -100, and halfway through its second it passes 0.
    m_scenario.RunFrames(30);
    EXPECT_NEAR(finger.XPos(), 0.0f, 4.0f);
    EXPECT_TRUE(finger.IconShowing());
    m_scenario.RunFrames(32);
    EXPECT_FALSE(finger.IconShowing()) << "past its slide, it waits hidden";
    // With the 62 frames before, this makes 242, just past the four-second cycle of 240. The
    // finger has barely left -100 again.
    m_scenario.RunFrames(3 * 60);
    EXPECT_LT(finger.XPos(), -90.0f) << "a new slide starts after four seconds";

    // Lets the new slide get well under way, so that finding the finger at -100 below shows the
    // dialog reset it.
    m_scenario.RunFrames(20);
    scenario::Scenario::TheGame().SetIsDialogInUse(true);
    m_scenario.RunFrames(1);
    EXPECT_FALSE(finger.IconShowing());
    EXPECT_FLOAT_EQ(finger.XPos(), -100.0f);
    // The dialog flag is cleared before Hide, so an open dialog cannot be what keeps the icon
    // hidden.
    scenario::Scenario::TheGame().SetIsDialogInUse(false);

    UIFingerDrag::Hide();
    m_scenario.RunFrames(1);
    EXPECT_FALSE(finger.IconShowing());
}

} // namespace
