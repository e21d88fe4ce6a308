/*
 * Checks the grid drawn under a building: a mesh with one inset quad per tile, a mesh of strips
 * for the lines between and around them, markers on the sides with bays, and a shared colour map.
 * Each tile quad samples one texel of that map, so setting a texel and applying the map recolours
 * a tile without touching the mesh. The mesh tests reduce the vertices to flat rectangles and
 * compare positions. The colour map is static and survives from test to test, so its test clears
 * it first and counts uploads relative to that point.
 */
#include "buildings/BuildingGrid.h"

#include "platform/math/Random.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Vector3;

// The bounds are strict: a point exactly on a border belongs to neither neighbour.
struct Rect {
    float X0, Z0, X1, Z1;
    bool Contains(float x, float z) const { return x > X0 && x < X1 && z > Z0 && z < Z1; }
};

// Quad q spans vertices 4q .. 4q + 3.
std::vector<Rect> Quads(const platform::Mesh& mesh) {
    std::vector<Rect> quads;
    const auto& v = mesh.Vertices();
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
        // Vertices 0 and 2 of a quad are opposite corners, and taking min and max makes the result
        // independent of the direction in which the corners run.
        quads.push_back({std::min(v[q].x, v[q + 2].x), std::min(v[q].z, v[q + 2].z),
                         std::max(v[q].x, v[q + 2].x), std::max(v[q].z, v[q + 2].z)});
    }
    return quads;
}

class BuildingGridTest : public ::testing::Test {
protected:
    // The console switch is global to the log, so TearDown() has to turn it back on for other
    // tests.
    void SetUp() override { platform::Log::SetConsoleEnabled(false); }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    platform::Engine m_engine;
};

// The tile reaches from -0.5 to 0.5. An outer line is 0.05 wide and lies wholly inside the
// footprint, which leaves the quad -0.45 to 0.45.
TEST_F(BuildingGridTest, AOneTileFootprintIsInsetAndFramedByFourStrips) {
    const auto tiles = BuildingGrid::BuildTileMesh({1, 1}, 1.0f);
    EXPECT_EQ(tiles->Name(), "grid 1x1");
    ASSERT_EQ(Quads(*tiles).size(), 1u);
    const Rect quad = Quads(*tiles)[0];
    EXPECT_FLOAT_EQ(quad.X0, -0.45f);
    EXPECT_FLOAT_EQ(quad.X1, 0.45f);
    EXPECT_FLOAT_EQ(quad.Z0, -0.45f);
    EXPECT_FLOAT_EQ(quad.Z1, 0.45f);
    EXPECT_EQ(tiles->Triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0}));

    const auto outline = BuildingGrid::BuildOutlineMesh({1, 1}, 1.0f);
    EXPECT_EQ(outline->Name(), "grid outline 1x1");
    const std::vector<Rect> strips = Quads(*outline);
    ASSERT_EQ(strips.size(), 4u);
    for (const Rect& strip : strips) {
        EXPECT_NEAR(std::min(strip.X1 - strip.X0, strip.Z1 - strip.Z0), 0.05f, 1e-6f);
    }
    for (const platform::Color32 color : outline->Colors32()) {
        EXPECT_EQ(color, platform::Color32(0, 0, 0, 255));
    }
}

// A line between two tiles is split evenly: the left tile ends at 0 - 0.025 and the right one
// starts at 0.025. An outer line instead takes its full 0.05 from the one tile beside it.
TEST_F(BuildingGridTest, NeighbouringTilesShareOneStripCentredOnTheirEdge) {
    const std::vector<Rect> quads = Quads(*BuildingGrid::BuildTileMesh({2, 1}, 1.0f));
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[1].X0 - quads[0].X1, 0.05f, 1e-6f);
    EXPECT_NEAR(quads[0].X1, -0.025f, 1e-6f);
    const std::vector<Rect> strips = Quads(*BuildingGrid::BuildOutlineMesh({2, 1}, 1.0f));
    // Two lines along x bound the single row and three lines along z bound the two columns. The
    // lines along x come first, so index 3 is the middle one of the others.
    ASSERT_EQ(strips.size(), 2u + 3u);
    const Rect middle = strips[3];
    EXPECT_NEAR(middle.X0, -0.025f, 1e-6f);
    EXPECT_NEAR(middle.X1, 0.025f, 1e-6f);
}

