/*
 * Checks the texts a delivery slot shows: first the duration format alone, then the text for each
 * HUD state of a slot with a truck assigned, then the cached en-route countdown. The slot tests
 * set the clock by hand with SetNow, so every remaining time is exact.
 */
#include "vehicles/DeliverySlot.h"

#include "vehicles/DeliveryFixture.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using HUDState = DeliverySlot::HUDState;

// Two units at most are shown and the rest is cut off, not rounded: 172799 is one second short of
// two days and reads 1 day 23 hr. Negative durations read as zero.
TEST(DeliverySlotBuildString, ReadsDaysHoursMinutesAndSeconds) {
    const struct {
        int Seconds;
        const char* Text;
    } cases[] = {
        {59, "0 min 59 sec"},    {300, "5 min 0 sec"},  {3600, "1 hr 0 min"},    {8100, "2 hr 15 min"},
        {86400, "1 day 0 hr"},   {90000, "1 day 1 hr"}, {172799, "1 day 23 hr"}, {172800, "2 days 0 hr"},
        {200000, "2 days 7 hr"}, {0, "0 min 0 sec"},    {-4, "0 min 0 sec"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeliverySlot::BuildString("", c.Seconds), c.Text) << c.Seconds;
    }
    EXPECT_EQ(DeliverySlot::BuildString("ETA ", 8100), "ETA 2 hr 15 min");
}

class DeliverySlotTest : public delivery_test::DeliveryFixture {};

TEST_F(DeliverySlotTest, TextsOfEachStateFromTheTruckTiming) {
    Engine().RunFrames(1);
    SetNow(1000.0);
    DeliverySlot slot;
    EXPECT_EQ(slot.GetHUDText(HUDState::Empty), "Delivery Slot");
    EXPECT_EQ(slot.GetHUDText(static_cast<HUDState>(7)), "Delivery Slot");

    slot.Assign(EntityType::DeliveryTruckReward1);
    EXPECT_EQ(slot.GetHUDText(HUDState::ReadyToOrder), "5 min 0 sec");
    EXPECT_EQ(slot.GetHUDText(HUDState::Locked), "5 min 0 sec");
    EXPECT_EQ(slot.m_hudState, HUDState::Locked) << "the state asked for is kept";

    slot.m_spawnData.Reset(1000.0, 0.0);
    EXPECT_EQ(slot.GetHUDText(HUDState::Arrived), "Arrived!");
    // The second time lies 90 seconds after the clock's 1000, hence 1 min 30 sec.
    slot.m_spawnData.Reset(1000.0, 1090.0);
    EXPECT_EQ(slot.GetHUDText(HUDState::Arrived), "1 min 30 sec") << "a departing truck counts down";

    // The en-route duration is rounded half to even.
    slot.Assign(EntityType::DeliveryTruckTutorial2);
    EXPECT_EQ(slot.GetHUDText(HUDState::ReadyToOrder), "0 min 2 sec");
    slot.Assign(EntityType::DeliveryTruckTutorial3);
    EXPECT_EQ(slot.GetHUDText(HUDState::ReadyToOrder), "0 min 4 sec");
}

TEST_F(DeliverySlotTest, EnRouteTextIsRebuiltOncePerWholeSecond) {
    Engine().RunFrames(1);
    SetNow(1000.0);
    DeliverySlot slot;
    slot.Assign(EntityType::DeliveryTruckReward1);
    slot.m_spawnData.SetDefaultSecsUntilArrival(false);
    EXPECT_EQ(slot.GetHUDText(HUDState::EnRoute), "5 min 0 sec");
    EXPECT_EQ(slot.m_hudSecsUntilArrival_Int, 300);

    // A stale cache shows that nothing was rebuilt within the second.
    slot.m_hudStringEnRoute = "cached";
    // At 1000.5 there are 299.5 seconds left, which must still count as 300; cutting down to 299
    // would already replace the planted text.
    SetNow(1000.5);
    EXPECT_EQ(slot.GetHUDText(HUDState::EnRoute), "cached");
    SetNow(1001.0);
    EXPECT_EQ(slot.GetHUDText(HUDState::EnRoute), "4 min 59 sec");
    EXPECT_EQ(slot.m_hudSecsUntilArrival_Int, 299);

    // An arrival saved far ahead of the clock still reads as a long way off, not as arriving now.
    slot.m_spawnData.Reset(1e12, 0.0);
    // 2147483647 is the largest 32-bit int. The remaining 1e12 seconds do not fit, so they must be
    // limited before the conversion.
    EXPECT_EQ(slot.GetHUDText(HUDState::EnRoute), DeliverySlot::BuildString("", 2147483647));
    EXPECT_NE(slot.GetHUDText(HUDState::EnRoute), "0 min 0 sec");
}

} // namespace
