/*
 * Tests a building's life in the map: spawning, staging, landing, saving and despawning, along
 * with its footprint, parking bays, neighbours, modes and per-frame look. A test usually places or
 * spawns a building through the fixture and then calls Update by hand through BuildingTestAccess,
 * reading the model state, debug lines or panel statuses that result. Engine frames are run in
 * between where something takes effect only with the next frame, such as the end of a despawned
 * object or a fresh set of debug lines. Several tests change a type's level data, and they do so
 * before spawning, since the building takes its bays and overlay from there.
 */
#include "BuildingFixture.h"
#include "LoadingController.h"
#include "OverlayTemplate.h"
#include "buildings/BuildingGrid.h"
#include "buildings/FadedBuildingManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "render/DebugGraphics.h"
#include "render/GameMaterials.h"
#include "render/OutlineCamera.h"
#include "vehicles/VehicleComponent.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using building_test::BuildingFixture;
using building_test::kOverlayTemplate;
using building_test::RegisterOverlayTemplate;
using platform::LogLevel;
using Mode = Building::Mode;
using Status = Building::StatusType;

class BuildingTest : public BuildingFixture {
protected:
    // Ten tiles in from the corner of the play grid, which leaves room on every side for border
    // tiles and neighbours.
    Vector2i Base() const { return map->PlayGridBottomLeftTile() + Vector2i{10, 10}; }

    // Drawn for this frame, or shown as the building's kept missing-road marks.
    static int RedLines(const Building& building) {
        // Adds up two sources: red lines drawn for the current frame and the marks that the
        // building keeps, which count only while they are shown. Tests run a frame between updates
        // so that lines of an earlier update are not counted again.
        const auto& lines = DebugGraphics::Lines();
        const auto& kept = building.m_carParks.MissingRoadMarkLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [](const DebugGraphics::Line& line) {
                                                  return line.Col == platform::Color::Red();
                                              }) +
                                (kept.IsShown() ? kept.Lines().size() : 0u));
    }
};

// Notes the messages its vehicle is sent.
class MessageJournal : public VehicleComponent {
public:
    // Static, so it is shared by all journals and can be read without a pointer to the one the
    // vehicle owns. It also outlives a test and has to be cleared before use.
    static inline std::vector<VehicleMessage> Received;

    void Init(Vehicle* baseVehicle) override { (void)baseVehicle; }
    void Tick() override {}
    void Message(VehicleMessage msg, const std::any& data) override {
        (void)data;
        Received.push_back(msg);
    }
    float GetSpeedScale() override { return 1.0f; }
};

TEST_F(BuildingTest, AStagedBuildingJoinsTheCityOnlyWhenMovedFromStaging) {
    // The last argument puts the building on the stage: it has no identifier yet (-1), a STAGE
    // name, and the map does not count it.
    Building* staged = Building::Spawn(EntityType::House1, 0, 1, true);
    ASSERT_NE(staged, nullptr);
    EXPECT_EQ(staged->GetName(), "STAGE House1");
    EXPECT_EQ(staged->m_spawnId, -1);
    EXPECT_EQ(map->GetBuildingCount(), 0);
    EXPECT_EQ(staged->GetMode(), Mode::Lifted);

    // Gives the building its identifier, puts that into its name and registers it with the map. A
    // second call finds a city building and must not hand out another number.
    staged->MoveFromStaging();
    const int64_t id = staged->m_spawnId;
    EXPECT_GE(id, 0);
    EXPECT_EQ(staged->GetName(), "ID" + std::to_string(id) + " House1");
    EXPECT_EQ(map->GetBuilding(id), staged);
    staged->MoveFromStaging();
    EXPECT_EQ(staged->m_spawnId, id) << "a city building keeps its identifier";
}

