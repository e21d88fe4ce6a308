/*
 * Drives the delivery dialogs over a small delivery table of its own, without a window, and
 * compares labels and visible containers with the state of the reward slots. SetUp enters the
 * city, installs the table and empties the slots, so slot numbers in the tests start from 0. Tests
 * then change the slots through the spawner, open a dialog, run some frames and read its fields.
 * Gems are set by hand around the button presses, which shows both what was paid and what was left
 * alone.
 */
#include "core/GameContext.h"
#include "dialogs/DialogDeliveries.h"
#include "dialogs/DialogDeliverySlot.h"
#include "dialogs/DialogDeliveryTruckAsk.h"
#include "hud/UIMessage.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/DeliveryDatabase.h"
#include "progression/DeliveryTable.h"
#include "support/MenuScenario.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/Vehicle.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;
using HUDState = DeliverySlot::HUDState;

// Looks at the object's own active flag, not at its parents, so it tells what the dialog chose for
// this object even inside a hidden panel. An unset reference counts as not shown.
bool Shown(const platform::Ref<platform::GameObject>& object) {
    return object && object->ActiveSelf();
}

template <typename T>
bool Shown(const platform::Ref<T>& component) {
    return component && component->GetGameObject()->ActiveSelf();
}

// A city past its tutorial whose reward slots are empty and whose deliveries are the table below.
class DeliveryDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        DeliveryTable table;
        DeliveryTable::Config reward;
        reward.DeliveryType = "DeliveryTruckReward1";
        // One mix per card, with weights in the order common, rare, epic, legendary. Cards one,
        // two and four have a certain rarity, while the third is an even split between common and
        // rare.
        reward.RarityMixes = {{100, 0, 0, 0}, {0, 100, 0, 0}, {50, 50, 0, 0}, {0, 0, 0, 100}};
        reward.QuantitySequences = {{1, 1, 1, 1}};
        table.Configs = {reward};
        DeliveryTable::Pack tutorial;
        // Three items of one card each, which is where the tutorial count of three commons comes
        // from.
        tutorial.Items = {{"House1", 1}, {"WorkplacePower1", 1}, {"Recreation2", 1}};
        table.TutorialDeliveries = {tutorial, tutorial, tutorial};
        // The table goes in before the slots are cleared, so whatever is assigned later is read
        // against these configs.
        DeliveryDatabase::Instance->Configure(table);
        Spawner().ClearAll();
        m_scenario.RunFrames(2);
    }

    static SpawnerRewardDeliveries& Spawner() { return *SpawnerRewardDeliveries::Instance; }
    static DialogDeliveryTruckAsk& Ask() { return *DialogDeliveryTruckAsk::Instance; }
    static DialogDeliveries& Overview() { return *DialogDeliveries::Instance; }

    // A slot of -1 opens the dialog for a truck type without tying it to a reward slot. The twenty
    // frames give the dialog time to come on screen.
    void ShowAsk(EntityType type, int slot) {
        m_scenario.RunFrameCalling([type, slot] { DialogDeliveryTruckAsk::Show(type, nullptr, slot); });
        m_scenario.RunFrames(20);
    }

    MenuScenario m_scenario;
};

TEST_F(DeliveryDialogsTest, TheSkipPriceIsOneGemPerStartedTenMinutes) {
    // The wait is divided by 600 seconds and rounded up: 600 gives 1, 601 gives 2, 3600 gives 6,
    // and no wait costs nothing.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {1.0f, 1}, {600.0f, 1}, {601.0f, 2}, {3600.0f, 6}};
    for (const auto& [seconds, gems] : cases) {
        EXPECT_EQ(GameContext::SkipWaitPrice(seconds), gems) << seconds;
    }
}

TEST_F(DeliveryDialogsTest, TheTruckDialogCountsOnlyCertainRaritiesAndTheTutorialPackAsCommon) {
    ShowAsk(EntityType::DeliveryTruckReward1, -1);
    ASSERT_TRUE(Ask().IsOnScreen());
    // Four cards in all, yet the rarity counters below add up to three: the split card is in the
    // total but under no rarity, and the epic container stays hidden because no card is sure to be
    // epic.
    EXPECT_EQ(Ask().m_totalCards->GetText(), "<color=#FFD706FF>4</color> cards")
        << "the 50/50 card counts too";
    EXPECT_TRUE(Shown(Ask().m_commonContainer));
    EXPECT_EQ(Ask().m_commonCount->GetText(), "x1");
    EXPECT_EQ(Ask().m_rareCount->GetText(), "x1");
    EXPECT_FALSE(Shown(Ask().m_epicContainer));
    EXPECT_TRUE(Shown(Ask().m_legendaryContainer));

    EXPECT_EQ(DialogDeliveryTruckAsk::CountRarities(EntityType::DeliveryTruckTutorial1),
              (std::array<int, 4>{3, 0, 0, 0}));
    // 0.9 plus 0.4 is 1.3, which wraps to 0.3. Keeping the remainder instead of restarting at 0
    // avoids a jump in the scrolling.
    EXPECT_FLOAT_EQ(DialogDeliveryTruckAsk::ScrollStep(0.9f, 0.4f), 0.3f) << "past 1 wraps by exactly 1";
    EXPECT_FLOAT_EQ(DialogDeliveryTruckAsk::ScrollStep(0.2f, 0.3f), 0.5f);
}