// Every point of the footprint lies on exactly one tile quad or on the grid lines, never on both and never
// on neither; and each quad samples the centre of its own cell.
TEST_F(BuildingGridTest, QuadsAndStripsTileTheFootprintAndEachQuadSamplesItsCell) {
    // A fixed seed keeps the sampled points the same on each run, so a failure can be repeated.
    platform::RandomSource random(7);
    for (const Vector2i size : {Vector2i{1, 1}, Vector2i{2, 1}, Vector2i{2, 3}, Vector2i{4, 4}}) {
        for (const float unit : {1.0f, 2.0f}) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + " unit " +
                         std::to_string(unit));
            const auto tiles = BuildingGrid::BuildTileMesh(size, unit);
            const std::vector<Rect> quads = Quads(*tiles);
            const std::vector<Rect> strips = Quads(*BuildingGrid::BuildOutlineMesh(size, unit));
            ASSERT_EQ(static_cast<int>(quads.size()), size.x * size.y);
            const float halfX = 0.5f * unit * static_cast<float>(size.x);
            const float halfZ = 0.5f * unit * static_cast<float>(size.y);
            for (int n = 0; n < 2000; ++n) {
                const float x = random.Range(-halfX, halfX);
                const float z = random.Range(-halfZ, halfZ);
                int onQuads = 0;
                for (const Rect& quad : quads) {
                    onQuads += quad.Contains(x, z) ? 1 : 0;
                }
                bool onStrip = false;
                for (const Rect& strip : strips) {
                    // Strips may cover a point twice where lines cross, so this only asks whether
                    // one does, while hits on quads are counted.
                    onStrip = onStrip || strip.Contains(x, z);
                }
                EXPECT_LE(onQuads, 1);
                // The two conditions must differ: exactly one of them holds. Equal values would
                // mean a gap or an overlap between tile and line.
                EXPECT_NE(onQuads == 1, onStrip) << x << "," << z;
            }
            for (size_t q = 0; q < quads.size(); ++q) {
                // The inset keeps a quad's lower corner strictly inside its cell, so floor() gives
                // the cell index. For 2 x 1 with unit 1 the second quad starts at 0.025; adding
                // halfX = 1 gives 1.025 and so i = 1.
                const int i = static_cast<int>(std::floor((quads[q].X0 + halfX) / unit));
                const int k = static_cast<int>(std::floor((quads[q].Z0 + halfZ) / unit));
                // The texel centre in a map 16 texels wide: cell (1, 0) gives (1.5 / 16, 0.5 / 16)
                // = (0.09375, 0.03125). These fractions are exact in a float, so comparing with
                // EXPECT_EQ is sound.
                const platform::Vector2 cell{(static_cast<float>(i) + 0.5f) / 16.0f,
                                             (static_cast<float>(k) + 0.5f) / 16.0f};
                // All four corners share one coordinate, which gives the tile a single flat colour
                // with no blending from its neighbours.
                for (size_t v = 4 * q; v < 4 * q + 4; ++v) {
                    EXPECT_EQ(tiles->UVs()[v], cell);
                }
            }
        }
    }
}

