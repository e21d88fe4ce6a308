/*
 * Covers the two HUD parts that report reward deliveries: the button with its slot lamps and alert
 * badge, and the express panel with its arrival bar, time and price. The tests fill slots and send
 * trucks off through the spawner, run frames so the HUD can pick the change up, then read the
 * widgets. The button refreshes about once a second and the express panel within a frame or two,
 * so the waits differ. The later tests also hide and show the whole HUD around a trip.
 */
#include "hud/HUDDeliveries.h"
#include "hud/HUDExpressDelivery.h"
#include "hud/HUDManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/MenuScenario.h"
#include "vehicles/DeliverySlot.h"
#include "vehicles/SpawnerRewardDeliveries.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// A city past its tutorial with empty reward slots and its whole HUD on show.
class DeliveryPanelsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ASSERT_NE(HUDDeliveries::Instance, nullptr);
        ASSERT_NE(HUDExpressDelivery::Instance, nullptr);
        // The reward slots must be empty, since the tests expect the first truck to land in slot
        // 0.
        Spawner().ClearAll();
        // Seventy frames are more than a second, so the button has refreshed since the slots were
        // cleared.
        m_scenario.RunFrames(70);
        ASSERT_TRUE(Button().IsInUse());
    }

    static SpawnerRewardDeliveries& Spawner() { return *SpawnerRewardDeliveries::Instance; }
    static HUDDeliveries& Button() { return *HUDDeliveries::Instance; }
    static HUDExpressDelivery& Express() { return *HUDExpressDelivery::Instance; }

    // Past the button's once-a-second update.
    void NextUpdate() { m_scenario.RunFrames(65); }

    static std::vector<bool> Lamps() {
        std::vector<bool> lit;
        // A lamp counts as lit only when its colour equals the active colour exactly; any blend
        // between the two reads as dark.
        for (const platform::Ref<platform::Image>& bay : Button().m_bays) {
            lit.push_back(bay->GetColor() == Button().m_activeColor);
        }
        return lit;
    }

    static bool Badge() { return Button().m_alert->GetGameObject()->ActiveSelf(); }
    static bool ShowsAction() { return Button().m_background->GetSprite() == Button().m_actionSprite; }
    // The bar grows by the width of its rectangle, not by the image's fill amount, so the width is
    // what the tests measure.
    static float BarWidth() { return Express().m_timerFill->Rect().SizeDelta().x; }

    MenuScenario m_scenario;
};

TEST_F(DeliveryPanelsTest, OneLampPerSlotHoldingATruck) {
    ASSERT_EQ(Button().m_bays.size(), 3u);
    EXPECT_EQ(Lamps(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(ShowsAction());
    // The first and third trucks are of the same type: lamps count occupied slots, not different
    // trucks.
    const EntityType trucks[] = {EntityType::DeliveryTruckReward1, EntityType::DeliveryTruckReward2,
                                 EntityType::DeliveryTruckReward1};
    const std::vector<bool> expected[] = {{true, false, false}, {true, true, false}, {true, true, true}};
    for (int i = 0; i < 3; ++i) {
        // Slots are handed out from the lowest free index, so truck i must land in slot i and
        // light lamp i.
        ASSERT_EQ(Spawner().AssignToFreeSlot(trucks[i]), i);
        NextUpdate();
        EXPECT_EQ(Lamps(), expected[i]) << i + 1 << " slots taken";
    }
    EXPECT_TRUE(ShowsAction()) << "a truck waits to be ordered";
    Spawner().TriggerEnRoute(0, false);
    NextUpdate();
    EXPECT_EQ(Lamps(), (std::vector<bool>{true, true, true})) << "a truck on its way still holds its slot";
}

TEST_F(DeliveryPanelsTest, TheBadgeRisesWhenSomethingCanBeDoneAndStaysDownAfterATapUntilItIsNewAgain) {
    EXPECT_FALSE(Badge());
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward1), 0);
    NextUpdate();
    EXPECT_TRUE(Badge());

    // The tap runs inside a frame, and the badge is already down when that frame ends, without
    // waiting for the next refresh.
    m_scenario.RunFrameCalling([] { Button().OnButtonClick(); });
    EXPECT_FALSE(Badge()) << "tapped";
    NextUpdate();
    EXPECT_FALSE(Badge()) << "the same truck still waits: no new alert";

    Spawner().ClearAll();
    // This refresh must see the empty slots. Assigning the new truck before it would look like the
    // same alert still standing, and the badge would stay down.
    NextUpdate();
    EXPECT_FALSE(ShowsAction());
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward2), 0);
    NextUpdate();
    EXPECT_TRUE(Badge()) << "something to do again after an update with nothing";
}

