/*
 * Saves, reloads and compares a map's roads to show that a network comes back as it was and that
 * unusable records are dropped without spoiling the others. The round trips take a snapshot, empty
 * the map, read the snapshot back from its JSON text and restore it, then hold a per-tile summary
 * against the one taken before. Built-in savegames go through the same restore and are checked for
 * connected roads. The last test feeds hand-made records to the restore and compares the log with
 * an exact list.
 */
#include "RoadTestSupport.h"
#include "content/GameScenes.h"
#include "map/Gizmo.h"
#include "platform/storage/JsonCodec.h"
#include "platform/storage/JsonText.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

namespace {

using platform::LogLevel;
using road_test::RoadFixture;
using road_test::Yaw;

using RoadSaveTest = RoadFixture;

// Per tile: spawn identifier, piece, turn, whether it reaches the gate, the drawn mesh and how many
// live models hang under the road (a stale one left behind would show).
using PieceMap =
    std::map<std::pair<int, int>, std::tuple<int64_t, EntityType, int, bool, const platform::Mesh*, int>>;

// Children already marked for destruction can still hang under the transform, so they are left out
// of the count and a model that was just replaced does not look like a second one.
int LiveModels(const Road& road) {
    int live = 0;
    const platform::Transform* transform = road.GetTransform();
    for (std::size_t i = 0; i < transform->ChildCount(); ++i) {
        live += transform->GetChild(i)->GetGameObject()->IsDestroying() ? 0 : 1;
    }
    return live;
}

// Entries are compared with exact equality, so the yaw is rounded to whole degrees to keep float
// noise out. Meshes are compared by address: a restored road must share the very same mesh, not an
// equal one. A road without a mesh filter gets a null entry.
PieceMap Pieces(const Map& map) {
    PieceMap pieces;
    for (const platform::Ref<Road>& road : map.AllRoads()) {
        const platform::MeshFilter* filter = road->Model().MeshFilter();
        pieces[{road->TilePos().x, road->TilePos().y}] = {
            road->m_spawnId,
            road->m_entityType,
            static_cast<int>(std::lround(road_test::Yaw(*road))),
            road->IsCityRoad,
            filter != nullptr ? filter->SharedMesh().get() : nullptr,
            LiveModels(*road)};
    }
    return pieces;
}

// Going through text makes a field that the codec loses show up as a difference. If the text
// cannot be read, the expectation fails and an empty snapshot is returned, so the caller carries
// on with no records.
Map::Snapshot ReloadThroughText(const Map::Snapshot& snapshot) {
    std::optional<Map::Snapshot> loaded =
        platform::FromJsonText<Map::Snapshot>(platform::ToJsonText(snapshot));
    EXPECT_TRUE(loaded.has_value());
    return loaded.value_or(Map::Snapshot{});
}

// The Map record of a built-in savegame, read as the game reads it.
Map::Snapshot BuiltInMap(const std::string& name) {
    std::ifstream file(GameScenes::SaveGamesFolder() + "/" + name + ".json");
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    // With the search position capped at 0, rfind tests for a prefix without scanning the whole
    // text. The UTF-8 byte order mark is three bytes long, hence the erase of 3.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) {
        content.erase(0, 3);
    }
    const platform::Json whole = platform::Json::parse(content, nullptr, false);
    EXPECT_TRUE(whole.is_object() && whole.contains("Map")) << name;
    // The savegame holds more than the map, so its "Map" member is cut out and dumped to text
    // again for the snapshot codec, which reads text.
    std::optional<Map::Snapshot> map =
        platform::FromJsonText<Map::Snapshot>(whole.value("Map", platform::Json()).dump());
    EXPECT_TRUE(map.has_value()) << name;
    return map.value_or(Map::Snapshot{});
}