TEST_F(BuildingTest, InitCachesCategoriesClampsLevelAndVariantAndTurnsTheFootprint) {
    struct Row {
        EntityType Type;
        bool House, Commute, Card, Expansion, Decoration;
    };
    const std::vector<Row> rows = {
        {EntityType::House1, true, true, true, false, false},
        {EntityType::WorkplacePower1, false, true, true, false, false},
        {EntityType::Decoration1, false, false, true, false, true},
        {EntityType::FarmA, false, false, false, true, false},
    };
    for (const Row& row : rows) {
        // Variant 7 and level 9 are out of range on purpose. The checks below expect them to be
        // clamped to 0 and 1, the only ones these types have.
        Building* building = Building::Spawn(row.Type, 7, 9, false);
        ASSERT_NE(building, nullptr) << platform::EnumToString(row.Type);
        EXPECT_EQ(building->IsHouseBuilding, row.House) << platform::EnumToString(row.Type);
        EXPECT_EQ(building->IsCommuteBuilding, row.Commute) << platform::EnumToString(row.Type);
        EXPECT_EQ(building->IsCardBuilding, row.Card) << platform::EnumToString(row.Type);
        EXPECT_EQ(building->IsExpansionZone, row.Expansion) << platform::EnumToString(row.Type);
        EXPECT_EQ(building->IsDecoration, row.Decoration) << platform::EnumToString(row.Type);
        EXPECT_EQ(building->m_level, 1) << "only level 1 exists";
        EXPECT_EQ(building->m_variant, 0) << "only one look exists";
        EXPECT_EQ(building->Purchased, row.Card);
        EXPECT_FLOAT_EQ(building->PowerLevel(), 1.0f) << "none of these consumes power";
        // The height of a lift is a fifth of the look distance, so larger buildings are raised
        // further.
        EXPECT_FLOAT_EQ(building->LiftBuildingDistance(), building->IdealLookDistance() / 5.0f);
        // Spawned but never moved, a building sits at the map's fallback tile.
        EXPECT_EQ(building->TilePos(), map->GetFallbackTilePos());
        building->Despawn();
    }
    Building* turned = Building::Spawn(EntityType::House1, 0, 1, false);
    // One quarter turn swaps the sides of the 2x3 house. The size reported is always that of the
    // turned footprint.
    turned->Rotate90(1);
    EXPECT_EQ(turned->TileSize(), (Vector2i{3, 2}));
}

// Builds a record by hand for each known type, spawns from it and compares the whole snapshot
// taken afterwards, so a field lost in either direction shows up. Identifiers count up from 40 to
// keep the records apart.
TEST_F(BuildingTest, SnapshotsOfEveryKindRoundTrip) {
    int64_t id = 40;
    Vector2i tile = Base();
    for (const map_test::BuildingTypeRow& row : map_test::kTypes) {
        Building::Snapshot record;
        record.SpawnId = id++;
        record.EntityType = platform::EnumToString(row.Type);
        record.TilePos = tile;
        // Square footprints are tried at 270 degrees and oblong ones at 90, so no type passes
        // merely because a default heading of 0 was kept.
        record.Heading = row.SizeX == row.SizeY ? 270 : 90;
        record.ResourceProduction = 1.5f;
        record.CoinProduction = 2.25f;
        // Moves on by 5 tiles for each type, which keeps the footprints apart so that every
        // building can land.
        tile += Vector2i{5, 0};
        Building* building = Building::Spawn(record);
        ASSERT_NE(building, nullptr);
        ASSERT_TRUE(building->Landed()) << record.EntityType;
        EXPECT_EQ(building->TakeSnapshot(), record) << record.EntityType;
    }
}

