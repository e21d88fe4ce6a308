#include "RoadTestSupport.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

#include <array>
#include <vector>

namespace {

using platform::Quaternion;
using platform::RandomSource;
using road_test::RoadFixture;

using GateConnectionTest = RoadFixture;

// The refresh as first written, kept as the reference: each road not yet marked searches its own path to
// the gate and marks every road on that path. Its cost grows with the square of the network.
void RefreshBySearchPerRoad(Map& map) {
    for (const platform::Ref<Road>& road : map.RoadsInPlayGrid()) {
        road->IsCityRoad = false;
    }
    const RoadList roads = map.AllRoads();
    for (const platform::Ref<Road>& ref : roads) {
        Road* road = ref.Get();
        road->RefreshPiece();
        if (road->IsCityRoad) {
            continue;
        }
        const std::vector<Vector2i>& path = map.GeneratePathToEntranceGate(road->TilePos());
        if (path.empty()) {
            continue;
        }
        road->IsCityRoad = true;
        for (Vector2i tile : path) {
            if (Road* onPath = map.GetRoad(tile)) {
                onPath->IsCityRoad = true;
            }
        }
    }
}

struct RoadState {
    platform::Ref<Road> Target;
    bool IsCityRoad;
    EntityType Type;
    Quaternion Rotation;
};

std::vector<RoadState> Capture(const Map& map) {
    std::vector<RoadState> states;
    for (const platform::Ref<Road>& road : map.AllRoads()) {
        states.push_back({road, road->IsCityRoad, road->m_entityType, road->GetTransform()->Rotation()});
    }
    return states;
}

void Restore(const std::vector<RoadState>& states) {
    for (const RoadState& state : states) {
        state.Target->IsCityRoad = state.IsCityRoad;
        if (state.Target->m_entityType != state.Type) {
            state.Target->Init(state.Type);
        }
        state.Target->GetTransform()->SetRotation(state.Rotation);
    }
}

// Flags, pieces and turns left on the roads before a refresh, drawn at random so that a refresh which
// skipped a road, or trusted a stale flag, would show.
void Scramble(const Map& map, RandomSource& random) {
    constexpr std::array<EntityType, 4> kTypes{EntityType::RoadStraight, EntityType::RoadCorner,
                                               EntityType::RoadEnd, EntityType::Road4WayRight};
    for (const platform::Ref<Road>& road : map.AllRoads()) {
        road->IsCityRoad = random.Range(0, 3) != 0;
        road->Init(kTypes[static_cast<size_t>(random.Range(0, 4))]);
        road->GetTransform()->SetRotation(Quaternion::Euler(0.0f, random.Range(0.0f, 360.0f), 0.0f));
    }
}

// Random walks over the game grid and a little beyond it, some from the tile below the gate and some from
// anywhere, so the network has a connected part, loose clusters, spurs beside the entrance road and the
// highway, and roads outside the grid that no search can start from. The last walk is laid under
// construction, as while the road tool drags: its roads may leave toward the gate but nothing drives
// through them.
void LayRandomNetwork(Map& map, RandomSource& random) {
    const Vector2i low = map.GameGridBottomLeftTile() - Vector2i{2, 1};
    const Vector2i high = map.GameGridBottomLeftTile() + map.m_gameGridSize + Vector2i{1, 0};
    const Vector2i belowGate = map.GateTilePos() + Vector2i{0, -1};
    constexpr std::array<Vector2i, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    const int walks = random.Range(4, 9);
    for (int walk = 0; walk < walks; ++walk) {
        if (walk == walks - 1) {
            map.ShowTileGrid();
        }
        Vector2i tile =
            walk % 2 == 0 ? belowGate : Vector2i{random.Range(low.x, high.x), random.Range(low.y, high.y)};
        const int steps = random.Range(20, 120);
        for (int step = 0; step < steps; ++step) {
            if (!map.IsRoad(tile)) {
                Road::Spawn(tile);
            }
            const Vector2i next = tile + kSteps[static_cast<size_t>(random.Range(0, 4))];
            if (next.x >= low.x && next.y >= low.y && next.x < high.x && next.y < high.y) {
                tile = next;
            }
        }
    }
}

void ExpectSameAsSearchPerRoad(Map& map, RandomSource& random) {
    Scramble(map, random);
    const std::vector<RoadState> before = Capture(map);
    RefreshBySearchPerRoad(map);
    const std::vector<RoadState> expected = Capture(map);
    Restore(before);
    map.RefreshAllRoads();
    int connected = 0;
    for (const RoadState& want : expected) {
        const Road& road = *want.Target;
        SCOPED_TRACE(testing::Message() << "road at " << road.TilePos().x << "," << road.TilePos().y);
        EXPECT_EQ(road.IsCityRoad, want.IsCityRoad);
        EXPECT_EQ(road.m_entityType, want.Type);
        EXPECT_TRUE(road.GetTransform()->Rotation() == want.Rotation);
        connected += want.IsCityRoad ? 1 : 0;
    }
    // Both outcomes must occur, or the comparison proves little.
    EXPECT_GT(connected, 0);
    EXPECT_LT(connected, static_cast<int>(expected.size()));
}

TEST_F(GateConnectionTest, OneFloodFromTheGateFlagsRoadsAsASearchPerRoadDid) {
    RandomSource random(20261219);
    for (int network = 0; network < 12; ++network) {
        SCOPED_TRACE(testing::Message() << "network " << network);
        LayEntranceAndHighway();
        LayRandomNetwork(*map, random);
        {
            SCOPED_TRACE("connected");
            ExpectSameAsSearchPerRoad(*map, random);
        }
        // Cut next to the gate: the road just below it, or one beside it.
        const Vector2i gate = map->GateTilePos();
        const Vector2i cut =
            gate + (random.Range(0, 2) == 0 ? Vector2i{0, -1} : Vector2i{random.Range(0, 2) * 2 - 1, 0});
        if (Road* road = map->GetRoad(cut)) {
            road->Despawn();
        }
        {
            SCOPED_TRACE("cut");
            ExpectSameAsSearchPerRoad(*map, random);
        }
        map->HideTileGrid();
        for (const platform::Ref<Road>& road : RoadList(map->AllRoads())) {
            road->Despawn();
        }
        engine.RunFrame();
        ASSERT_TRUE(map->AllRoads().empty());
    }
}

TEST_F(GateConnectionTest, ASingleRoadRefreshAnswersAsItsOwnSearchWould) {
    RandomSource random(7);
    LayEntranceAndHighway();
    LayRandomNetwork(*map, random);
    for (const platform::Ref<Road>& road : map->AllRoads()) {
        road->IsCityRoad = false;
        road->RefreshRoad();
        const bool found = !map->GeneratePathToEntranceGate(road->TilePos()).empty();
        EXPECT_EQ(road->IsCityRoad, found) << road->TilePos().x << "," << road->TilePos().y;
    }
}

// The grid and the road registry disagree: the refresh says so, and drives through the cell as a path
// search would.
TEST_F(GateConnectionTest, ADrivableCellWithoutARoadIsReportedAndDrivenThrough) {
    LayEntranceAndHighway();
    Road::Spawn({65, 82});
    Road* beyond = Road::Spawn({65, 80});
    map->GetAStar().SetTileType(map->TilePosToAStarPos({65, 81}), AStarTile::RoadType::Road);
    platform::LogCapture log;
    map->RefreshAllRoads();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "drivable tile (65, 81) on the way to the gate holds no road"));
    EXPECT_TRUE(beyond->IsCityRoad);
}

} // namespace