TEST_F(RoadSaveTest, ARoadNetworkComesBackWithTheSamePiecesAndTurns) {
    LayEntranceAndHighway();
    RoadLine({65, 82}, {65, 70});
    // The two arms meet the entrance line at (65, 76) and make a crossing of four. The next two
    // lines close a loop through (60, 70), which adds corners.
    RoadLine({60, 76}, {64, 76});
    RoadLine({66, 76}, {70, 76});
    RoadLine({60, 70}, {64, 70});
    RoadLine({60, 71}, {60, 75});
    // This tile turns the end of the right arm at (70, 76) into a corner. The road at (45, 60)
    // touches no other, so a piece without neighbours is covered too.
    Road::Spawn({70, 77});
    Road::Spawn({45, 60});
    engine.RunFrame();
    const PieceMap before = Pieces(*map);
    const Map::Snapshot saved = map->TakeSnapshot();

    // The snapshot has to be taken before the reset. The assertion below proves that the pieces
    // compared later come from the restore and are not left over.
    map->Reset();
    engine.RunFrame();
    ASSERT_TRUE(map->AllRoads().empty());
    const Map::Snapshot reloaded = ReloadThroughText(saved);
    map->Restore(&reloaded);
    // The restore's own refresh has set every piece before the first frame.
    EXPECT_EQ(Pieces(*map), before);
    // A second snapshot must give the same text, which also covers saved fields that the piece
    // summary does not hold.
    EXPECT_EQ(platform::ToJsonText(map->TakeSnapshot()), platform::ToJsonText(saved));
    // Identifiers run from 0 with one for each road, so n roads use 0 to n - 1 and the next free
    // one is n.
    EXPECT_EQ(map->GetNextSpawnId(), static_cast<int64_t>(before.size()));
}

TEST_F(RoadSaveTest, TheNewCityHasItsEntranceRoadHighwayAndStartingRoad) {
    // The capture has to exist before the restore, since skipped records show up as logged errors.
    platform::LogCapture log;
    const Map::Snapshot newCity = BuiltInMap("NewGame");
    map->Restore(&newCity);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    const Vector2i gameLow = map->GameGridBottomLeftTile();
    for (int x = gameLow.x; x < gameLow.x + map->m_gameGridSize.x; ++x) {
        ASSERT_NE(map->GetRoad(Vector2i{x, 89}), nullptr) << x;
    }
    for (int y = 82; y <= 88; ++y) {
        ASSERT_NE(map->GetRoad(Vector2i{65, y}), nullptr) << y;
    }
    EXPECT_EQ(map->AllRoads().size(), 82u);
    for (const platform::Ref<Road>& road : map->AllRoads()) {
        EXPECT_TRUE(road->IsCityRoad) << road->TilePos().ToString();
    }
    EXPECT_TRUE(map->IsStartingRoad(Vector2i{65, 82}));
    // The starting road's one neighbour in the line is (65, 83), so it is drawn as an end. At (65,
    // 89) the entrance meets the highway from below, which gives a three-way piece.
    EXPECT_EQ(map->GetRoad(Vector2i{65, 82})->m_entityType, EntityType::RoadEnd);
    EXPECT_EQ(map->GetRoad(Vector2i{65, 89})->m_entityType, EntityType::Road3WayRight);
    EXPECT_NEAR(Yaw(*map->GetRoad(Vector2i{65, 89})), 180.0f, 1e-3f);
    EXPECT_EQ(map->GetRoad(Vector2i{30, 89})->m_entityType, EntityType::RoadStraight);

    // The city is now saved by the map itself, so this round trip covers the map's own output and
    // not just the shipped file.
    const PieceMap first = Pieces(*map);
    const Map::Snapshot saved = ReloadThroughText(map->TakeSnapshot());
    map->Reset();
    engine.RunFrame();
    map->Restore(&saved);
    EXPECT_EQ(Pieces(*map), first);
}

TEST_F(RoadSaveTest, TheTitleScreenNetworkIsConnectedEverywhere) {
    platform::LogCapture log;
    Map::Snapshot title = BuiltInMap("TitleScreen");
    // Only its roads are under test: the fixture's building table does not know the city's zone farms.
    title.Buildings.reset();
    map->Restore(&title);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Without a fair number of roads the loop below could pass while checking next to nothing.
    ASSERT_GT(map->RoadsInPlayGrid().size(), 10u);
    for (const platform::Ref<Road>& road : map->AllRoads()) {
        EXPECT_TRUE(road->IsCityRoad) << road->TilePos().ToString();
        EXPECT_NE(road->m_entityType, EntityType::RoadEnd)
            << road->TilePos().ToString() << " dead end on the title screen";
    }
}