TEST_F(BuildingTest, ALiftedBuildingIsSavedWhereItLastLanded) {
    Building* building = Place(EntityType::House1, Base());
    ASSERT_NE(building, nullptr);
    building->SetLanded(Landing::Lifted, Motion::Instant);
    building->Rotate90(1);
    // Both the turn and the move happen in the air. The snapshot must still give the tile and
    // heading of the last landing, or a save made during a move would store a place the player has
    // not settled on.
    building->Move((Base() + Vector2i{6, 2}));
    const Building::Snapshot saved = building->TakeSnapshot();
    EXPECT_EQ(saved.TilePos, Base());
    EXPECT_EQ(saved.Heading, 0);

    Building* fresh = Building::Spawn(EntityType::House2, 0, 1, false);
    EXPECT_EQ(fresh->TakeSnapshot().TilePos, Invalid::TilePos) << "never landed";
    Building::Snapshot neverLanded = fresh->TakeSnapshot();
    fresh->Despawn();
    // Lets the despawned building go before its record is used again under a new identifier.
    engine.RunFrames(1);
    neverLanded.SpawnId = 90;
    Building* restored = Building::Spawn(neverLanded);
    // A record without a valid tile can still be loaded. The building then takes the fallback
    // tile.
    EXPECT_EQ(restored->TilePos(), map->GetFallbackTilePos());
}

TEST_F(BuildingTest, DespawnTellsListenersFirstThenLeavesNoTraceInTheMap) {
    Building* building = Place(EntityType::House2, Base());
    ASSERT_NE(building, nullptr);
    const int64_t id = building->m_spawnId;
    bool registeredWhenTold = false;
    // The callback runs inside Despawn and looks the building up by its identifier. Listeners must
    // still find it there, which fixes the order: tell first, then take it out of the map.
    building->m_despawnCallback.Subscribe([&] { registeredWhenTold = map->GetBuilding(id) == building; });
    platform::Ref<Building> handle = building;
    ASSERT_EQ(panels.Spawned, 1);

    building->Despawn();
    EXPECT_TRUE(registeredWhenTold);
    EXPECT_EQ(map->GetBuilding(id), nullptr);
    EXPECT_EQ(map->GetBuilding(Base()), nullptr) << "its tiles are free";
    EXPECT_EQ(panels.Despawned, 1);
    // The map forgets the building at once, but the object itself goes with the next frame. Only
    // then does the handle read as null.
    engine.RunFrames(1);
    EXPECT_EQ(handle.Get(), nullptr) << "a despawned building reads as gone";
}

TEST_F(BuildingTest, TheBaysFollowTheBuildingAndAVehicleFindsItsBayThroughIt) {
    Building* house = Building::Spawn(EntityType::House1, 0, 1, false);
    // Moved but never landed, as the bays have to follow the position and not the landing.
    house->Move(Base());
    ASSERT_EQ(house->m_carParks.NumBays(), 2) << "the front slots of its level";
    const ParkingBay* bay = house->m_carParks.GetBay(0);
    // The unturned house is 2 wide and 3 deep. Its front row is therefore y + 2, and the road tile
    // of each bay lies one step further at y + 3.
    EXPECT_EQ(bay->DrivewayTilePos(), (Base() + Vector2i{1, 2})) << "slot 0 lies at the front's +X end";
    EXPECT_EQ(bay->RoadTilePos(), (Base() + Vector2i{1, 3}));

    house->Move(Base() + Vector2i{5, 0});
    // The same bay object reports the new place: 1 + 5 = 6 along x. Bays are not made again when
    // the building moves.
    EXPECT_EQ(bay->DrivewayTilePos(), (Base() + Vector2i{6, 2}));

    house->Rotate90(1);
    ASSERT_EQ(house->TileSize(), (Vector2i{3, 2}));
    // Read again after the turn, because turning an oblong footprint may shift its lowest corner.
    const Vector2i low = house->TilePos();
    const Vector2i drive = bay->DrivewayTilePos();
    EXPECT_EQ(bay->RoadTilePos() - drive, (Vector2i{1, 0})) << "turned, the front faces east";
    EXPECT_EQ(drive.x, low.x + 2) << "the driveway tile is the footprint's eastern column";
    EXPECT_TRUE(drive.y >= low.y && drive.y <= low.y + 1) << drive.ToString();

    Vehicle* parked = SpawnVehicle(Base());
    Vehicle* elsewhere = SpawnVehicle(Base());
    EXPECT_EQ(house->m_carParks.AssignVehicle(parked), 0);
    EXPECT_EQ(house->GetParkingBay(parked), bay);
    // A vehicle that was given no bay gets null, even though the house still has one free.
    EXPECT_EQ(house->GetParkingBay(elsewhere), nullptr);
    EXPECT_FALSE(house->IsUnoccupied());
}

