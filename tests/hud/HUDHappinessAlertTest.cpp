/*
 * Checks the alert that appears when the city has more citizens than bays, along with the fill of
 * the meter beside it. Overcrowd creates the shortage by spawning commuters, and the tests then
 * wait for the alert, dismiss it or change the HUD mode. A dismissal sets a touched flag that
 * holds the alert back until the loading mode clears it. The order of shortage, tap and mode
 * change therefore decides what each test sees.
 */
#include "hud/HUDHappinessAlert.h"

#include "hud/HUDAssistant.h"
#include "hud/HUDManager.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/MenuScenario.h"
#include "vehicles/Vehicle.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// The alert beside the city's happiness meter; the city after its tutorial has bays for every citizen, and
// citizens of our own make the shortage.
class HUDHappinessAlertTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ASSERT_NE(HUDManager::Instance->m_happinessAlert.Get(), nullptr);
        // Our citizens want food the city lacks; the advisor's low-food tip would hide the meter.
        HUDAssistant::Instance->m_lowFoodTip.clear();
        // Gives the alert over a second to come up by itself, so that its absence means the city
        // really starts without a shortage.
        m_scenario.RunFrames(70);
        ASSERT_FALSE(Alert().IsAlertActive()) << "no shortage yet";
    }

    static HUDHappinessAlert& Alert() { return *HUDManager::Instance->m_happinessAlert; }

    // More citizens than any role has bays, and one more on each call. They come in content, so the
    // city's happiness falls instead of rising.
    void Overcrowd() {
        // Spawns at least one citizen and goes on until the population exceeds the largest role.
        // With 6 bays and 4 citizens it adds three, ending at 7; a second call adds just one more.
        m_scenario.RunFrameCalling([] {
            const int bays = std::max({Map::Instance->GetTotalDriveways(WRPType::Work),
                                       Map::Instance->GetTotalDriveways(WRPType::Rest),
                                       Map::Instance->GetTotalDriveways(WRPType::Play)});
            for (int spawned = 0; spawned < 1 || Map::Instance->GetCityPopulation() <= bays; ++spawned) {
                // Stops the loop if spawning does not raise the population. Inside the lambda a
                // failed ASSERT leaves the lambda and not the test.
                ASSERT_LT(spawned, 50);
                Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute)->HappinessLevel = 1.0f;
            }
        });
    }

    // Presses the alert's own button, the same way in as a player's dismissal.
    static void Tap() { Alert().m_alert->GetComponent<platform::Button>()->Press(); }

    MenuScenario m_scenario;
};

TEST_F(HUDHappinessAlertTest, AShortRoleBlinksTheAlertRedOnceASecond) {
    Overcrowd();
    ASSERT_TRUE(m_scenario.RunUntil([] { return Alert().IsAlertActive(); }, 120));
    EXPECT_TRUE(Alert().m_icon->GetGameObject()->ActiveSelf());
    float lowest = 1.0f;
    float highest = 0.0f;
    // Samples a whole second, so one full blink is seen wherever it starts. The colour stays pure
    // red while the alpha goes from nearly 0 to nearly 1.
    for (int frame = 0; frame < 60; ++frame) {
        m_scenario.RunFrames(1);
        const platform::Color color = Alert().m_icon->GetColor();
        EXPECT_EQ(color.r, 1.0f);
        EXPECT_EQ(color.g, 0.0f);
        EXPECT_EQ(color.b, 0.0f);
        lowest = std::min(lowest, color.a);
        highest = std::max(highest, color.a);
    }
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);
}

TEST_F(HUDHappinessAlertTest, ADismissalHoldsUntilTheLoadingModeEvenAsTheShortageGrows) {
    Overcrowd();
    ASSERT_TRUE(m_scenario.RunUntil([] { return Alert().IsAlertActive(); }, 120));
    m_scenario.RunFrameCalling(Tap);
    EXPECT_TRUE(Alert().IsTouched());
    EXPECT_FALSE(Alert().IsAlertActive());
    // Makes the shortage worse after the dismissal, then waits longer than the 120 frames within
    // which the alert is expected elsewhere. Its absence is therefore due to the dismissal.
    Overcrowd();
    m_scenario.RunFrames(180);
    EXPECT_FALSE(Alert().IsAlertActive()) << "dismissed for the session";

    // Entering the loading mode clears the touched flag at once. The shortage is still there, so
    // the alert can return when the full HUD does.
    m_scenario.RunFrameCalling([] { HUDManager::Instance->SetHUDMode(HUDManager::kModeLoading, true); });
    EXPECT_FALSE(Alert().IsTouched());
    m_scenario.RunFrameCalling([] { HUDManager::Instance->SetHUDMode(HUDManager::ModeShowAll, true); });
    EXPECT_TRUE(m_scenario.RunUntil([] { return Alert().IsAlertActive(); }, 120)) << "it checks again";
}

TEST_F(HUDHappinessAlertTest, ADismissalWithNoShortageLeftChangesNothingLasting) {
    // Clearing with no alert up must not set the touched flag, or the first real shortage would go
    // unnoticed.
    m_scenario.RunFrameCalling([] { Alert().ClearAlert(); });
    EXPECT_FALSE(Alert().IsTouched());
    Overcrowd();
    EXPECT_TRUE(m_scenario.RunUntil([] { return Alert().IsAlertActive(); }, 120));
}

TEST_F(HUDHappinessAlertTest, TheFillIsThatFractionOfItsWidthAtCreation) {
    const auto* rect = Alert().m_fill->GetComponent<platform::RectTransform>();
    const float height = rect->SizeDelta().y;
    // The full width is 132, so a quarter gives 33. Zero comes first on purpose: a fill scaled
    // from its current width could not grow again after it.
    for (const auto& [fraction, width] :
         {std::pair{0.0f, 0.0f}, std::pair{0.25f, 33.0f}, std::pair{1.0f, 132.0f}}) {
        Alert().UpdateFill(fraction);
        EXPECT_FLOAT_EQ(rect->SizeDelta().x, width);
        EXPECT_FLOAT_EQ(rect->SizeDelta().y, height);
    }
}

} // namespace
