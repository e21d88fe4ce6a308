#pragma once

#include "content/roads/RoadContent.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "map/MapFixture.h"
#include "map/Road.h"
#include "map/RoadDatabase.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace road_test {

// The yaw of a road in [0, 360).
inline float Yaw(const Road& road) {
    const float yaw = std::fmod(road.GetTransform()->EulerAngles().y + 360.0f, 360.0f);
    return yaw > 359.99f ? 0.0f : yaw;
}

// The map fixture with the game's road content: layers, the piece templates and the road table.
class RoadFixture : public map_test::MapFixture {
protected:
    void SetUp() override {
        map_test::MapFixture::SetUp();
        roads = RoadContent::Install();
        ASSERT_EQ(RoadDatabase::Instance, roads);
    }

    void TearDown() override {
        Game::State = GameState::TitleScreen();
        map_test::MapFixture::TearDown();
    }

    // Roads outside the title screen and the intro show their tints.
    static void EnterCity() { Game::State = GameState::City(GameSlot::User1, false); }

    // The entrance road from the gate up to the highway and the highway across the game grid.
    void LayEntranceAndHighway() {
        RoadLine({65, 83}, {65, 88});
        RoadLine({30, 89}, {99, 89});
    }

    RoadDatabase* roads = nullptr;
};

} // namespace road_test