TEST_F(BuildingTest, DespawnSendsTheVehiclesOfItsBaysAwayAndHandsOutNoMoreBays) {
    Building* house = Place(EntityType::House1, Base());
    ASSERT_NE(house, nullptr);
    Vehicle* commuter = SpawnVehicle(Base());
    commuter->AddBehaviour<MessageJournal>();
    MessageJournal::Received.clear();
    house->m_carParks.AssignVehicle(commuter);
    // One of the two bays is taken. The other has to be free here so that the same question after
    // the despawn proves something.
    ASSERT_TRUE(house->m_carParks.HasFreeBay());

    house->Despawn();
    EXPECT_EQ(MessageJournal::Received, std::vector<VehicleMessage>{VehicleMessage::ReassignBuildings});
    EXPECT_TRUE(house->m_carParks.IsDeactivated());
    EXPECT_FALSE(house->m_carParks.HasFreeBay());
    // Asking again for a vehicle that held a bay would otherwise return that bay. After the
    // despawn the answer is -1, like that for a full house.
    EXPECT_EQ(house->m_carParks.AssignVehicle(commuter), -1) << "its bay is taken back, not confirmed";
}

TEST_F(BuildingTest, TheFootprintOverlayIsBuiltForTheUnturnedFootprintAndShownOnlyWhileLifted) {
    // The overlay template has to be registered and named in the map before the spawn, and the
    // left slot added to the level, because the overlay is built during Spawn. That is also why
    // the template can be removed right afterwards.
    RegisterOverlayTemplate();
    map->m_buildingBasePrefab = kOverlayTemplate;
    Level(EntityType::House1).m_carParks.m_slotsAlongLeftEdge = {0};
    Building* house = Building::Spawn(EntityType::House1, 0, 1, false);
    platform::TemplateLibrary::Remove(kOverlayTemplate);
    ASSERT_NE(house->GridObject(), nullptr);
    const auto* overlay = house->GridObject()->GetComponent<BuildingGrid>();
    ASSERT_NE(overlay->m_meshFilterGrid->SharedMesh(), nullptr);
    EXPECT_EQ(overlay->m_meshFilterGrid->SharedMesh()->Name(), "grid 2x3");
    EXPECT_EQ(overlay->m_meshFilterGridOutline->SharedMesh()->Name(), "grid outline 2x3");
    EXPECT_EQ(overlay->m_textureDebug, BuildingGrid::SharedTexture());
    const platform::Transform* grid = house->GridObject()->GetTransform();
    // Markers are counted by object name. The house has two slots on the front and one on the
    // left, yet two markers are expected: one for each edge in use, not one for each slot.
    int markers = 0;
    for (size_t i = 0; i < grid->ChildCount(); ++i) {
        markers += grid->GetChild(i)->GetGameObject()->GetName() == "EdgeMarker" ? 1 : 0;
    }
    EXPECT_EQ(markers, 2) << "one on the front, one on the left";
    EXPECT_FALSE(house->GridObject()->ActiveSelf()) << "hidden until the building is picked up";

    house->Move(Base());
    house->SetLanded(Landing::Landed, Motion::Instant);
    EXPECT_FALSE(house->GridObject()->ActiveSelf());
    house->SetLanded(Landing::Lifted, Motion::Instant);
    EXPECT_TRUE(house->GridObject()->ActiveSelf()) << "shown while a card building is lifted";
    // Moving a lifted building runs the footprint test, which colours the overlay cells. Cell (1,
    // 2) is the far corner of the 2x3 grid, so a green there shows that the whole footprint was
    // gone through.
    house->Move(Base() + Vector2i{0, 1});
    EXPECT_EQ(BuildingGrid::GetColor(1, 2), platform::Color::Green()) << "the footprint test paints it";
}