TEST_F(DeliveryPanelsTest, TheArrivalBarFillsWithTheTripAndNeverReadsNaN) {
    struct Case {
        float Left;
        float EnRoute;
        float Fill;
    };
    // The fill is one minus left over total, held between 0 and 1: 150 of 600 gives 0.75, -5 gives
    // 1 and 700 gives 0. With a trip of zero length nothing is divided: time left above zero reads
    // empty, otherwise full.
    const Case cases[] = {
        {600.0f, 600.0f, 0.0f}, {150.0f, 600.0f, 0.75f}, {0.0f, 600.0f, 1.0f}, {-5.0f, 600.0f, 1.0f},
        {700.0f, 600.0f, 0.0f}, {0.0f, 0.0f, 1.0f},      {30.0f, 0.0f, 0.0f},  {-1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const float fill = HUDExpressDelivery::ArrivalFill(c.Left, c.EnRoute);
        // Checked on its own so that a division of zero by zero is reported as such and not just
        // as a wrong number.
        EXPECT_FALSE(std::isnan(fill)) << c.Left << " of " << c.EnRoute;
        EXPECT_FLOAT_EQ(fill, c.Fill) << c.Left << " of " << c.EnRoute;
    }
}

TEST_F(DeliveryPanelsTest, AnOrderedTruckShowsTheExpressPanelWithItsBarTimeAndPrice) {
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward1), 0);
    m_scenario.RunFrames(2);
    EXPECT_FALSE(Express().IsInUse()) << "waiting to be ordered is not on its way";
    m_scenario.RunFrameCalling([] { Spawner().TriggerEnRoute(0, false); });
    m_scenario.RunFrames(2);
    ASSERT_TRUE(Express().IsInUse());
    EXPECT_EQ(Express().Slot(), 0);
    // The full width of the bar, against which the widths below are worked out.
    EXPECT_FLOAT_EQ(Express().StartingFillWidth(), 204.0f);
    EXPECT_NEAR(BarWidth(), 0.0f, 1.0f) << "just ordered";

    DeliverySpawnData& timing = Spawner().GetSlot(0)->m_spawnData;
    const float enRoute = timing.SecsEnRoute();
    ASSERT_GT(enRoute, 0.0f);
    // Half the trip left gives a fill of 0.5, and 0.5 of 204 is 102. The tolerance takes in the
    // one frame that passes.
    timing.SetSecsUntilArrival(enRoute * 0.5f, false);
    m_scenario.RunFrames(1);
    EXPECT_NEAR(BarWidth(), 102.0f, 0.5f) << "half way";

    // Just above ten minutes. After one frame about 600.48 seconds remain, which the text rounds
    // up to 601, "10 min 1 sec", and the price is still two.
    timing.SetSecsUntilArrival(600.5f, false);
    m_scenario.RunFrames(1);
    EXPECT_EQ(Express().m_costText->GetText(), "2");
    EXPECT_EQ(Express().m_timerText->GetText(), "10 min 1 sec");
    timing.SetSecsUntilArrival(599.5f, false);
    m_scenario.RunFrames(1);
    EXPECT_EQ(Express().m_costText->GetText(), "1") << "one gem less past ten minutes";

    const float scrolled = Express().m_tile->UvRect().x;
    m_scenario.RunFrames(30);
    EXPECT_NE(Express().m_tile->UvRect().x, scrolled) << "the stripe moves";
    // The offset keeps moving but has to stay between 0 and 1, so it wraps round instead of
    // growing without end.
    EXPECT_GE(Express().m_tile->UvRect().x, 0.0f);
    EXPECT_LE(Express().m_tile->UvRect().x, 1.0f);
}

TEST_F(DeliveryPanelsTest, APanelHiddenByTheHudComesBackOnlyWhileItsTruckIsStillOnItsWay) {
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward1), 0);
    m_scenario.RunFrameCalling([] { Spawner().TriggerEnRoute(0, false); });
    m_scenario.RunFrames(2);
    ASSERT_TRUE(Express().IsInUse());

    m_scenario.RunFrameCalling([] { HUDManager::Instance->HideAll(true); });
    m_scenario.RunFrames(2);
    EXPECT_FALSE(Express().IsInUse());
    // The panel keeps its slot while hidden, which is how it knows what to resume when the HUD
    // returns.
    EXPECT_EQ(Express().Slot(), 0) << "hidden, not forgotten";
    m_scenario.RunFrameCalling([] { HUDManager::Instance->SetHUDMode(HUDManager::ModeShowAll, false); });
    m_scenario.RunFrames(1);
    EXPECT_TRUE(Express().IsInUse()) << "resumed while the truck drives";

    m_scenario.RunFrameCalling([] { HUDManager::Instance->HideAll(true); });
    // The truck arrives while the HUD is hidden, so the panel has to notice on its return that its
    // trip is over.
    m_scenario.RunFrameCalling([] { Spawner().InstantArrival(0); });
    // A negative slot means that no truck is on its way.
    ASSERT_LT(Spawner().GetEnRouteSlot(), 0);
    bool flashed = false;
    m_scenario.RunFrameCalling([] { HUDManager::Instance->SetHUDMode(HUDManager::ModeShowAll, false); });
    for (int frame = 0; frame < 5; ++frame) {
        // Looks before every frame, since a panel that opened for one frame and closed again would
        // pass a single check at the end.
        flashed = flashed || Express().IsInUse();
        m_scenario.RunFrames(1);
    }
    EXPECT_FALSE(flashed) << "the truck is no longer on its way";
    EXPECT_EQ(Express().Slot(), -1);

    // Getting slot 0 again shows that the arrival has freed it.
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward2), 0);
    m_scenario.RunFrameCalling([] { Spawner().TriggerEnRoute(0, false); });
    m_scenario.RunFrames(2);
    EXPECT_TRUE(Express().IsInUse()) << "the next truck shows at once";
}

} // namespace