TEST_F(RoadSaveTest, BadRecordsAreLoggedAndSkippedAndTheRestIsRestored) {
    Map::Snapshot snapshot;
    const auto building = [](int64_t id, const char* type, Vector2i tile, int heading) {
        Building::Snapshot record;
        record.SpawnId = id;
        record.EntityType = type;
        record.TilePos = tile;
        record.Heading = heading;
        return record;
    };
    // Identifiers are tried below zero and at 2^62. House 10 has a heading between two quarter
    // turns and is still expected to spawn; house 11 lies near the limits of int.
    snapshot.Buildings = std::vector<Building::Snapshot>{
        building(-4, "House2", {40, 50}, 0),
        building(int64_t{1} << 62, "House2", {42, 50}, 0),
        building(10, "House1", {50, 50}, 135),
        building(11, "House2", {2147483600, -2147483600}, 0),
    };
    // Identifier 12 comes twice: the first record wins and the one at (63, 60) is refused. The
    // last tile has the largest int as its x, where adding one would overflow.
    snapshot.Roads = std::vector<Road::Snapshot>{
        {-1, {60, 60}},         {int64_t{9'000'000'000'000'000'000}, {61, 60}},
        {12, {62, 60}},         {12, {63, 60}},
        {13, {10, 10}},         {14, {200, -5}},
        {15, {2147483647, 60}},
    };
    // The props all name (62, 60), the tile of the one road that survives, so none fails for lack
    // of a road. House1 is a known type but not a road prop, so it is refused without a "bad
    // EntityType" line.
    snapshot.Gizmos = std::vector<Gizmo::Snapshot>{
        {20, "Gizmo99", {62, 60}, 0},
        {21, "House1", {62, 60}, 0},
        {22, "Gizmo1", {62, 60}, 44},
        {-3, "Gizmo1", {62, 60}, 0},
    };
    platform::LogCapture log;
    map->Restore(&snapshot);

    // The order matters: buildings, then roads, then props, each in record order. As the whole
    // list is compared, an extra error fails the test as well.
    const std::vector<std::string> expected = {
        "not spawning building [-4-House2] because spawn identifier -4 is out of range",
        "not spawning building [4611686018427387904-House2] because spawn identifier 4611686018427387904 is "
        "out of range",
        "not spawning building [11-House2] because it no longer fits at location (2147483600, -2147483600)",
        "not spawning road [-1] because spawn identifier -1 is out of range",
        "not spawning road [9000000000000000000] because spawn identifier 9000000000000000000 is out of "
        "range",
        "not spawning road [12] because spawn identifier 12 is already in use",
        "not spawning road [13] because it no longer fits at location (10, 10)",
        "not spawning road [14] because it no longer fits at location (200, -5)",
        "not spawning road [15] because it no longer fits at location (2147483647, 60)",
        "bad EntityType: Gizmo99",
        "not spawning road prop [20-Gizmo99] because type is no longer valid",
        "not spawning road prop [21-House1] because type is no longer valid",
        "not spawning road prop [-3-Gizmo1] because spawn identifier -3 is out of range",
    };
    EXPECT_EQ(log.Messages(LogLevel::Error), expected);
    // Crooked headings give a warning and go to the nearest quarter turn: 135 / 90 = 1.5 goes up
    // to 180, and 44 / 90 = 0.49 goes down to 0.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "heading 135 of building [10-House1] is not a quarter turn; using 180"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "heading 44 of road prop [22-Gizmo1] is not a quarter turn; using 0"));

    ASSERT_NE(map->GetBuilding(int64_t{10}), nullptr);
    // Turned a half turn, the 2 x 3 house keeps its footprint.
    EXPECT_EQ(map->GetBuilding(int64_t{10})->TileSize(), Vector2i(2, 3));
    EXPECT_EQ(map->AllRoads().size(), 1u);
    EXPECT_EQ(map->GetRoad(Vector2i{62, 60})->m_spawnId, 12);
    ASSERT_NE(map->GetGizmo(int64_t{22}), nullptr);
    EXPECT_EQ(map->GetGizmo(int64_t{22})->TakeSnapshot().Heading, 0);
    // The highest accepted identifier is 22, so the next is 23. The huge refused ones must not
    // push the counter up.
    EXPECT_EQ(map->GetNextSpawnId(), 23);
}

} // namespace