TEST_F(BuildingTest, ALandedHouseMarksEachDrivewayTileWithoutRoadEveryFrame) {
    Building* house = Place(EntityType::House1, Base());
    ASSERT_NE(house, nullptr);
    BuildingTestAccess::Update(*house);
    EXPECT_EQ(RedLines(*house), 2) << "both tiles of its front lack road";

    // Starts a new frame before the next update, so that red lines drawn for the previous one do
    // not add to the count.
    engine.RunFrame();
    // Covers one of the two tiles in front of the house, at y + 3, and leaves the other without a
    // road.
    Road::Spawn(Base() + Vector2i{0, 3});
    BuildingTestAccess::Update(*house);
    EXPECT_EQ(RedLines(*house), 1);

    engine.RunFrame();
    house->SetLanded(Landing::Lifted, Motion::Instant);
    BuildingTestAccess::Update(*house);
    EXPECT_EQ(RedLines(*house), 0) << "a lifted building marks nothing";
}

// The order of the tiles is part of the contract and not just the set. With y pointing up, each
// list runs anticlockwise, starting on the +y side at the building's +x column.
TEST_F(BuildingTest, BordersOfOneByOneAndTwoByThreeRunInTheirOrder) {
    Building* small = Place(EntityType::House2, Base());
    const Vector2i b = Base();
    EXPECT_EQ(small->InnerBorder(), (std::vector<Vector2i>{b}));
    const std::vector<Vector2i> outer = {b + Vector2i{0, 1},   b + Vector2i{-1, 1}, b + Vector2i{-1, 0},
                                         b + Vector2i{-1, -1}, b + Vector2i{0, -1}, b + Vector2i{1, -1},
                                         b + Vector2i{1, 0},   b + Vector2i{1, 1}};
    EXPECT_EQ(small->OuterBorder(), outer);
    const std::vector<Vector2i> noCorners = {b + Vector2i{0, 1}, b + Vector2i{-1, 0}, b + Vector2i{0, -1},
                                             b + Vector2i{1, 0}};
    EXPECT_EQ(small->OuterBorderNoCorners(), noCorners);

    const Vector2i h = Base() + Vector2i{10, 0};
    Building* house = Place(EntityType::House1, h);
    auto at = [h](int x, int y) {
        return h + Vector2i{x, y};
    };
    EXPECT_EQ(house->InnerBorder(),
              (std::vector<Vector2i>{at(1, 2), at(0, 2), at(0, 1), at(0, 0), at(1, 0), at(1, 1)}));
    // The outer ring of a 2x3 footprint has 2 * (2 + 3) = 10 side tiles and 4 corners, 14 in all.
    // Without the corners 10 remain, which the last check counts.
    EXPECT_EQ(
        house->OuterBorder(),
        (std::vector<Vector2i>{at(1, 3), at(0, 3), at(-1, 3), at(-1, 2), at(-1, 1), at(-1, 0), at(-1, -1),
                               at(0, -1), at(1, -1), at(2, -1), at(2, 0), at(2, 1), at(2, 2), at(2, 3)}));
    EXPECT_EQ(house->OuterBorderNoCorners().size(), 10u);
}

// Distance is the larger of the two axis steps, so {2, 1} and {2, 2} are both 2 apart. Adjacency
// between buildings is a separate rule: the first of these counts as adjacent and the second does
// not. It is asked from both sides, as the answer must not depend on which building asks.
TEST_F(BuildingTest, NeighbourhoodQueriesCountNearOffsetsOnly) {
    struct Row {
        Vector2i Offset;
        bool Adjacent;
        int Distance;
    };
    const std::vector<Row> rows = {
        {{1, 0}, true, 1}, {{2, 1}, true, 2}, {{1, 2}, true, 2}, {{3, 0}, false, 3}, {{2, 2}, false, 2},
    };
    Building* first = Place(EntityType::House2, Base());
    for (const Row& row : rows) {
        Building* second = Place(EntityType::House2, Base() + row.Offset);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->BuildingAdjacentToBuilding(*second), row.Adjacent) << row.Offset.ToString();
        EXPECT_EQ(second->BuildingAdjacentToBuilding(*first), row.Adjacent) << row.Offset.ToString();
        EXPECT_EQ(first->GetTileDistanceFromBuilding(*second), row.Distance) << row.Offset.ToString();
        EXPECT_EQ(first->GetTileDistanceFromEdge(Base() + row.Offset), row.Distance) << row.Offset.ToString();
        second->Despawn();
        engine.RunFrames(1);
    }
    // The version that takes a tile is stricter: sharing a side counts, touching at a corner does
    // not.
    EXPECT_TRUE(first->AdjacentToBuilding(Base() + Vector2i{0, -1}));
    EXPECT_FALSE(first->AdjacentToBuilding(Base() + Vector2i{1, 1}));
}

