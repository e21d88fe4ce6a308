/*
 * Pins down the map's geometry: where the nested full, game and play grids lie, how tiles and
 * world positions convert, and what is drawn for them. Most tests question the fixture's default
 * map directly and compare with numbers worked out by hand. Two tests need other settings, so they
 * destroy that map first and create their own, because a second map is refused while one is
 * registered. The drawing tests look at meshes and transforms, or run frames and read the debug
 * lines through a probe component.
 */
#include "MapFixture.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "render/DebugGraphics.h"

#include <string>

namespace {

using map_test::MapFixture;
using platform::Vector3;

// Compared by component, so a failure names the axis along with the given label.
void ExpectVector(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

using MapGeometryTest = MapFixture;

TEST_F(MapGeometryTest, DefaultGeometryMatchesTheGridTable) {
    EXPECT_EQ(map->FullGridBottomLeftTile(), Vector2i(0, 0));
    ExpectVector(map->FullGridCentrePos(), {0, 0, 0}, "full centre");
    // The full grid is 130 x 130 tiles centred on the origin, so its corner is at -65. The game
    // grid's corner tile (30, 40) follows as -65 + 30 = -35 and -65 + 40 = -25.
    ExpectVector(map->FullGridBottomLeftPos(), {-65, 0, -65}, "full corner");
    EXPECT_EQ(map->GameGridBottomLeftTile(), Vector2i(30, 40));
    ExpectVector(map->GameGridBottomLeftPos(), {-35, 0, -25}, "game corner");
    ExpectVector(map->GameGridCentrePos(), {0, 0, 0}, "game centre");
    EXPECT_EQ(map->PlayGridBottomLeftTile(), Vector2i(30, 41));
    ExpectVector(map->PlayGridBottomLeftPos(), {-35, 0, -24}, "play corner");
    // The play grid is 70 x 42 tiles from (-35, -24), so its centre is at -35 + 35 = 0 and -24 +
    // 21 = -3.
    ExpectVector(map->PlayGridCentrePos(), {0, 0, -3}, "play centre");
    EXPECT_EQ(map->GateTilePos(), Vector2i(65, 83));
    ASSERT_NE(map->GateAStarTile(), nullptr);
    // Search tiles are counted from the game grid's corner: (65, 83) - (30, 40) = (35, 43).
    EXPECT_EQ(map->GateAStarTile()->m_pos, Vector2i(35, 43));
    EXPECT_EQ(map->GetFallbackTilePos(), Vector2i(65, 90));

    // Corners of each grid and the first tile beyond them.
    EXPECT_TRUE(map->IsInGameGrid({30, 40}));
    EXPECT_TRUE(map->IsInGameGrid({99, 89}));
    EXPECT_FALSE(map->IsInGameGrid({29, 40}));
    EXPECT_FALSE(map->IsInGameGrid({99, 90}));
    EXPECT_TRUE(map->IsInPlayGrid({30, 41}));
    EXPECT_TRUE(map->IsInPlayGrid({99, 82}));
    EXPECT_FALSE(map->IsInPlayGrid({30, 40}));
    // The gate's row, 83, is the first above the play grid, whose top row is 41 + 42 - 1 = 82.
    EXPECT_FALSE(map->IsInPlayGrid({65, 83}));
    EXPECT_TRUE(map->IsInFullGrid({129, 129}));
    EXPECT_FALSE(map->IsInFullGrid({130, 0}));
    EXPECT_FALSE(map->IsInFullGrid({0, -1}));

    EXPECT_TRUE(map->IsOnHighway({65, 89}));
    // The highway is a matter of the row alone, so a tile far outside the full grid still counts.
    EXPECT_TRUE(map->IsOnHighway({-400, 89}));
    EXPECT_FALSE(map->IsOnHighway({65, 88}));
    EXPECT_TRUE(map->IsStartingRoad({65, 82}));
    EXPECT_FALSE(map->IsStartingRoad({65, 83}));
}

TEST_F(MapGeometryTest, FootprintGridTestsNeedTheWholeFootprintInside) {
    struct Case {
        Vector2i Tile;
        Vector2i Size;
        bool InFull;
        bool InGame;
        bool InPlay;
    };
    // The last tile covered decides. (98, 81) with size 2 x 2 ends at (99, 82), the top corner of
    // the play grid. (98, 82) ends in row 83, out of the play grid but inside the game grid, and
    // (99, 81) ends in column 100, outside both. A footprint of zero size covers nothing beyond
    // its own tile and passes.
    const Case cases[] = {
        {{30, 41}, {2, 2}, true, true, true},      {{98, 81}, {2, 2}, true, true, true},
        {{99, 81}, {2, 2}, true, false, false},    {{98, 82}, {2, 2}, true, true, false},
        {{30, 40}, {2, 2}, true, true, false},     {{128, 128}, {2, 2}, true, false, false},
        {{129, 128}, {2, 2}, false, false, false}, {{-1, 50}, {2, 2}, false, false, false},
        {{40, 50}, {0, 0}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tile.ToString() + " size " + c.Size.ToString());
        EXPECT_EQ(map->IsInFullGrid(c.Tile, c.Size), c.InFull);
        EXPECT_EQ(map->IsInGameGrid(c.Tile, c.Size), c.InGame);
        EXPECT_EQ(map->IsInPlayGrid(c.Tile, c.Size), c.InPlay);
    }
}

TEST_F(MapGeometryTest, TileAndWorldConversionsClampOrTruncateAsNamed) {
    // A tile converts to its centre, half a tile in from the corner: -65 + 0.5 = -64.5.
    ExpectVector(map->TilePosToWorldPos({0, 0}), {-64.5f, 0, -64.5f}, "first tile");
    ExpectVector(map->TilePosToWorldPos({-5, 200}), map->TilePosToWorldPos({0, 129}), "clamped tile");
    // With a size the result is the footprint's centre: -65 + 65 + 2 / 2 = 1 and -65 + 83 + 3 / 2
    // = 19.5.
    ExpectVector(map->TilePosToWorldPos({65, 83}, {2, 3}), {1.0f, 0, 19.5f}, "footprint centre");
    // The highest tile a 2 x 3 footprint can start from is (130 - 2, 130 - 3) = (128, 127).
    ExpectVector(map->TilePosToWorldPos({129, 129}, {2, 3}), map->TilePosToWorldPos({128, 127}, {2, 3}),
                 "footprint clamped so it fits");

    struct Case {
        Vector3 World;
        Vector2i Unclamped;
        Vector2i Clamped;
    };
    // The fraction is cut off towards zero, not rounded down. -65.5 lies half a tile outside, at
    // -0.5, and still gives tile 0, while -66.5 gives -1.5 and so -1. Values too large for an int
    // end at its limits, which the clamped form then brings to 129 and 0. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {{-65.5f, 0, 0}, {0, 65}, {0, 65}},
        {{-66.5f, 0, 0}, {-1, 65}, {0, 65}},
        {{0.99f, 0, -0.01f}, {65, 64}, {65, 64}},
        {{80.0f, 0, 70.0f}, {145, 135}, {129, 129}},
        {{1e30f, 0, -1e30f}, {2147483647, -2147483647 - 1}, {129, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Unclamped.ToString());
        EXPECT_EQ(map->WorldPosToTilePosUnclamped(c.World), c.Unclamped);
        EXPECT_EQ(map->WorldPosToTilePos(c.World), c.Clamped);
    }

    // A footprint centred on a position: round((p - corner) - size / 2), halves to the even neighbour.
    EXPECT_EQ(map->WorldPosToTilePosUnclamped(Vector3{1.0f, 0, 19.5f}, {2, 3}), Vector2i(65, 83));
    EXPECT_EQ(map->WorldPosToTilePosUnclamped(Vector3{0.5f, 0, 0.5f}, {1, 1}), Vector2i(65, 65));
    // x gives 65.5 - 1 = 64.5 and goes down to 64, z gives 66.5 - 1 = 65.5 and goes up to 66. Both
    // are halves, and rounding them upwards alike would give 65 for x.
    EXPECT_EQ(map->WorldPosToTilePosUnclamped(Vector3{0.5f, 0, 1.5f}, {2, 2}), Vector2i(64, 66));
    EXPECT_EQ(map->WorldPosToTilePosUnclamped(Vector3{1.5f, 0, 2.5f}, {2, 2}), Vector2i(66, 66));
    // x gives -70 + 65 - 1.5 = -6.5 and is held at 0; z gives 133.5 and is held at 130 - 3 = 127,
    // the last start that fits.
    EXPECT_EQ(map->WorldPosToTilePos(Vector3{-70.0f, 0, 70.0f}, {3, 3}), Vector2i(0, 127));

    EXPECT_EQ(map->ClampTilePos({-3, 131}), Vector2i(0, 129));
    // The size lowers the upper limit, 130 - 4 = 126, but not the lower one, which stays 0.
    EXPECT_EQ(map->ClampTilePos({200, -1}, {4, 2}), Vector2i(126, 0));
    EXPECT_EQ(map->TilePosToAStarPos({65, 83}), Vector2i(35, 43));
    EXPECT_EQ(map->AStarPosToTilePos({0, 0}), Vector2i(30, 40));
    // Column 29 is inside the full grid but left of the game grid, which is the part that has
    // search tiles.
    EXPECT_EQ(map->GetAStarTile({29, 60}), nullptr);
    EXPECT_EQ(map->GetAStarTile({99, 89})->m_pos, Vector2i(69, 49));
}

TEST_F(MapGeometryTest, UnitSizeScalesWorldPositionsButNotTiles) {
    // The old map has to go at once, or the new one would be refused. The fixture's map pointer
    // must not be used after this.
    platform::DestroyImmediate(map->GetGameObject());
    Map* doubled = CreateMap([](Map& m) { m.m_unitSize = 2.0f; });
    ASSERT_EQ(Map::Instance, doubled);
    ExpectVector(doubled->FullGridBottomLeftPos(), {-130, 0, -130}, "full corner");
    ExpectVector(doubled->GameGridBottomLeftPos(), {-70, 0, -50}, "game corner");
    ExpectVector(doubled->PlayGridCentrePos(), {0, 0, -6}, "play centre");
    // The corner is at -130 and half a tile is now 1, which gives -129.
    ExpectVector(doubled->TilePosToWorldPos({0, 0}), {-129, 0, -129}, "first tile");
    EXPECT_EQ(doubled->GameGridBottomLeftTile(), Vector2i(30, 40));
    EXPECT_EQ(doubled->PlayGridBottomLeftTile(), Vector2i(30, 41));
    EXPECT_EQ(doubled->GateTilePos(), Vector2i(65, 83));
    // Tile (77, 50) has its centre at -130 + 77.5 * 2 = 25 and -130 + 50.5 * 2 = -29; dividing by
    // the unit size on the way back gives 77.5 and 50.5, cut to the same tile.
    EXPECT_EQ(doubled->WorldPosToTilePos(doubled->TilePosToWorldPos({77, 50})), Vector2i(77, 50));
}

TEST_F(MapGeometryTest, ASecondMapIsRefusedWithTheConventionalWarning) {
    platform::LogCapture log;
    // Held in a Ref, which reads as null once the object is gone; a plain pointer could not be
    // checked after the frame.
    platform::Ref<Map> second = CreateMap();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "attempted to create more than one Map instance"));
    EXPECT_EQ(Map::Instance, map);
    engine.RunFrame();
    EXPECT_EQ(second.Get(), nullptr);
    // Removing the refused map must not clear the registration of the first one, while destroying
    // the first one, below, does.
    EXPECT_EQ(Map::Instance, map);
    platform::DestroyImmediate(map->GetGameObject());
    EXPECT_EQ(Map::Instance, nullptr);
}

