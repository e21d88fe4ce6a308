/*
 * Tests road lines together with a live map, game controller, roads and vehicles, where the lane
 * settings come from the scene instead of defaults. The fixture starts an engine and creates the
 * map; each test then adds the roads, vehicles or controller it needs. Lines are built from a list
 * of tiles plus the tile before and the tile after, and are then asked for their segments, the
 * vehicles ahead or a debug drawing.
 */
#include "LaneTestSupport.h"
#include "core/EntityType.h"
#include "game/Game.h"
#include "map/Map.h"
#include "map/Road.h"
#include "map/RoadLine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "vehicles/Vehicle.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Vector3;

// A headless scene with a map of the default size, roads and vehicles placed by hand.
class RoadLineOnMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            // Editor fields are set before the map's creation callback runs.
            platform::ConstructionScope scope;
            map = platform::GameObject::Create("Map")->AddComponent<Map>();
            map->m_lineRendererPrefab = kLineTemplate;
        }
        // Checked after the scope has closed, when the creation callback has run and the map has
        // registered itself as the instance.
        ASSERT_EQ(Map::Instance, map);
    }

    // The template library is not tied to the fixture's engine, so a template left behind would be
    // visible to later tests. This also runs after tests that registered none.
    void TearDown() override { platform::TemplateLibrary::Remove(kLineTemplate); }

    Vehicle* VehicleOn(Vector2i tile) {
        Vehicle* vehicle = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
        vehicle->SetTilePos(tile);
        return vehicle;
    }

    // Four route tiles due east from (60, 70), each with a road.
    std::unique_ptr<RoadLine> EastRoute() {
        // RoadLine::Create does not need the roads; they matter to the vehicle search, which looks
        // at neighbouring tiles only where there is a road.
        for (int x = 60; x < 64; ++x) {
            Road::Spawn({x, 70});
        }
        const std::vector<Vector2i> tiles = {{60, 70}, {61, 70}, {62, 70}, {63, 70}};
        // The two extra tiles give the first and last segment their directions: from (59, 70) the
        // line enters heading east, and towards (64, 70) it leaves heading east.
        return RoadLine::Create(tiles, {59, 70}, {64, 70});
    }

    static constexpr const char* kLineTemplate = "RoadLineDebug";
    // As a fixture member the engine exists before SetUp creates objects and is destroyed only
    // after TearDown.
    platform::Engine engine;
    Map* map = nullptr;
};

TEST_F(RoadLineOnMapTest, LanesArePlacedOnTheMapsTiles) {
    const LaneSettings settings = LaneSettings::Current();
    EXPECT_EQ(settings.UnitSize, map->m_unitSize);
    EXPECT_EQ(settings.FullGridSize, map->m_fullGridSize);
    // The last tile lies outside the grid; the settings and the map must still place it at the
    // same spot.
    for (Vector2i tile : {Vector2i{0, 0}, Vector2i{65, 83}, Vector2i{129, 7}, Vector2i{-5, 200}}) {
        EXPECT_EQ(settings.TilePosToWorldPos(tile), map->TilePosToWorldPos(tile)) << tile;
    }
    RoadLineSegment segment(0.0f, {65, 83}, TileEdgePoint::N0, TileEdgePoint::S0, false);
    // At tile size 1 the start is the tile's centre plus the N0 offset.
    EXPECT_EQ(segment.StartPos(), map->TilePosToWorldPos({65, 83}) + Vector3(-0.25f, 0, 0.5f));
}

TEST_F(RoadLineOnMapTest, LanesFollowTheGameControllersDrivingSide) {
    Game* game = platform::GameObject::Create("Game")->AddComponent<Game>();
    ASSERT_EQ(Game::Instance, game);
    const std::vector<Vector2i> tiles = {{60, 70}, {61, 70}};
    EXPECT_EQ(RoadLineSegment::GetInPoint({0, 1}), TileEdgePoint::S1);
    // The line comes from (59, 70), so it heads east and enters by the west edge, at W0 when
    // keeping right.
    EXPECT_EQ(RoadLine::Create(tiles, {59, 70}, {62, 70})->Segments()[0].InPoint(), TileEdgePoint::W0);

    // The side is read when a line is created or a point is asked for, so changing it here affects
    // the calls that follow.
    game->m_leftSideDriving = true;
    EXPECT_EQ(LaneSettings::Current().Side, DrivingSide::Left);
    EXPECT_EQ(RoadLineSegment::GetInPoint({0, 1}), TileEdgePoint::S0);
    EXPECT_EQ(RoadLineSegment::GetOutPoint({-1, 0}), TileEdgePoint::W0);
    EXPECT_EQ(RoadLine::Create(tiles, {59, 70}, {62, 70})->Segments()[0].InPoint(), TileEdgePoint::W1);
    // In a loop the tile before the first is the last one. The first segment is therefore entered
    // from (61, 70) heading west, through the east edge.
    EXPECT_EQ(RoadLine::CreateLoop(tiles)->Segments()[0].InPoint(), TileEdgePoint::E0);
}