// A side gets one marker however many bays it has: the left side lists two slots and still yields
// one. The marker sits half a tile inside its side, so on a 2 x 3 the front is at z = 1.5 - 0.5 =
// 1 and the left at x = -(1 - 0.5) = -0.5.
TEST_F(BuildingGridTest, MarkersSitOnTheSidesWithBays) {
    BuildingLevel::CarParks slots;
    slots.m_slotsAlongFrontEdge = {0};
    slots.m_slotsAlongLeftEdge = {1, 2};
    const auto placements = BuildingGrid::MarkerPlacements({2, 3}, slots);
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0].Side, Edge::Front);
    EXPECT_EQ(placements[0].LocalPosition, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(placements[0].LocalEulerAngles, Vector3(90.0f, 0.0f, 0.0f));
    EXPECT_EQ(placements[1].Side, Edge::Left);
    EXPECT_EQ(placements[1].LocalPosition, Vector3(-0.5f, 0.0f, 0.0f));
    EXPECT_EQ(placements[1].LocalEulerAngles, Vector3(90.0f, 270.0f, 0.0f));

    slots.m_slotsAlongBackEdge = {0};
    slots.m_slotsAlongRightEdge = {0};
    const auto all = BuildingGrid::MarkerPlacements({2, 3}, slots);
    ASSERT_EQ(all.size(), 4u);
    // Results follow the order front, back, left, right with empty sides skipped, so back is now
    // at index 1 and left, which was there before, has moved to 2.
    EXPECT_EQ(all[1].LocalPosition, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(all[1].LocalEulerAngles, Vector3(90.0f, 180.0f, 0.0f));
    EXPECT_EQ(all[3].LocalPosition, Vector3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(all[3].LocalEulerAngles, Vector3(90.0f, 90.0f, 0.0f));
    EXPECT_TRUE(BuildingGrid::MarkerPlacements({2, 3}, {}).empty());
}

TEST_F(BuildingGridTest, InitFillsTheFiltersSharesTheColourMapAndPlacesTheMarkers) {
    platform::GameObject* object = platform::GameObject::Create("Grid");
    // A scale other than one, so that the check after Init() shows it being reset; otherwise the
    // meshes, built in world units, would be stretched.
    object->GetTransform()->SetLocalScale({2.0f, 1.0f, 2.0f});
    auto* tilesFilter =
        platform::GameObject::Create("Tiles", object->GetTransform())->AddComponent<platform::MeshFilter>();
    auto* linesFilter =
        platform::GameObject::Create("Lines", object->GetTransform())->AddComponent<platform::MeshFilter>();
    auto* grid = object->AddComponent<BuildingGrid>();
    // Material and filters have to be assigned before Init(), which writes the colour map into the
    // one and the meshes into the others.
    grid->m_materialGrid = platform::Material::Create(std::make_shared<platform::Shader>("Grid"));
    grid->m_meshFilterGrid = tilesFilter;
    grid->m_meshFilterGridOutline = linesFilter;
    BuildingLevel::CarParks slots;
    slots.m_slotsAlongFrontEdge = {0};
    grid->Init({2, 3}, 1.0f, slots);

    EXPECT_EQ(tilesFilter->SharedMesh()->Name(), "grid 2x3");
    EXPECT_EQ(linesFilter->SharedMesh()->Name(), "grid outline 2x3");
    EXPECT_EQ(grid->m_textureDebug, BuildingGrid::SharedTexture());
    EXPECT_EQ(grid->m_materialGrid->GetTexture(BuildingGrid::kColorMapProperty),
              BuildingGrid::SharedTexture());
    EXPECT_EQ(object->GetTransform()->LocalScale(), Vector3::One());
    // The two filters and one marker.
    ASSERT_EQ(object->GetTransform()->ChildCount(), 3u);
    // Markers are appended after the existing children, so the first one has index 2. Its position
    // matches the front placement for a 2 x 3.
    EXPECT_EQ(object->GetTransform()->GetChild(2)->LocalPosition(), Vector3(0.0f, 0.0f, 1.0f));
}

TEST_F(BuildingGridTest, TheColourMapUploadsOnlyWhatChanged) {
    const std::shared_ptr<platform::Texture2D>& texture = BuildingGrid::SharedTexture();
    BuildingGrid::ClearColors();
    // Flushes whatever ClearColors() changed, so the count read next is a clean baseline.
    BuildingGrid::Apply(false);
    const int uploads = texture->ApplyCount();

    BuildingGrid::SetColor(3, 2, platform::Color::Red());
    BuildingGrid::SetColor(15, 15, platform::Color::Green());
    // Two changed texels cost one upload, because SetColor() only records the change and Apply()
    // sends it.
    BuildingGrid::Apply(false);
    EXPECT_EQ(texture->ApplyCount(), uploads + 1);
    EXPECT_EQ(texture->GetPixel(3, 2), platform::Color::Red());
    EXPECT_EQ(texture->GetPixel(15, 15), platform::Color::Green());
    // The mirrored texel must stay clear, which would fail if x and y were swapped.
    EXPECT_EQ(texture->GetPixel(2, 3), platform::Color::Clear());

    BuildingGrid::SetColor(3, 2, platform::Color::Red());
    BuildingGrid::Apply(false);
    EXPECT_EQ(texture->ApplyCount(), uploads + 1) << "the same colour again marks nothing dirty";
    // True forces an upload even though nothing has changed.
    BuildingGrid::Apply(true);
    EXPECT_EQ(texture->ApplyCount(), uploads + 2);

    platform::LogCapture log;
    // Valid indices run from 0 to 15. One call is just past the upper end in x and the other just
    // below zero in y; each logs an error and leaves the map unmarked, so the following
    // Apply(false) uploads nothing.
    BuildingGrid::SetColor(16, 0, platform::Color::Red());
    BuildingGrid::SetColor(0, -1, platform::Color::Red());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "BuildingGrid.SetColor(16,0) Size=16"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "BuildingGrid.SetColor(0,-1) Size=16"));
    BuildingGrid::Apply(false);
    EXPECT_EQ(texture->ApplyCount(), uploads + 2);
}

} // namespace