TEST_F(MapGeometryTest, GroundPlanesCoverTheirGridsInTheirColours) {
    platform::Renderer* play = map->m_playGridTerrainRenderer.Get();
    platform::Renderer* full = map->m_fullGridTerrainRenderer.Get();
    platform::Renderer* lines = map->m_fullGridLinesRenderer.Get();
    ASSERT_NE(play, nullptr);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(lines, nullptr);

    // The two planes lie 0.01 apart in height, with the play plane on top. Their scales equal the
    // grid sizes in tiles at the default unit size of 1.
    ExpectVector(play->GetTransform()->Position(), {0, -0.01f, -3}, "play plane");
    ExpectVector(play->GetTransform()->LocalScale(), {70, 1, 42}, "play scale");
    ExpectVector(full->GetTransform()->Position(), {0, -0.02f, 0}, "full plane");
    ExpectVector(full->GetTransform()->LocalScale(), {130, 1, 130}, "full scale");
    ExpectVector(lines->GetTransform()->LocalScale(), {130, 1, 130}, "grid lines scale");
    EXPECT_FALSE(lines->GetGameObject()->ActiveSelf());

    const auto colours = [](platform::Renderer* renderer) {
        return renderer->GetComponent<platform::MeshFilter>()->SharedMesh()->Colors32();
    };
    // The loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(colours(play).empty());
    for (platform::Color32 c : colours(play)) {
        EXPECT_EQ(c, platform::Color32(189, 245, 101, 255));
    }
    for (platform::Color32 c : colours(full)) {
        EXPECT_EQ(c, platform::Color32(134, 169, 78, 255));
    }
    // The play plane lies inside the wider land, slightly above it.
    const platform::Bounds playBounds = play->WorldBounds();
    const platform::Bounds fullBounds = full->WorldBounds();
    EXPECT_FLOAT_EQ(playBounds.Size().x, 70.0f);
    EXPECT_FLOAT_EQ(playBounds.Size().z, 42.0f);
    EXPECT_FLOAT_EQ(fullBounds.Size().x, 130.0f);
    EXPECT_GT(playBounds.center.y, fullBounds.center.y);
}