// The first argument is how many tiles to look at and the second is the index of the first of
// them.
TEST_F(RoadLineOnMapTest, VehiclesAheadOnAndBesideTheNextTiles) {
    std::unique_ptr<RoadLine> line = EastRoute();
    ASSERT_NE(line, nullptr);
    Road::Spawn({61, 71});
    Vehicle* onFirst = VehicleOn({60, 70});
    Vehicle* onSideRoad = VehicleOn({61, 71});
    Vehicle* onThird = VehicleOn({62, 70});
    VehicleOn({61, 69}); // beside the route, but no road there
    VehicleOn({62, 72}); // two tiles away
    Vehicle* onLast = VehicleOn({63, 70});

    // The tile to the east, (61, 70), is a road neighbour too but has no vehicle on it, so one
    // entry remains.
    EXPECT_EQ(line->GetVehiclesAhead(1, 0, false), std::vector<Vehicle*>{onFirst});
    // Tile 1, then its road neighbours north, east and west in that order; tile 2 was already seen.
    EXPECT_EQ(line->GetVehiclesAhead(2, 1, false), (std::vector<Vehicle*>{onSideRoad, onThird, onFirst}));
    // The count of 10 runs past the last tile. The vehicle behind, on the western neighbour, is
    // still listed after the one on the tile itself.
    EXPECT_EQ(line->GetVehiclesAhead(10, 3, false), (std::vector<Vehicle*>{onLast, onThird}))
        << "stops at the end of the line";
    EXPECT_TRUE(line->GetVehiclesAhead(0, 0, false).empty());

    // Called for its side effect: each straight crossing is one unit long, so distance 3.5 moves
    // the cursor to segment 3.
    line->GetSegment(3.5f);
    EXPECT_EQ(line->GetVehiclesAhead(1, -1, true), (std::vector<Vehicle*>{onLast, onThird}))
        << "a negative start is the cursor";

    // Both results are references to one shared list. The second line is a temporary that is gone
    // after its statement, yet its result stays readable, while the first result has been
    // overwritten. A caller that needs a result beyond the next call must copy it.
    const std::vector<Vehicle*>& first = line->GetVehiclesAhead(1, 0, false);
    const std::vector<Vehicle*>& second =
        RoadLine::Create(std::vector<Vector2i>{{63, 70}}, {62, 70}, {64, 70})->GetVehiclesAhead(1, 0, false);
    EXPECT_EQ(&first, &second) << "every line refills the same list";
    EXPECT_EQ(second, (std::vector<Vehicle*>{onLast, onThird}));
}

TEST_F(RoadLineOnMapTest, DebugDrawingUsesTheLineTemplate) {
    // The fixture has already given the map this name. The object is called LaneLine so that its
    // name shows the drawing came from the template.
    platform::TemplateLibrary::Register(kLineTemplate, [] {
        platform::GameObject* object = platform::GameObject::Create("LaneLine");
        object->AddComponent<platform::LineRenderer>();
        return object;
    });
    std::unique_ptr<RoadLine> line = EastRoute();
    platform::GameObject* drawing = line->CreatDebugMeshObject(platform::Color::Red(), 0.06f, 0.2f);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetName(), "LaneLine");
    const auto* renderer = drawing->GetComponent<platform::LineRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The debug points lie at road level; the drawing lifts each by the height argument, here 0.2,
    // and leaves x and z alone.
    std::vector<Vector3> expected = line->DebugPoints();
    ASSERT_EQ(renderer->PositionCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(renderer->GetPosition(static_cast<int>(i)), expected[i] + Vector3(0, 0.2f, 0)) << i;
    }
    EXPECT_FLOAT_EQ(renderer->StartWidth(), 0.06f);
    EXPECT_FLOAT_EQ(renderer->EndWidth(), 0.06f);
    // The colour is read back from the renderer's property block because it is set there per
    // object.
    platform::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor(platform::Material::kMainColor), platform::Color::Red());

    // Without a template any object with a line renderer serves; no height offset keeps the points.
    map->m_lineRendererPrefab.clear();
    platform::GameObject* plain = line->CreatDebugMeshObject(platform::Color::Blue(), 0.1f, 0.0f);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<platform::LineRenderer>()->Positions(), expected);
}

} // namespace
