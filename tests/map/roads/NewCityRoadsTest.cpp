/*
 * Checks the roads a new city starts with, then leaves the city and enters the same slot again to
 * see that they come back unchanged. CurrentPieces turns the live map into plain values keyed by
 * tile, so a snapshot outlives the roads it was taken from. Comparing two snapshots covers
 * position, spawn id, piece, turn and city flag at once.
 */
#include "core/EntityType.h"
#include "core/GameSlot.h"
#include "core/Vector2i.h"
#include "game/GameState.h"
#include "map/Map.h"
#include "map/Road.h"
#include "platform/scene/Log.h"
#include "support/Scenario.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class NewCityRoadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        ASSERT_TRUE(m_scenario.Boot());
    }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    bool EnterSlot(GameSlot slot) { return m_scenario.EnterSlot(slot); }
    bool LeaveToTitleScreen() { return m_scenario.LeaveToTitleScreen(); }

    using Pieces = std::map<std::pair<int, int>, std::tuple<int64_t, EntityType, long, bool>>;

    static Pieces CurrentPieces() {
        Pieces pieces;
        for (const platform::Ref<Road>& road : Map::Instance->AllRoads()) {
            // Rounding hides float noise, and the remainder folds a full turn to zero: 359.7
            // rounds to 360 and becomes 0.
            const long yaw = std::lround(road->GetTransform()->EulerAngles().y) % 360;
            pieces[{road->TilePos().x, road->TilePos().y}] = {road->m_spawnId, road->m_entityType, yaw,
                                                              road->IsCityRoad};
        }
        return pieces;
    }

    scenario::Scenario m_scenario;
};

TEST_F(NewCityRoadsTest, ANewCityHasItsRoadsSavesThemAndGetsThemBackIdentically) {
    ASSERT_TRUE(EnterSlot(GameSlot::User1));
    Map& map = *Map::Instance;
    for (int x = 30; x < 100; ++x) {
        ASSERT_NE(map.GetRoad(Vector2i{x, 89}), nullptr) << x;
    }
    for (int y = 82; y <= 88; ++y) {
        ASSERT_NE(map.GetRoad(Vector2i{65, y}), nullptr) << y;
    }
    const Pieces first = CurrentPieces();
    // The two loops above cover 70 and 7 tiles, so five further roads belong to the start layout.
    EXPECT_EQ(first.size(), 82u);
    for (const auto& [tile, piece] : first) {
        EXPECT_TRUE(std::get<3>(piece)) << tile.first << ", " << tile.second;
    }

    ASSERT_TRUE(LeaveToTitleScreen());
    ASSERT_TRUE(fs::exists(GameState::GetGameFile(GameSlot::User1)));
    // Shows that the old roads are gone, so the match below comes from loading.
    EXPECT_NE(CurrentPieces(), first);
    ASSERT_TRUE(EnterSlot(GameSlot::User1));
    EXPECT_EQ(CurrentPieces(), first);
}

} // namespace