TEST_F(BuildingTest, SurroundingCommuteBuildingsAreDistinctAndReadAsGoneOnceDespawned) {
    Building* centre = Place(EntityType::Decoration1, Base());
    // From (1, -1) the 2x3 house covers x 1 to 2 and y -1 to 1, so it fills the whole right-hand
    // column of the centre's border. The second decoration also touches the centre but is no
    // commute building and must be left out.
    Building* house = Place(EntityType::House1, Base() + Vector2i{1, -1});
    Place(EntityType::Decoration1, Base() + Vector2i{-1, 0});
    ASSERT_NE(house, nullptr);
    const auto& around = centre->GetSurroundingCommuteBuildings();
    ASSERT_EQ(around.size(), 1u) << "the house covers three border tiles and is listed once";
    EXPECT_EQ(around[0].Get(), house);
    house->Despawn();
    engine.RunFrames(1);
    // The list holds handles, so the entry stays and reads as null. This is checked before the
    // list is asked for again, since the new query leaves the house out.
    EXPECT_EQ(around[0].Get(), nullptr);
    EXPECT_TRUE(centre->GetSurroundingCommuteBuildings().empty());
}

TEST_F(BuildingTest, ModeChangesFollowTheTableAndABurningBuildingStaysBurning) {
    Building* building = Place(EntityType::House2, Base());
    building->SetSelected(true);
    EXPECT_EQ(building->GetMode(), Mode::Selected);
    building->SetDisasterActive(true);
    EXPECT_EQ(building->GetMode(), Mode::DisasterActive);
    building->OnSelected();
    EXPECT_EQ(building->GetMode(), Mode::DisasterActive);
    building->OnDeselected();
    // Selecting and deselecting must both leave a burning building alone. If deselecting went
    // straight back to Normal, closing a dialog would end the disaster mode.
    EXPECT_EQ(building->GetMode(), Mode::DisasterActive) << "a dialog's deselect does not put out the fire";
    building->SetDisasterActive(false);
    EXPECT_EQ(building->GetMode(), Mode::Normal);
    building->SetSelected(true);
    // Ending a disaster returns to Normal from Selected as well, even though nothing was burning.
    building->SetDisasterActive(false);
    EXPECT_EQ(building->GetMode(), Mode::Normal);

    building->SetLanded(Landing::Lifted, Motion::Instant);
    building->SetSelected(true);
    // Neither selection nor fire changes the mode of a building in the air. It has to land before
    // either can apply.
    building->SetDisasterActive(true);
    EXPECT_EQ(building->GetMode(), Mode::Lifted) << "lifted buildings ignore both";
}

