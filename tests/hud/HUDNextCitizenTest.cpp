/*
 * Checks the panel that announces the next arriving citizen: its countdown text, progress bar,
 * collect animation and tap. Tests write the arrival time and the travel span into the citizen
 * vehicle spawner, let the engine run, and read back what the panel made of them. The text can be
 * read right after the frame that changed the inputs, but the bar eases to its place and needs
 * more frames. Both are refreshed only when the whole number of seconds left changes, so the
 * number of frames a test runs matters.
 */
#include "hud/HUDNextCitizen.h"

#include "dialogs/DialogPopulation.h"
#include "hud/HUDManager.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/MenuScenario.h"
#include "vehicles/CitySession.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// The panel in the city's own HUD, with the next arrival set by hand.
class HUDNextCitizenTest : public testing::Test {
protected:
    // The order matters: the city must be entered before the panel's instance is tested, and the
    // instance must exist before Panel dereferences it.
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ASSERT_NE(HUDNextCitizen::Instance, nullptr);
        ASSERT_TRUE(Panel().IsInUse());
    }

    static HUDNextCitizen& Panel() { return *HUDNextCitizen::Instance; }
    static SpawnerCitizenVehicles& Spawner() { return *SpawnerCitizenVehicles::Instance; }
    static std::string Timer() { return Panel().m_timerText->GetText(); }
    static float Fill() { return Panel().m_fill->FillAmount(); }

    // All three inputs are set in one callback, so the panel can't see a new arrival time paired
    // with an old span or mode.
    void ArriveIn(double seconds, float span) {
        m_scenario.RunFrameCalling([seconds, span] {
            Spawner().m_spawnMode = SpawnerCitizenVehicles::SpawnMode::Normal;
            // The arrival is an absolute time on the session's life clock, hence the addition to
            // the present time.
            Spawner().SetTimeOfNextArrival(CitySession::LifeTimeNow() + seconds);
            Spawner().SetEnRouteTimeSpan(span);
        });
    }

    MenuScenario m_scenario;
};

TEST_F(HUDNextCitizenTest, TheTimerAndBarShowTheCarsWayToTheGate) {
    struct Case {
        const char* Name;
        double Left;
        float Span;
        const char* Text;
        float Fill;
    };
    // Seconds are rounded up, so 90.9 reads as 91, or 1 min 31 sec, and from an hour upward the
    // seconds are dropped. The bar shows 1 - left / span: 5.9 of 50 seconds left gives 1 - 0.118 =
    // 0.882. A span of zero can't be divided by and gives a full bar.
    const Case cases[] = {
        {"a quarter of the way", 90.9, 120.0f, "1 min 31 sec", 0.243f},
        {"just set off", 3725.9, 3725.9f, "1 hr 2 min", 0.0f},
        {"nearly there", 5.9, 50.0f, "0 min 6 sec", 0.882f},
        {"a wait of no length counts as over", 30.0, 0.0f, "0 min 30 sec", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ArriveIn(c.Left, c.Span);
        EXPECT_EQ(Timer(), c.Text);
        // Time for the bar to ease into place. At 60 frames a second this is 0.75 seconds, which
        // takes 90.9 down to 90.15, still the same whole second, so no new target arrives
        // meanwhile.
        m_scenario.RunFrames(45);
        EXPECT_NEAR(Fill(), c.Fill, 0.005f) << "the bar has moved to its place";
    }
}

TEST_F(HUDNextCitizenTest, WithNoCarOnItsWayTheQueueFullTextShowsAndTheBarFills) {
    ArriveIn(60.0, 120.0f);
    m_scenario.RunFrames(20);
    // The bar must first rest at 1 - 60 / 120 = 0.5, otherwise the full bar at the end would not
    // prove that it moved.
    ASSERT_NEAR(Fill(), 0.5f, 0.005f);
    // Spawning switched off together with a zero arrival time is the state in which no car is on
    // its way.
    m_scenario.RunFrameCalling([] {
        Spawner().m_spawnMode = SpawnerCitizenVehicles::SpawnMode::Off;
        Spawner().SetTimeOfNextArrival(0.0);
    });
    m_scenario.RunFrames(2);
    EXPECT_EQ(Timer(), "Gate queue full");
    m_scenario.RunFrames(20);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

TEST_F(HUDNextCitizenTest, TextAndBarChangeOnlyWhenTheWholeSecondsChange) {
    // The half second leaves about 30 frames before the countdown reaches 90, enough for the bar
    // to settle at 1 - 90.5 / 120 = 0.246 and for the checks that follow.
    ArriveIn(90.5, 120.0f);
    m_scenario.RunFrames(20);
    const float before = Fill();
    ASSERT_NEAR(before, 0.246f, 0.005f);
    // A longer span read half-way through a second moves nothing yet.
    m_scenario.RunFrameCalling([] { Spawner().SetEnRouteTimeSpan(180.0f); });
    // Still inside the same whole second, so the new span must not show yet.
    m_scenario.RunFrames(5);
    EXPECT_EQ(Timer(), "1 min 31 sec");
    EXPECT_FLOAT_EQ(Fill(), before);
    ASSERT_TRUE(m_scenario.RunUntil([] { return Timer() == "1 min 30 sec"; }, 60));
    m_scenario.RunFrames(20);
    // With the second gone the panel reads the new span: 1 - 90 / 180 = 0.5.
    EXPECT_NEAR(Fill(), 0.5f, 0.005f);
}

TEST_F(HUDNextCitizenTest, CollectedAttractionFliesToTheIconWhichPops) {
    EXPECT_EQ(HUDManager::Instance->GetRewardTarget(RewardTarget::Attraction), Panel().GetIconTransform());
    // The reward must fly to the icon itself and not to the panel's own origin, so the two
    // transforms have to differ.
    EXPECT_NE(Panel().GetIconTransform(), Panel().GetTransform());
    // Makes sure that the animation seen afterwards was started by CollectAnimate and wasn't
    // already running.
    ASSERT_FALSE(Panel().m_iconAnimation->IsPlaying());
    m_scenario.RunFrameCalling([] { Panel().CollectAnimate(); });
    EXPECT_TRUE(Panel().m_iconAnimation->IsPlaying());
    EXPECT_TRUE(Panel().m_barAnimation->IsPlaying());
}

TEST_F(HUDNextCitizenTest, ATapOpensThePopulationDialog) {
    m_scenario.RunFrameCalling([] { Panel().GetComponent<platform::Button>()->Press(); });
    // The dialog is given two frames to come up after the press.
    m_scenario.RunFrames(2);
    ASSERT_NE(DialogPopulation::Instance, nullptr);
    EXPECT_TRUE(DialogPopulation::Instance->IsInUse());
    // A tap opens the dialog in its ordinary form, which is kept apart from the opening for a new
    // citizen.
    EXPECT_FALSE(DialogPopulation::Instance->OpenedForNewCitizen());
}

} // namespace
