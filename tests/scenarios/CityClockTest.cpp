/*
 * Follows the simulated time of day through one session: it stands still on the title screen, runs
 * in a saved city and stops again at noon on return. The save is written before Boot so that the
 * game finds it at start.
 */
#include "game/GameState.h"
#include "platform/storage/JsonText.h"
#include "services/GameTime.h"
#include "support/Scenario.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using scenario::Scenario;
using scenario::WriteCityAfterTutorial;

TEST(CityClockTest, ASavedCitysDayRunsAtTheDefaultSpeedAndStandsAgainOnTheTitleScreen) {
    Scenario scenario;
    WriteCityAfterTutorial(scenario.DataDir() / "Game1.json");
    ASSERT_TRUE(scenario.Boot());
    GameTime& time = *GameTime::Instance;
    scenario.RunFrames(60);
    EXPECT_EQ(time.SimulationSpeed(), 0.0f) << "the title screen has no day";

    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    scenario.RunFrames(2);
    EXPECT_FLOAT_EQ(time.SimulationSpeed(), 480.0f);
    // Only the difference counts, because the saved city may start at another time of day. At this
    // speed 24 simulated hours pass in 180 real seconds.
    const double start = time.CitySimTime();
    scenario.RunFrames(60);
    EXPECT_NEAR(time.CitySimTime() - start, 480.0, 1e-3) << "one real second is eight simulated minutes";

    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    EXPECT_EQ(time.SimulationSpeed(), 0.0f);
    // The remainder drops the whole days already lived, leaving the time within the day.
    EXPECT_EQ(std::fmod(time.CitySimTime(), GameTime::kSecondsPerDay), GameTime::kNoon);
}

} // namespace