// Whether the renderer's triangles cover the world point (x, z), seen from above.
bool Covers(const platform::Renderer& renderer, float x, float z) {
    const platform::Mesh& mesh = *renderer.GetComponent<platform::MeshFilter>()->SharedMesh();
    const platform::Matrix4x4 toWorld = renderer.GetTransform()->LocalToWorldMatrix();
    const std::vector<int>& triangles = mesh.Triangles();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vector3 corner[3];
        for (size_t k = 0; k < 3; ++k) {
            // The mesh is stretched to the grid's size by its transform, so the raw vertices
            // cannot be compared with world positions.
            corner[k] = toWorld.MultiplyPoint(mesh.Vertices()[static_cast<size_t>(triangles[i + k])]);
        }
        const auto side = [&](Vector3 a, Vector3 b) {
            // The cross product of the edge and the vector to the point. For an edge from (0, 0)
            // to (1, 0) and the point (0.5, 0.5) it is 1 * 0.5 - 0 * 0.5 = 0.5, and on the other
            // side of the edge it is negative.
            return (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
        };
        const float s0 = side(corner[0], corner[1]);
        const float s1 = side(corner[1], corner[2]);
        const float s2 = side(corner[2], corner[0]);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) {
            return true;
        }
    }
    return false;
}

TEST_F(MapGeometryTest, TheGroundIsDrawnOnceExceptAThinSeamUnderThePlayGridsEdge) {
    const platform::Renderer& play = *map->m_playGridTerrainRenderer.Get();
    const platform::Renderer& full = *map->m_fullGridTerrainRenderer.Get();
    // The play grid spans x -35..35 and z -24..18; the full grid -65..65 on both.
    struct Probe {
        float X;
        float Z;
        bool Play;
        bool Full;
    };
    // The full plane has a hole under the play grid, slightly smaller than it. At x = 34.9 the
    // play plane is alone, at 34.98 both are present, and at 35.1 the full plane is alone, so the
    // overlap is less than 0.1 wide. The last probe, at x = 66, lies beyond both.
    const Probe probes[] = {
        {0.0f, -3.0f, true, false},   {34.9f, 17.9f, true, false}, {-34.9f, -23.9f, true, false},
        {34.98f, 0.0f, true, true},   {0.0f, 17.98f, true, true},  {35.1f, 0.0f, false, true},
        {0.0f, -24.1f, false, true},  {64.9f, 64.9f, false, true}, {-64.9f, -64.9f, false, true},
        {-40.0f, 30.0f, false, true}, {66.0f, 0.0f, false, false},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(Covers(play, probe.X, probe.Z), probe.Play)
            << "play plane at " << probe.X << ", " << probe.Z;
        EXPECT_EQ(Covers(full, probe.X, probe.Z), probe.Full)
            << "full plane at " << probe.X << ", " << probe.Z;
    }
}