TEST_F(BuildingTest, RenderStateFollowsTheMode) {
    Building* building = Place(EntityType::House2, Base());
    // A reference, so each check sees what the latest Update wrote. Changing the mode alone does
    // not alter the model's settings, which is why each change is followed by an Update.
    const BuildingModel& model = building->Model();
    BuildingTestAccess::Update(*building);
    EXPECT_TRUE(model.SunEnabled);
    EXPECT_EQ(model.OutlineIndex, BuildingModel::OutlineIndexNone);
    EXPECT_EQ(model.DrawMode, BuildingModel::ModelDrawMode::Normal);
    EXPECT_FLOAT_EQ(model.TintColor.a, 0.0f) << "a powered grey box is not darkened";

    building->SetSelected(true);
    BuildingTestAccess::Update(*building);
    EXPECT_EQ(model.OutlineIndex, 0);

    building->SetLanded(Landing::Lifted, Motion::Instant);
    BuildingTestAccess::Update(*building);
    EXPECT_FALSE(model.SunEnabled);
    EXPECT_EQ(model.DrawMode, BuildingModel::ModelDrawMode::Faded);
    EXPECT_TRUE(model.FadeIncludesGround);
    EXPECT_EQ(model.OutlineIndex, BuildingModel::OutlineIndexNone);
    // The tile position stays as it is. Only the model is raised, by the building's own lift
    // distance.
    EXPECT_EQ(model.LocalPosition, platform::Vector3::Up() * building->LiftBuildingDistance());
}

TEST_F(BuildingTest, ASelectedBuildingDimsTheSceneInEveryFrame) {
    auto* outline = platform::GameObject::Create("Outline")->AddComponent<OutlineCamera>();
    Building* building = Place(EntityType::House2, Base());
    outline->SetDimming(false);
    BuildingTestAccess::Update(*building);
    EXPECT_FLOAT_EQ(outline->OutsideAlpha(), 1.0f) << "a building that is not selected dims nothing";

    building->SetSelected(true);
    for (int frame = 0; frame < 2; ++frame) {
        // Dimming is switched off before every update. The 0.5 in the second round thus proves
        // that the selected building asks for it again on each frame and not just when it is
        // selected.
        outline->SetDimming(false);
        BuildingTestAccess::Update(*building);
        EXPECT_FLOAT_EQ(outline->OutsideAlpha(), 0.5f) << "frame " << frame;
    }
}

TEST_F(BuildingTest, TheFadedMeshIsRebuiltInEveryFrameOfALiftButNotOnceItHovers) {
    auto* faded = platform::GameObject::Create("Faded")->AddComponent<FadedBuildingManager>();
    // The manager rebuilds only while it holds a faded part.
    faded->AddMesh(platform::GameObject::Create("Part")->AddComponent<platform::MeshFilter>());
    Building* building = Place(EntityType::House2, Base());
    building->SetLanded(Landing::Lifted, Motion::Animated);
    ASSERT_TRUE(building->IsAnimatingLiftDrop());
    // Lets the lift get under way and the manager finish the rebuild caused by adding the part, so
    // that the loop starts from a clean state.
    engine.RunFrames(2);
    // Each round goes from clean to dirty through Update and back to clean by running a frame.
    // Without the check before Update, a flag left over from the previous round could pass for a
    // new one.
    for (int frame = 0; frame < 3 && building->IsAnimatingLiftDrop(); ++frame) {
        ASSERT_FALSE(faded->IsDirty());
        BuildingTestAccess::Update(*building);
        EXPECT_TRUE(faded->IsDirty()) << "frame " << frame << " of the lift";
        engine.RunFrames(1);
    }
    // Waits for the lift to end, but for at most 200 frames. The assertion after it catches a lift
    // that never finishes.
    for (int frame = 0; frame < 200 && building->IsAnimatingLiftDrop(); ++frame) {
        engine.RunFrames(1);
    }
    ASSERT_FALSE(building->IsAnimatingLiftDrop());
    // One more frame clears the flag set during the last part of the lift, so what is tested is
    // the update of a building at rest.
    engine.RunFrames(1);
    BuildingTestAccess::Update(*building);
    EXPECT_FALSE(faded->IsDirty()) << "a hovering building that does not move needs no rebuild";
}

