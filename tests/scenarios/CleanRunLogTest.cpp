/*
 * Runs two kinds of city for 600 frames each and requires that the log holds no message at error
 * level.
 */
#include "buildings/Building.h"
#include "core/GameSlot.h"
#include "support/Scenario.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

// Returns the messages themselves instead of a count, so a failed comparison prints the offending
// lines.
std::vector<std::string> Errors(const Scenario& scenario) {
    return scenario.Log().Messages(platform::LogLevel::Error);
}

TEST(CleanRunLogTest, ANewCityAndACityAfterItsTutorialRunWithoutAnErrorLine) {
    {
        // The block ends this scenario before the second one boots, so each has its own log and
        // game.
        Scenario scenario;
        ASSERT_TRUE(scenario.Boot());
        ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
        scenario.RunFrames(600);
        EXPECT_EQ(Errors(scenario), std::vector<std::string>{}) << "a new city";
    }
    {
        Scenario scenario;
        ASSERT_TRUE(scenario.EnterCityAfterTutorial());
        // A building landed beside the starting road finds its way to the gate along roads only.
        Building* building = Building::Spawn(EntityType::WorkplacePower1, 0, 1, false);
        ASSERT_NE(building, nullptr);
        building->MoveToVacant();
        building->SetLanded(Landing::Landed, Motion::Instant);
        scenario.RunFrames(600);
        EXPECT_EQ(Errors(scenario), std::vector<std::string>{}) << "a city after its tutorial";
    }
}

} // namespace
