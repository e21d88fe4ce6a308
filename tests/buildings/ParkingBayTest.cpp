/*
 * A parking bay turns a footprint edge and a slot number into driveway points, tiles and lane
 * points, and these tests check that mapping. Fixed cases give worked local and world positions,
 * and a sweep over sizes, headings, edges and slots compares the bay with the footprint's own
 * geometry. Each bay is built on a site transform; when that transform turns later, the bay is
 * updated before it is read again.
 */
#include "buildings/ParkingBay.h"

#include "CarParksFixture.h"
#include "platform/text/EnumNames.h"

#include <string>

namespace {

using platform::Vector3;

using ParkingBayTest = carparks_test::CarParksFixture;

// Along the front, slot i lies at x = W - 0.25 - 0.5 i, so slots 0, 1 and 3 give 0.75, 0.25 and
// -0.75. The back counts the opposite way, from -x to +x, so the numbering runs round the
// footprint in one direction. The inner end is 0.9 further in: 0.5 - 0.9 = -0.4 at the front.
TEST_F(ParkingBayTest, DrivewaysStartHalfATileApartAndRunNineTenthsOfATileInward) {
    platform::Transform* site = Site({50, 50}, {2, 1});
    struct Case {
        Edge Side;
        int Slot;
        Vector3 Front;
        Vector3 Back;
    };
    // 2 x 1: W = 1, D = 0.5.
    const Case cases[] = {
        {Edge::Front, 0, {0.75f, 0.0f, 0.5f}, {0.75f, 0.0f, -0.4f}},
        {Edge::Front, 1, {0.25f, 0.0f, 0.5f}, {0.25f, 0.0f, -0.4f}},
        {Edge::Front, 3, {-0.75f, 0.0f, 0.5f}, {-0.75f, 0.0f, -0.4f}},
        {Edge::Back, 0, {-0.75f, 0.0f, -0.5f}, {-0.75f, 0.0f, 0.4f}},
        {Edge::Left, 0, {-1.0f, 0.0f, 0.25f}, {-0.1f, 0.0f, 0.25f}},
        {Edge::Right, 1, {1.0f, 0.0f, 0.25f}, {0.1f, 0.0f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::EnumToString(c.Side)) + " slot " + std::to_string(c.Slot));
        const ParkingBay bay(site, {2, 1}, c.Side, c.Slot);
        EXPECT_EQ(bay.DrivewayLocalPosFront(), c.Front);
        EXPECT_EQ(bay.DrivewayLocalPosBack(), c.Back);
        EXPECT_EQ(bay.DrivewayLocalPosCentre(), (c.Front + c.Back) * 0.5f);
        EXPECT_EQ(bay.DrivewayWorldPosFront(), site->TransformPoint(c.Front));
    }
}

TEST_F(ParkingBayTest, WorldPointsFollowTheBuildingsTurn) {
    platform::Transform* site = Site({50, 50}, {1, 1});
    ParkingBay bay(site, {1, 1}, Edge::Front, 0);
    const Vector3 centre = site->Position();
    EXPECT_EQ(bay.DrivewayWorldPosFront(), centre + Vector3(0.25f, 0.0f, 0.5f));
    EXPECT_EQ(bay.RoadTilePos(), Vector2i(50, 51));

    site->SetRotation(platform::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // Has to follow the rotation and precede the reads below, which expect the points and tiles of
    // the new heading.
    bay.UpdatePosition();
    // Front faces east now; slot 0 lies a quarter tile south of the edge's middle.
    EXPECT_EQ(bay.DrivewayWorldPosFront(), centre + Vector3(0.5f, 0.0f, -0.25f));
    // A 1 x 1 building keeps its driveway tile in any heading, while the road tile moves from
    // north to east. The start lies at z = -0.25, the lower half of the east edge, hence E0.
    EXPECT_EQ(bay.DrivewayTilePos(), Vector2i(50, 50));
    EXPECT_EQ(bay.RoadTilePos(), Vector2i(51, 50));
    EXPECT_EQ(bay.DrivewayTileOuterEdgePoint(), TileEdgePoint::E0);
}

// Point 0 of an edge is its half with the lower coordinate.
TileEdgePoint LanePoint(Vector2i side, bool upperHalf) {
    // Adding this to point 0 of an edge gives point 1, which relies on the two having consecutive
    // enum values.
    const int half = upperHalf ? 1 : 0;
    if (side.y > 0) {
        return static_cast<TileEdgePoint>(static_cast<int>(TileEdgePoint::N0) + half);
    }
    if (side.y < 0) {
        return static_cast<TileEdgePoint>(static_cast<int>(TileEdgePoint::S0) + half);
    }
    if (side.x > 0) {
        return static_cast<TileEdgePoint>(static_cast<int>(TileEdgePoint::E0) + half);
    }
    // The side is a unit step along one axis, so west is what remains once north, south and east
    // are ruled out.
    return static_cast<TileEdgePoint>(static_cast<int>(TileEdgePoint::W0) + half);
}

// Against the geometry itself: the driveway tile is the footprint tile at the edge, the road tile the one
// beyond it, and the lane is the half of the tile edge where the driveway starts.
TEST_F(ParkingBayTest, LanePointsFollowTheCompassAndTheBaysHalfOfTheTile) {
    const Vector2i origin{50, 50};
    for (const Vector2i size : {Vector2i{1, 1}, Vector2i{2, 3}}) {
        for (const int heading : {0, 90, 180, 270}) {
            platform::Transform* site = Site(origin, size, heading);
            const auto footprint = Footprint(origin, size, heading);
            for (const Edge side : {Edge::Front, Edge::Back, Edge::Left, Edge::Right}) {
                // Two bays share each tile of an edge, counted on the unturned size because edges
                // belong to the building and not to the compass. A 2 x 3 building has 4 slots at
                // the front and 6 on the left, whatever its heading.
                const int slots = 2 * (side == Edge::Front || side == Edge::Back ? size.x : size.y);
                for (int slot = 0; slot < slots; ++slot) {
                    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + " heading " +
                                 std::to_string(heading) + " " + platform::EnumToString(side) + " slot " +
                                 std::to_string(slot));
                    const ParkingBay bay(site, size, side, slot);
                    // The offset counts quarter turns clockwise from the front, before the
                    // building's heading is applied.
                    EXPECT_EQ(bay.CompassLocalOffset(), (side == Edge::Front   ? 0
                                                         : side == Edge::Right ? 1
                                                         : side == Edge::Back  ? 2
                                                                               : 3));
                    const Vector2i tile = bay.DrivewayTilePos();
                    EXPECT_TRUE(footprint.contains({tile.x, tile.y}));
                    // The step from driveway tile to road tile must be one tile along one axis and
                    // leave the footprint, which also gives the compass side the bay faces.
                    const Vector2i out = bay.RoadTilePos() - tile;
                    EXPECT_EQ(std::abs(out.x) + std::abs(out.y), 1);
                    EXPECT_FALSE(footprint.contains({bay.RoadTilePos().x, bay.RoadTilePos().y}));
                    const Vector3 tileCentre = map->TilePosToWorldPos(tile);
                    const Vector3 front = bay.DrivewayWorldPosFront();
                    // A north or south edge is split into halves by x, an east or west edge by z,
                    // so the axis compared is the one along the edge.
                    const bool upperHalf = out.y != 0 ? front.x > tileCentre.x : front.z > tileCentre.z;
                    EXPECT_EQ(bay.DrivewayTileOuterEdgePoint(), LanePoint(out, upperHalf));
                    // The driveway runs straight, so the inner point is the same half on the
                    // opposite edge: N1 outside pairs with S1 inside. The road tile's edge towards
                    // the driveway has that same compass side, so its point has the same name.
                    EXPECT_EQ(bay.DrivewayTileInnerEdgePoint(), LanePoint(-out, upperHalf));
                    EXPECT_EQ(bay.RoadEdgePointToDriveway(), bay.DrivewayTileInnerEdgePoint());
                }
            }
        }
    }
}

// Slots 0 and 2 lie at x = 0.75 and -0.25, each a quarter right of its tile's centre (0.5 and
// -0.5), which gives N1 in two different tiles. The odd slots lie a quarter left of the same
// centres and give N0.
TEST_F(ParkingBayTest, SlotParityAloneChoosesTheLane) {
    platform::Transform* site = Site({50, 50}, {2, 1});
    const ParkingBay slot0(site, {2, 1}, Edge::Front, 0);
    const ParkingBay slot1(site, {2, 1}, Edge::Front, 1);
    const ParkingBay slot2(site, {2, 1}, Edge::Front, 2);
    const ParkingBay slot3(site, {2, 1}, Edge::Front, 3);
    EXPECT_EQ(slot0.DrivewayTileOuterEdgePoint(), TileEdgePoint::N1);
    EXPECT_EQ(slot2.DrivewayTileOuterEdgePoint(), TileEdgePoint::N1);
    EXPECT_EQ(slot1.DrivewayTileOuterEdgePoint(), TileEdgePoint::N0);
    EXPECT_EQ(slot3.DrivewayTileOuterEdgePoint(), TileEdgePoint::N0);
    EXPECT_EQ(slot0.DrivewayTilePos(), Vector2i(51, 50));
    EXPECT_EQ(slot2.DrivewayTilePos(), Vector2i(50, 50));
}

} // namespace