// FarmA gets two slots and should draw two magenta and two white lines, but only with the display
// on. Decoration1 is given a slot as well and still draws nothing, so having a bay is not enough
// by itself.
TEST_F(BuildingTest, SpecialBuildingsDrawTheirDrivewaysWhileTheParkingBayDisplayIsOn) {
    struct Case {
        EntityType Type;
        bool Display;
        int Magenta;
        int White;
    };
    const Case cases[] = {
        {EntityType::FarmA, true, 2, 2},
        {EntityType::FarmA, false, 0, 0},
        {EntityType::Decoration1, true, 0, 0},
    };
    building_test::LoadingController controller;
    Level(EntityType::FarmA).m_carParks.m_slotsAlongFrontEdge = {0, 1};
    Level(EntityType::Decoration1).m_carParks.m_slotsAlongFrontEdge = {0};
    const auto count = [](platform::Color colour) {
        const auto& lines = DebugGraphics::Lines();
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const DebugGraphics::Line& line) { return line.Col == colour; }));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumToString(c.Type) + (c.Display ? " shown" : " hidden"));
        // Drops the lines of the previous case, which would otherwise be counted with this one.
        engine.RunFrame();
        controller.ParkingBays = c.Display;
        Building* building = Place(c.Type, Base());
        ASSERT_NE(building, nullptr);
        BuildingTestAccess::Update(*building);
        EXPECT_EQ(count(platform::Color::Magenta()), c.Magenta);
        EXPECT_EQ(count(platform::Color::White()), c.White);
        building->Despawn();
    }
}

TEST_F(BuildingTest, ABurningBuildingPulsesRedOverTwoSeconds) {
    Building* building = Place(EntityType::House2, Base());
    building->SetDisasterActive(true);
    float lowest = 1.0f;
    float highest = 0.0f;
    // 150 frames are 2.5 seconds, more than one full pulse, so both the dimmest and the brightest
    // point are passed.
    for (int frame = 0; frame < 150; ++frame) {
        engine.RunFrames(1);
        BuildingTestAccess::Update(*building);
        const float phase = std::fmod(platform::Time::ScaledTime(), 2.0f);
        // A triangle wave between 0.2 and 1.0 over two seconds. It gives 0.6 at 0.5 s, 1.0 at 1 s,
        // and 0.6 again at 1.5 s on the way down.
        const float expected = 0.2f + 0.8f * (phase <= 1.0f ? phase : 2.0f - phase);
        ASSERT_NEAR(building->Model().TintColor_I.a, expected, 1e-4f) << frame;
        EXPECT_FLOAT_EQ(building->Model().TintColor_I.r, 1.0f);
        // The pulse must be the same on the illuminated translucent parts, or these would stand
        // out from the rest.
        EXPECT_EQ(building->Model().TintColor_I_T, building->Model().TintColor_I);
        lowest = std::min(lowest, expected);
        highest = std::max(highest, expected);
    }
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.95f);
}

TEST_F(BuildingTest, TheStatusIconChangesOnlyWhenTheReasonChanges) {
    Building* building = Place(EntityType::House2, Base());
    building->IsConnectedToRoad = false;
    building->IsConnectedToCity = false;
    BuildingTestAccess::Update(*building);
    // Nothing has changed since the first update, so this one must not report NoRoad a second
    // time.
    BuildingTestAccess::Update(*building);
    EXPECT_EQ(panels.Statuses, (std::vector<Status>{Status::NoRoad}));
    building->IsConnectedToRoad = true;
    BuildingTestAccess::Update(*building);
    building->IsConnectedToCity = true;
    BuildingTestAccess::Update(*building);
    // As each obstacle is removed the next one shows: first the road, then the link to the city,
    // then the lack of citizens. A single reason is reported at a time.
    EXPECT_EQ(panels.Statuses,
              (std::vector<Status>{Status::NoRoad, Status::NoConnection, Status::NoCitizens}));
    EXPECT_EQ(building->ActiveStatus(), Status::NoCitizens);
}

TEST_F(BuildingTest, OnTheTitleScreenOnlyTheLookIsStepped) {
    Building* building = Place(EntityType::House2, Base());
    // Set after the building has been placed, so only the update runs in this state. It still sets
    // up the model's look but has to skip the status logic, which would otherwise have reported a
    // reason.
    Game::State = GameState::TitleScreen();
    BuildingTestAccess::Update(*building);
    EXPECT_TRUE(panels.Statuses.empty());
    EXPECT_TRUE(building->Model().SunEnabled);
}

} // namespace