TEST_F(DeliveryDialogsTest, AReadySlotBesideABusyOneOffersGetItNowAndPaysOnlyWhenTheGemsSuffice) {
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward1), 0);
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward2), 1);
    // With slot 0 on the road, slot 1 cannot be sent in the ordinary way, and this makes the
    // dialog offer the paid way.
    Spawner().TriggerEnRoute(0, false);
    m_scenario.RunFrames(2);
    ShowAsk(EntityType::DeliveryTruckReward2, 1);
    ASSERT_TRUE(Ask().IsOnScreen());
    EXPECT_TRUE(Shown(Ask().m_getItNowContainer));
    EXPECT_FALSE(Shown(Ask().m_readyContainer));
    // The price is read from the label, so the test holds for whatever en-route time applies.
    // std::stoi throws if the label does not begin with a number.
    const int price = std::stoi(Ask().m_getItNowCost->GetText());
    EXPECT_GT(price, 0) << "the whole en-route time is priced";

    // One gem short is the tightest refusal: the dialog, the slot and the gems must all be as
    // before.
    Currency::Instance->SetGems(price - 1, true);
    m_scenario.RunFrameCalling([] { Ask().OnButtonOrder(); });
    m_scenario.RunFrames(20);
    EXPECT_TRUE(Ask().IsInUse()) << "short of gems: the dialog stays";
    EXPECT_EQ(Spawner().GetSlotType(1), EntityType::DeliveryTruckReward2) << "nothing was taken";
    EXPECT_EQ(Currency::Instance->Gems(), price - 1);
    // Takes away any message left by the refused order before the button is pressed again.
    m_scenario.RunFrameCalling([] { UIMessage::Hide(); });

    // Five gems more than the price, so exactly five must remain; a double charge or a free truck
    // would show here.
    Currency::Instance->SetGems(price + 5, true);
    m_scenario.RunFrameCalling([] { Ask().OnButtonOrder(); });
    m_scenario.RunFrames(20);
    EXPECT_FALSE(Ask().IsInUse());
    EXPECT_EQ(Spawner().GetSlotType(1), EntityType::None) << "got at once: the slot is free";
    EXPECT_EQ(Currency::Instance->Gems(), 5);
}

TEST_F(DeliveryDialogsTest, OrderingAReadySlotSendsItsTruckOnItsWay) {
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward1), 0);
    ShowAsk(EntityType::DeliveryTruckReward1, 0);
    EXPECT_TRUE(Shown(Ask().m_readyContainer));
    m_scenario.RunFrameCalling([] { Ask().OnButtonOrder(); });
    m_scenario.RunFrames(20);
    EXPECT_FALSE(Ask().IsInUse());
    EXPECT_EQ(Spawner().GetEnRouteSlot(), 0);

    // The same call as before the order now finds the slot on the road, so the dialog shows its
    // progress side with a timer instead of the ready side.
    ShowAsk(EntityType::DeliveryTruckReward1, 0);
    EXPECT_TRUE(Ask().IsEnRoute());
    EXPECT_TRUE(Shown(Ask().m_inProgressContainer));
    EXPECT_FALSE(Shown(Ask().m_readyContainer));
    EXPECT_FALSE(Ask().m_inProgressTimer->GetText().empty());
}

// Only a wait can be bought: a truck that has arrived keeps its slot, and the gems stay. (This city has no
// delivery building for a truck to park at; a car at the gate stands in for the truck in the city.)
TEST_F(DeliveryDialogsTest, TheSpeedUpLeavesATruckThatHasArrivedAlone) {
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward1), 0);
    SpawnerCitizenVehicles::Instance->ClearAll();
    ASSERT_EQ(SpawnerCitizenVehicles::Instance->Spawn(EntityType::Citizen1_1, true), 0);
    m_scenario.RunFrames(5);
    Vehicle* inCity = SpawnerCitizenVehicles::Instance->FrontOfQueue();
    ASSERT_NE(inCity, nullptr);
    // Setting the slot's vehicle is enough to make it count as spawned, as the next line confirms
    // before the dialog is opened.
    Spawner().GetSlot(0)->m_vehicle = inCity;
    ASSERT_TRUE(Spawner().GetSlot(0)->IsSpawned());
    ShowAsk(EntityType::DeliveryTruckReward1, 0);
    Currency::Instance->SetGems(50, true);
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two elements would have different closure types and the braced list could not be deduced.
    for (void (*press)() : {+[] { Ask().OnButtonSpeedUp(); },
                            +[] {
                                Ask().OnButtonOrder();
                            }}) {
        m_scenario.RunFrameCalling(press);
        m_scenario.RunFrames(20);
        EXPECT_EQ(Spawner().GetSlotType(0), EntityType::DeliveryTruckReward1) << "the slot stays the truck's";
        EXPECT_NE(Spawner().GetSpawnedVehicle(0), nullptr);
        // Fifty gems are held, and the second press starts from the same state because the first
        // must change nothing.
        EXPECT_EQ(Currency::Instance->Gems(), 50);
    }
}