// Copies the debug lines of the frame in its late step, which runs after the map's.
class LineProbe : public platform::Component {
public:
    std::vector<DebugGraphics::Line> Lines;

protected:
    // Assigned and not appended, so after several frames the probe holds the lines of the last
    // one.
    void LateUpdate() override { Lines = DebugGraphics::Lines(); }
};

TEST_F(MapGeometryTest, GridLinesStayOnAndOutlineBothGridsEveryFrame) {
    platform::DestroyImmediate(map->GetGameObject());
    // The flag is set through the configure callback, because the map reads it while it is being
    // created.
    Map* withLines = CreateMap([](Map& m) { m.m_gridlinesStayOn = true; });
    EXPECT_TRUE(withLines->m_fullGridLinesRenderer->GetGameObject()->ActiveSelf());
    auto* probe = platform::GameObject::Create("Probe")->AddComponent<LineProbe>();
    // Two frames show that the outlines are drawn anew without piling up: the count below must be
    // 8, not 16.
    engine.RunFrames(2);

    struct Expected {
        Vector3 Start;
        Vector3 End;
        platform::Color Col;
        float Width;
    };
    const platform::Color red = platform::Color::Red();
    const platform::Color white = platform::Color::White();
    // The order matters, as lines are compared by index: the play grid's four red edges come
    // first, then the full grid's four white ones. Each outline starts at the lower left corner,
    // goes up the left side and runs round until it closes.
    const Expected expected[] = {
        {{-35, 0.2f, -24}, {-35, 0.2f, 18}, red, 0.2f},   {{-35, 0.2f, 18}, {35, 0.2f, 18}, red, 0.2f},
        {{35, 0.2f, 18}, {35, 0.2f, -24}, red, 0.2f},     {{35, 0.2f, -24}, {-35, 0.2f, -24}, red, 0.2f},
        {{-65, 0.1f, -65}, {-65, 0.1f, 65}, white, 0.1f}, {{-65, 0.1f, 65}, {65, 0.1f, 65}, white, 0.1f},
        {{65, 0.1f, 65}, {65, 0.1f, -65}, white, 0.1f},   {{65, 0.1f, -65}, {-65, 0.1f, -65}, white, 0.1f},
    };
    // Fatal on a mismatch, since the loop below indexes eight lines.
    ASSERT_EQ(probe->Lines.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ExpectVector(probe->Lines[i].Start, expected[i].Start, "start");
        ExpectVector(probe->Lines[i].End, expected[i].End, "end");
        EXPECT_EQ(probe->Lines[i].Col, expected[i].Col);
        EXPECT_FLOAT_EQ(probe->Lines[i].Width, expected[i].Width);
    }
}

TEST_F(MapGeometryTest, NoOutlinesWhileTheGridLinesAreHidden) {
    // The fixture's map leaves the grid lines at their default, which is hidden, so its late step
    // must add no lines.
    auto* probe = platform::GameObject::Create("Probe")->AddComponent<LineProbe>();
    engine.RunFrame();
    EXPECT_TRUE(probe->Lines.empty());
}

} // namespace