TEST_F(DeliveryDialogsTest, SlotRowsFollowTheirSlotsState) {
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward1), 0);
    ASSERT_EQ(Spawner().AssignToFreeSlot(EntityType::DeliveryTruckReward2), 1);
    Spawner().TriggerEnRoute(0, false);
    m_scenario.RunFrameCalling([] { Overview().Show(); });
    m_scenario.RunFrames(20);
    ASSERT_TRUE(Overview().IsOnScreen());
    // Rows and slots share their index. Slot 2 was not assigned, so its row is the empty one.
    DialogDeliverySlot& enRoute = *Overview().m_rewardSlots[0];
    DialogDeliverySlot& locked = *Overview().m_rewardSlots[1];
    DialogDeliverySlot& empty = *Overview().m_rewardSlots[2];
    EXPECT_EQ(enRoute.State(), HUDState::EnRoute);
    EXPECT_TRUE(Shown(enRoute.m_inProgressContainer));
    EXPECT_FALSE(enRoute.m_inProgressCost->GetText().empty());
    // Slot 1 holds a truck but must wait, because slot 0's truck is on the road.
    EXPECT_EQ(locked.State(), HUDState::Locked);
    EXPECT_EQ(locked.m_reservedText->GetText(), "Parking Bay Reserved")
        << "the other truck is only on its way";
    EXPECT_TRUE(Shown(locked.m_reservedTimerContainer));
    EXPECT_EQ(empty.State(), HUDState::Empty);
    EXPECT_TRUE(Shown(empty.m_emptyText));
    EXPECT_FALSE(Shown(empty.m_truckImage));

    // Forces a state on the row alone, without touching the slot, to read the texts of the arrived
    // state. The next frame derives the state from the slot again, so a forced state does not
    // last.
    locked.ChangeState(HUDState::Arrived);
    EXPECT_EQ(locked.m_status->GetText(), "Open");
    EXPECT_TRUE(Shown(locked.m_status));
    m_scenario.RunFrames(1);
    EXPECT_EQ(locked.State(), HUDState::Locked) << "the row follows its slot again at its next step";

    // The arrival empties slot 0, and with no truck on the road the waiting slot 1 becomes
    // orderable: one call changes both rows.
    Spawner().InstantArrival(0);
    m_scenario.RunFrames(2);
    EXPECT_EQ(enRoute.State(), HUDState::Empty);
    EXPECT_EQ(locked.State(), HUDState::ReadyToOrder);
    EXPECT_TRUE(Shown(locked.m_requestContainer));
}

TEST_F(DeliveryDialogsTest, TheFreeTruckPanelSaysComingSoonUntilATripIsTimed) {
    // Removes any trip already scheduled, since the first half of the test needs a spawner with no
    // timed arrival.
    SpawnerAutoDeliveries::Instance->ClearAll();
    m_scenario.RunFrameCalling([] { Overview().Show(); });
    m_scenario.RunFrames(5);
    ASSERT_FALSE(SpawnerAutoDeliveries::Instance->IsScheduledToArrive());
    EXPECT_EQ(Overview().m_autoStatusText->GetText(), "Coming Soon");
    EXPECT_FALSE(Shown(Overview().m_timerContainer));
    // The en-route pictures are shown even though no trip is timed; the status text and the timer
    // are what tell the two situations apart.
    EXPECT_TRUE(Shown(Overview().m_autoTruckEnRoute1));
    EXPECT_TRUE(Shown(Overview().m_autoTruckEnRoute2));
    EXPECT_FALSE(Shown(Overview().m_autoTruckArrived1));
    EXPECT_FALSE(Shown(Overview().m_autoTruckArrived2));

    // The dialog stays open across the request, so the new status also proves that the panel
    // updates itself while shown.
    ASSERT_TRUE(SpawnerAutoDeliveries::Instance->Request());
    m_scenario.RunFrames(2);
    EXPECT_EQ(Overview().m_autoStatusText->GetText(), "In Transit");
    EXPECT_TRUE(Shown(Overview().m_timerContainer));
    EXPECT_FALSE(Overview().m_autoTimerText->GetText().empty());
}

} // namespace
