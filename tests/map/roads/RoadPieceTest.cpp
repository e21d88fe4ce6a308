/*
 * Checks road pieces at two levels: which piece and turn a tile gets from its neighbours, and the
 * geometry of the meshes those pieces are drawn with. The fixture tests spawn roads on the map,
 * call RefreshAllRoads and read type and yaw straight away; a frame has to run before the drawn
 * model is sampled. The mesh tests need no map: they call RoadMeshes::Build and probe the result
 * with helpers that read the index list in groups of six, one quad per group. Tile-local
 * coordinates run from -0.5 to 0.5, with grid y lying along world Z.
 */
#include "RoadTestSupport.h"
#include "content/roads/RoadMeshes.h"
#include "core/Entity.h"
#include "map/RoadModel.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

using platform::Vector3;
using road_test::RoadFixture;
using road_test::Yaw;

// The shape alone, without a driving side. TypeOf adds the side, which matters only for ThreeWay
// and FourWay.
enum class Kind { Straight, Corner, End, ThreeWay, FourWay };

// One expected result of a refresh. Yaw is in degrees and is compared as a plain number, so a
// quarter turn back has to read 270, not -90.
struct PieceRow {
    int Mask;
    Kind Piece;
    float Yaw;
};

// Neighbour mask: 1 = road at x-1, 2 = x+1, 4 = y-1, 8 = y+1. A lone road keeps the yaw it had (37 here).
constexpr std::array<PieceRow, 16> kTable{{
    {0, Kind::Straight, 37.0f},
    {1, Kind::End, 180.0f},
    {2, Kind::End, 0.0f},
    {3, Kind::Straight, 0.0f},
    {4, Kind::End, 90.0f},
    {5, Kind::Corner, 0.0f},
    {6, Kind::Corner, 270.0f},
    {7, Kind::ThreeWay, 180.0f},
    {8, Kind::End, 270.0f},
    {9, Kind::Corner, 90.0f},
    {10, Kind::Corner, 180.0f},
    {11, Kind::ThreeWay, 0.0f},
    {12, Kind::Straight, 90.0f},
    {13, Kind::ThreeWay, 270.0f},
    {14, Kind::ThreeWay, 90.0f},
    {15, Kind::FourWay, 0.0f},
}};

// Entry i belongs to mask bit 1 << i, so the order must stay that of the table's mask: west, east,
// south, north. A reordered entry would put roads on other sides than the table row describes.
constexpr std::array<Vector2i, 4> kNeighbourOffsets{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
constexpr Vector2i kCentre{50, 60};

// Straight has no case of its own and falls to the default. leftSide is ignored for the shapes
// that look the same on both driving sides.
EntityType TypeOf(Kind kind, bool leftSide) {
    switch (kind) {
    case Kind::Corner:
        return EntityType::RoadCorner;
    case Kind::End:
        return EntityType::RoadEnd;
    case Kind::ThreeWay:
        return leftSide ? EntityType::Road3WayLeft : EntityType::Road3WayRight;
    case Kind::FourWay:
        return leftSide ? EntityType::Road4WayLeft : EntityType::Road4WayRight;
    default:
        return EntityType::RoadStraight;
    }
}

class RoadPieceTest : public RoadFixture {
protected:
    // Builds the tile pattern of one mask around kCentre and returns the centre road. The map is
    // reset on each call, so neighbours of the previous mask can't leak into this one, and a
    // returned pointer should be used only until the next call.
    Road* LayMask(int mask) {
        map->Reset();
        Road* centre = Road::Spawn(kCentre);
        // Set before the refresh, and equal to no yaw in the rows with neighbours. A refresh that
        // fails to turn the piece therefore shows up as 37, while mask 0 passes only if the
        // refresh leaves this turn alone.
        centre->GetTransform()->SetRotation(platform::Quaternion::Euler(0.0f, 37.0f, 0.0f));
        for (size_t bit = 0; bit < kNeighbourOffsets.size(); ++bit) {
            // Mask 6 is binary 0110, so bits 1 and 2 are set and roads go to (51, 60) and (50,
            // 59).
            if ((mask & (1 << bit)) != 0) {
                Road::Spawn(kCentre + kNeighbourOffsets[bit]);
            }
        }
        // Called directly instead of waiting for a frame, so type and yaw are settled when the
        // centre is returned.
        map->RefreshAllRoads();
        return centre;
    }

    // The height of the drawn piece's top just inside the middle of the tile edge toward `offset`, relative
    // to the road's own position: the highest triangle over that point.
    static float EdgeHeight(const Road& road, Vector2i offset) {
        // The full transform is applied first, so the piece's turn is part of the result, and only
        // then is the road's position taken off. The points end up around the tile centre but
        // still along world axes, which is what lets a grid offset pick a side. The root object
        // must exist by now; the caller asserts it.
        const platform::Matrix4x4 toWorld = road.Model().RootObject()->GetTransform()->LocalToWorldMatrix();
        const platform::Mesh& mesh = *road.Model().MeshFilter()->SharedMesh();
        std::vector<Vector3> points;
        for (const Vector3& vertex : mesh.Vertices()) {
            points.push_back(toWorld.MultiplyPoint3x4(vertex) - road.WorldPos());
        }
        // 0.03 inside the edge, where a kerb would stand. Offset {-1, 0} gives the point (-0.47,
        // 0), and {0, 1} gives (0, 0.47).
        const float px = 0.47f * static_cast<float>(offset.x);
        const float pz = 0.47f * static_cast<float>(offset.y);
        const std::vector<int> triangles = mesh.AllTriangles();
        // Remains the result if no triangle lies over the point.
        float highest = -1.0f;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const Vector3& a = points[static_cast<size_t>(triangles[t])];
            const Vector3& b = points[static_cast<size_t>(triangles[t + 1])];
            const Vector3& c = points[static_cast<size_t>(triangles[t + 2])];
            // Twice the signed area of the triangle seen from above. Upright faces shrink to a
            // line there and give about zero; they have no height over a point, and dividing by
            // their area would blow up.
            const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
            if (std::fabs(area) < 1e-6f) {
                continue;
            }
            // Barycentric weights of a, b and c. With a = (0, 0), b = (1, 0), c = (0, 1) in x and
            // z and the point at (0.25, 0.25), area is 1, u is 0.5, v is 0.25 and w is 0.25.
            // Dividing by the signed area cancels the winding, so faces turned either way count.
            const float u = ((b.x - px) * (c.z - pz) - (c.x - px) * (b.z - pz)) / area;
            const float v = ((c.x - px) * (a.z - pz) - (a.x - px) * (c.z - pz)) / area;
            const float w = 1.0f - u - v;
            // The small tolerance keeps a point on a shared edge, such as a quad's diagonal, from
            // slipping between two triangles. Hitting both is harmless, since only the highest is
            // kept.
            if (u >= -1e-5f && v >= -1e-5f && w >= -1e-5f) {
                highest = std::max(highest, u * a.y + v * b.y + w * c.y);
            }
        }
        return highest;
    }
};

TEST_F(RoadPieceTest, EveryNeighbourMaskPicksItsPieceAndTurnOnBothDrivingSides) {
    Game* game = platform::GameObject::Create("Game")->AddComponent<Game>();
    // The driving side is set on this object, so it has to be the one reached through
    // Game::Instance. Otherwise the loop would change a flag on the wrong Game.
    ASSERT_EQ(Game::Instance, game);
    for (bool leftSide : {false, true}) {
        game->m_leftSideDriving = leftSide;
        for (const PieceRow& row : kTable) {
            SCOPED_TRACE(::testing::Message() << "mask " << row.Mask << (leftSide ? " left" : " right"));
            Road* road = LayMask(row.Mask);
            EXPECT_EQ(road->m_entityType, TypeOf(row.Piece, leftSide));
            EXPECT_NEAR(Yaw(*road), row.Yaw, 1e-3f);
            EXPECT_EQ(road->m_roadData, roads->GetRoadData(road->m_entityType));
        }
    }
}

// The drawn pieces join: after the table's turn, the piece's road runs out flat to exactly the sides that
// hold a neighbour, and a kerb closes every other side.
TEST_F(RoadPieceTest, TurnedPiecesAreOpenExactlyTowardTheirNeighbours) {
    for (const PieceRow& row : kTable) {
        // A lone road is a straight, whose two ends are open although no neighbour is there, and
        // its kept 37 degree turn takes its edges away from the sampled points.
        if (row.Mask == 0) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << "mask " << row.Mask);
        Road* road = LayMask(row.Mask);
        engine.RunFrame();
        // EdgeHeight dereferences the root object, so a missing model must end the test here.
        ASSERT_NE(road->Model().RootObject(), nullptr);
        for (size_t bit = 0; bit < kNeighbourOffsets.size(); ++bit) {
            const float height = EdgeHeight(*road, kNeighbourOffsets[bit]);
            if ((row.Mask & (1 << bit)) != 0) {
                // The two limits leave a gap: up to 0.01 above the road surface counts as flat,
                // which leaves room for markings 0.002 above it, and a kerb must rise more than
                // 0.02.
                EXPECT_LT(height, RoadModel::Height + 0.01f) << "side " << bit << " should be open";
            } else {
                EXPECT_GT(height, RoadModel::Height + 0.02f) << "side " << bit << " should have a kerb";
            }
        }
    }
}

// At this tile a single neighbour gives a straight where the table names an End, but the yaw is
// still that of the End row: the neighbour at y-1 is mask 4 and 90 degrees, x+1 is mask 2 and 0,
// x-1 is mask 1 and 180.
TEST_F(RoadPieceTest, AHighwayDeadEndIsAStraightTurnedByTheTable) {
    struct Case {
        Vector2i Neighbour;
        float Yaw;
    };
    const Case cases[] = {{{40, 88}, 90.0f}, {{41, 89}, 0.0f}, {{39, 89}, 180.0f}};
    for (const Case& c : cases) {
        map->Reset();
        Road* end = Road::Spawn({40, 89});
        Road::Spawn(c.Neighbour);
        map->RefreshAllRoads();
        EXPECT_EQ(end->m_entityType, EntityType::RoadStraight) << c.Neighbour.ToString();
        EXPECT_NEAR(Yaw(*end), c.Yaw, 1e-3f) << c.Neighbour.ToString();
    }
}

// A car coming in from +X drives on its right (+Z) with right-side driving: the stop line of that arm lies on
// the +Z half, and on the -Z half for left-side driving.
TEST(RoadMeshesTest, JunctionStopLinesLieOnTheIncomingHalfOfTheDrivingSide) {
    struct Case {
        EntityType Type;
        // Sign of the half that must hold the stop line, measured with the arm turned to +X: 1 for
        // +Z, -1 for -Z.
        float Side;
    };
    const Case cases[] = {{EntityType::Road4WayRight, 1.0f},
                          {EntityType::Road4WayLeft, -1.0f},
                          {EntityType::Road3WayRight, 1.0f},
                          {EntityType::Road3WayLeft, -1.0f}};
    const float markingHeight = RoadModel::Height + 0.002f;
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumToString(c.Type));
        const auto mesh = RoadMeshes::Build(c.Type, Road::DamageType::None);
        EXPECT_EQ(RoadMeshes::IsLeftSideJunction(c.Type), c.Side < 0.0f);
        // The outer edge of the stop line on one arm: +X on a crossing, the stem (+Z) on a T.
        const bool crossing = c.Type == EntityType::Road4WayRight || c.Type == EntityType::Road4WayLeft;
        int lineVertices = 0;
        for (const Vector3& v : mesh->Vertices()) {
            // Turns the T's stem onto the crossing's +X arm so one check serves both. A car coming
            // in along the stem from +Z has its right at -X, hence the minus: a vertex at x = -0.2
            // gives across = 0.2, the right-hand half.
            const float along = crossing ? v.x : v.z;
            const float across = crossing ? v.z : -v.x;
            // Keeps only vertices at marking height near the arm's outer end; asphalt, kerbs and
            // markings further in are skipped.
            if (std::fabs(v.y - markingHeight) > 1e-4f || along < 0.449f) {
                continue;
            }
            ++lineVertices;
            // The tolerance admits a line that begins exactly on the centre line.
            EXPECT_GE(across * c.Side, -1e-4f) << v.x << ", " << v.z;
        }
        // The outer edge of one quad has two corners. Without this count, a mesh with no stop line
        // would pass, because the loop would have checked nothing.
        EXPECT_EQ(lineVertices, 2);
    }
    EXPECT_EQ(RoadMeshes::OpenSides(EntityType::Road3WayLeft),
              RoadMeshes::OpenSides(EntityType::Road3WayRight));
}

// Tells whether a one-sided triangle, seen from the side `normal` points to, contains the point.
// The winding has to give a facing within about 2.5 degrees of `normal`, and the point must lie in
// the triangle's plane, so a back face or a parallel face at another depth doesn't count.
bool TriangleCovers(Vector3 a, Vector3 b, Vector3 c, Vector3 point, Vector3 normal) {
    const Vector3 facing = Vector3::Cross(b - a, c - a);
    if (Vector3::Dot(facing.Normalized(), normal) < 0.999f ||
        std::fabs(Vector3::Dot(normal, point - a)) > 1e-5f) {
        return false;
    }
    // The facing test has already settled the winding, so the inside is on the positive side of
    // all three edges. The slightly negative limit lets points on an edge count as covered.
    return Vector3::Dot(Vector3::Cross(b - a, point - a), normal) >= -1e-7f &&
           Vector3::Dot(Vector3::Cross(c - b, point - b), normal) >= -1e-7f &&
           Vector3::Dot(Vector3::Cross(a - c, point - c), normal) >= -1e-7f;
}

// How many quads (the pieces are built of two-triangle quads) facing `normal` cover `point` on their plane.
int Covering(const platform::Mesh& mesh, Vector3 point, Vector3 normal) {
    const std::vector<Vector3>& v = mesh.Vertices();
    const std::vector<int> triangles = mesh.AllTriangles();
    const auto corner = [&](size_t i) {
        return v[static_cast<size_t>(triangles[i])];
    };
    int count = 0;
    for (size_t q = 0; q + 5 < triangles.size(); q += 6) {
        // The two halves are joined with an or, so a point on the diagonal, which both triangles
        // cover, still counts as one quad. This relies on each quad's six indices standing
        // together.
        count += TriangleCovers(corner(q), corner(q + 1), corner(q + 2), point, normal) ||
                         TriangleCovers(corner(q + 3), corner(q + 4), corner(q + 5), point, normal)
                     ? 1
                     : 0;
    }
    return count;
}

// Pairs each shape with both looks. Each junction appears with one driving side only.
constexpr std::array<std::pair<EntityType, RoadMeshes::Sides>, 10> kPieceLooks{{
    {EntityType::RoadStraight, RoadMeshes::Sides::Whole},
    {EntityType::RoadStraight, RoadMeshes::Sides::Joined},
    {EntityType::RoadCorner, RoadMeshes::Sides::Whole},
    {EntityType::RoadCorner, RoadMeshes::Sides::Joined},
    {EntityType::RoadEnd, RoadMeshes::Sides::Whole},
    {EntityType::RoadEnd, RoadMeshes::Sides::Joined},
    {EntityType::Road3WayRight, RoadMeshes::Sides::Whole},
    {EntityType::Road3WayRight, RoadMeshes::Sides::Joined},
    {EntityType::Road4WayLeft, RoadMeshes::Sides::Whole},
    {EntityType::Road4WayLeft, RoadMeshes::Sides::Joined},
}};

// Each side of a closed kerb, corners included, is drawn once: no hole, and no second face in its plane.
TEST(RoadMeshesTest, EveryClosedSideShowsItsKerbOnceAlongItsWholeLength) {
    // Half way up the kerb, clear of the top and bottom edges of its upright faces.
    const float y = RoadModel::Height + 0.5f * RoadMeshes::kKerbHeight;
    const std::array<std::pair<int, Vector3>, 4> sides{{{RoadMeshes::kOpenWest, Vector3::Left()},
                                                        {RoadMeshes::kOpenEast, Vector3::Right()},
                                                        {RoadMeshes::kOpenSouth, Vector3::Back()},
                                                        {RoadMeshes::kOpenNorth, Vector3::Forward()}}};
    for (const auto& [type, look] : kPieceLooks) {
        SCOPED_TRACE(platform::EnumToString(type) +
                     (look == RoadMeshes::Sides::Joined ? " joined" : " whole"));
        const auto mesh = RoadMeshes::Build(type, Road::DamageType::None, look);
        for (const auto& [side, normal] : sides) {
            if ((RoadMeshes::OpenSides(type) & side) != 0) {
                continue;
            }
            // The horizontal axis that runs along the side: a normal of (-1, 0, 0) gives (0, 0,
            // 1). The absolute values make s run in the positive direction on opposite sides
            // alike.
            const Vector3 along{std::fabs(normal.z), 0.0f, std::fabs(normal.x)};
            // Fifteen samples from -0.49 to 0.49, so both ends fall close to the tile's corners.
            // For the east side the first point is (0.5, y, -0.49).
            for (float s = -0.49f; s < 0.5f; s += 0.07f) {
                const Vector3 point = normal * 0.5f + along * s + Vector3(0.0f, y, 0.0f);
                EXPECT_EQ(Covering(*mesh, point, normal), 1) << side << " at " << s;
                // The kerb's inner side, facing the road.
                EXPECT_EQ(Covering(*mesh, point - normal * RoadMeshes::kKerbWidth, -normal), 1)
                    << side << " at " << s;
            }
        }
    }
}

// Seen from above, the asphalt covers the whole tile once, a kerb top covers every point of a closed side's
// strip and of a corner post, and nothing else stands that high.
TEST(RoadMeshesTest, FromAboveTheAsphaltAndTheKerbTopsCoverTheirWholeArea) {
    const float asphalt = RoadModel::Height;
    const float kerb = RoadModel::Height + RoadMeshes::kKerbHeight;
    const float inner = 0.5f - RoadMeshes::kKerbWidth;
    for (const auto& [type, look] : kPieceLooks) {
        for (Road::DamageType damage :
             {Road::DamageType::None, Road::DamageType::Warning, Road::DamageType::Damaged}) {
            SCOPED_TRACE(platform::EnumToString(type) + " damage " +
                         std::to_string(static_cast<int>(damage)) +
                         (look == RoadMeshes::Sides::Joined ? " joined" : " whole"));
            const auto mesh = RoadMeshes::Build(type, damage, look);
            const int open = RoadMeshes::OpenSides(type);
            for (float x = -0.49f; x < 0.5f; x += 0.07f) {
                for (float z = -0.49f; z < 0.5f; z += 0.07f) {
                    // Collects the edge strips the point lies in. A point in the middle gets 0,
                    // one near a single edge gets one bit, and one in a corner gets two, such as
                    // west and south at (-0.49, -0.49).
                    const int sides =
                        (x < -inner ? RoadMeshes::kOpenWest : 0) | (x > inner ? RoadMeshes::kOpenEast : 0) |
                        (z < -inner ? RoadMeshes::kOpenSouth : 0) | (z > inner ? RoadMeshes::kOpenNorth : 0);
                    // At least one of the point's strips belongs to a closed side. On a piece open
                    // to west and east, that corner point qualifies through its south strip.
                    const bool onStrip = (sides & ~open) != 0;
                    // A corner where both sides are open, as in all four corners of a crossing: no
                    // strip reaches it, yet a post stands there. A point in just one open strip is
                    // neither strip nor post and must stay free of kerb.
                    const bool onPost =
                        std::popcount(static_cast<unsigned>(sides)) == 2 && (sides & ~open) == 0;
                    // Exactly one, under the kerbs as well: zero would be a hole, and two would be
                    // faces fighting for the same depth.
                    EXPECT_EQ(Covering(*mesh, {x, asphalt, z}, Vector3::Up()), 1) << x << ", " << z;
                    // Two closed sides' strips overlap in their corner.
                    const int kerbTops = Covering(*mesh, {x, kerb, z}, Vector3::Up());
                    if (onStrip || onPost) {
                        EXPECT_GE(kerbTops, 1) << x << ", " << z;
                    } else {
                        EXPECT_EQ(kerbTops, 0) << x << ", " << z;
                    }
                }
            }
        }
    }
}

// What the draw order test needs to tell quads apart: facing and height range. Its position in the
// vector is its place in the draw order.
struct QuadPlace {
    Vector3 Normal;
    float Bottom = 0.0f;
    float Top = 0.0f;
};

std::vector<QuadPlace> QuadsInDrawOrder(const platform::Mesh& mesh) {
    const std::vector<int> triangles = mesh.AllTriangles();
    std::vector<QuadPlace> quads;
    for (size_t q = 0; q + 5 < triangles.size(); q += 6) {
        // The normal of the first vertex stands for the whole quad. Bottom and Top start at
        // opposite extremes so that the first vertex replaces both.
        QuadPlace place{mesh.Normals()[static_cast<size_t>(triangles[q])], 1e9f, -1e9f};
        for (size_t i = q; i < q + 6; ++i) {
            const float y = mesh.Vertices()[static_cast<size_t>(triangles[i])].y;
            place.Bottom = std::min(place.Bottom, y);
            place.Top = std::max(place.Top, y);
        }
        quads.push_back(place);
    }
    return quads;
}

// The kerb tops draw before the asphalt, so that its fragments under them fail the depth test unshaded;
// what touches the asphalt (kerb sides, markings, wear) draws after it, as before, so that where depths
// tie the same face wins.
TEST(RoadMeshesTest, KerbTopsDrawBeforeTheAsphaltAndWhatTouchesItAfter) {
    const float asphalt = RoadModel::Height;
    for (EntityType type : Entity::RoadTypes) {
        // The checks below require an asphalt top and at least one kerb top, which isn't asked of
        // this type.
        if (type == EntityType::RoadDemolished) {
            continue;
        }
        for (Road::DamageType damage :
             {Road::DamageType::None, Road::DamageType::Warning, Road::DamageType::Damaged}) {
            for (RoadMeshes::Sides look : {RoadMeshes::Sides::Whole, RoadMeshes::Sides::Joined}) {
                SCOPED_TRACE(platform::EnumToString(type) + " damage " +
                             std::to_string(static_cast<int>(damage)) +
                             (look == RoadMeshes::Sides::Joined ? " joined" : " whole"));
                const std::vector<QuadPlace> quads = QuadsInDrawOrder(*RoadMeshes::Build(type, damage, look));
                const auto isUp = [](const QuadPlace& q) {
                    return q.Normal.y > 0.999f;
                };
                // The first asphalt quad in draw order, the fixed point everything else is
                // compared with.
                const auto top = std::find_if(quads.begin(), quads.end(), [&](const QuadPlace& q) {
                    return isUp(q) && std::fabs(q.Top - asphalt) < 1e-6f;
                });
                // If there were no asphalt, `top` would be the end iterator and each kerb top
                // would count as drawn before it.
                ASSERT_NE(top, quads.end());
                int kerbTops = 0;
                for (auto q = quads.begin(); q != quads.end(); ++q) {
                    // Sorts quads by facing and height: upward at kerb height or above is a kerb
                    // top, upward between asphalt and kerb is a marking or wear, and upright with
                    // its foot on the asphalt is a kerb side. The asphalt itself and faces that
                    // start at other heights match no branch and may stand anywhere in the order.
                    if (isUp(*q) && q->Top >= asphalt + RoadMeshes::kKerbHeight - 1e-6f) {
                        ++kerbTops;
                        EXPECT_LT(q, top) << "kerb top " << (q - quads.begin());
                    } else if (isUp(*q) && q->Top > asphalt) {
                        EXPECT_GT(q, top) << "marking " << (q - quads.begin());
                    } else if (!isUp(*q) && std::fabs(q->Bottom - asphalt) < 1e-6f) {
                        EXPECT_GT(q, top) << "kerb side " << (q - quads.begin());
                    }
                }
                // The ordering checks would pass on a piece without kerb tops, so at least one has
                // to be found.
                EXPECT_GT(kerbTops, 0);
            }
        }
    }
}

// A quad by its corners and facing, whatever order and triangulation it was built in.
using QuadKey = std::vector<int>;

// Gives a mesh as a sorted list of keys, so that two builds can be compared as sets. Each key
// holds the normal in its first three numbers and then the distinct corners, three numbers each:
// 15 in all for a quad with four corners.
std::vector<QuadKey> Quads(const platform::Mesh& mesh) {
    // Whole thousandths make keys compare exactly despite float noise: 0.5 becomes 500, and so
    // does 0.50001.
    const auto rounded = [](float value) {
        return static_cast<int>(std::lround(value * 1000.0f));
    };
    const std::vector<int> triangles = mesh.AllTriangles();
    std::vector<QuadKey> quads;
    for (size_t q = 0; q + 5 < triangles.size(); q += 6) {
        std::vector<std::array<int, 3>> corners;
        for (size_t i = q; i < q + 6; ++i) {
            const Vector3& v = mesh.Vertices()[static_cast<size_t>(triangles[i])];
            corners.push_back({rounded(v.x), rounded(v.y), rounded(v.z)});
        }
        // Six indices name four corners, the two on the diagonal twice. Sorting brings equal
        // positions together for unique to drop, and also hides which corner or diagonal the quad
        // started from.
        std::sort(corners.begin(), corners.end());
        corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
        const Vector3& normal = mesh.Normals()[static_cast<size_t>(triangles[q])];
        QuadKey key{rounded(normal.x), rounded(normal.y), rounded(normal.z)};
        for (const auto& corner : corners) {
            key.insert(key.end(), corner.begin(), corner.end());
        }
        quads.push_back(std::move(key));
    }
    // std::set_difference and std::includes both require sorted ranges.
    std::sort(quads.begin(), quads.end());
    return quads;
}

// The joined look leaves out only faces that a neighbour's piece covers: upright faces in the plane of an
// open side, facing out through it. Everything seen from above stays.
TEST(RoadMeshesTest, TheJoinedLookDropsOnlyTheFacesOnOpenSides) {
    for (EntityType type : Entity::RoadTypes) {
        for (Road::DamageType damage :
             {Road::DamageType::None, Road::DamageType::Warning, Road::DamageType::Damaged}) {
            SCOPED_TRACE(platform::EnumToString(type) + " damage " +
                         std::to_string(static_cast<int>(damage)));
            const std::vector<QuadKey> whole = Quads(*RoadMeshes::Build(type, damage));
            const std::vector<QuadKey> joined =
                Quads(*RoadMeshes::Build(type, damage, RoadMeshes::Sides::Joined));
            std::vector<QuadKey> dropped;
            std::set_difference(whole.begin(), whole.end(), joined.begin(), joined.end(),
                                std::back_inserter(dropped));
            // The difference shows only what the joined look lacks. This covers the other
            // direction: it must not add or move a face.
            EXPECT_TRUE(std::includes(whole.begin(), whole.end(), joined.begin(), joined.end()));
            if (type == EntityType::RoadDemolished) {
                EXPECT_TRUE(dropped.empty()) << "rubble stands on its own";
                continue;
            }
            EXPECT_FALSE(dropped.empty());
            for (const QuadKey& quad : dropped) {
                const Vector3 normal{quad[0] / 1000.0f, quad[1] / 1000.0f, quad[2] / 1000.0f};
                EXPECT_EQ(quad[1], 0) << "upright";
                // Stays 0 if the normal points along none of the four directions, and the mask
                // test below then fails.
                int side = 0;
                for (int bit : {RoadMeshes::kOpenWest, RoadMeshes::kOpenEast, RoadMeshes::kOpenSouth,
                                RoadMeshes::kOpenNorth}) {
                    const bool alongX = bit == RoadMeshes::kOpenWest || bit == RoadMeshes::kOpenEast;
                    const float outward =
                        bit == RoadMeshes::kOpenWest || bit == RoadMeshes::kOpenSouth ? -1.0f : 1.0f;
                    // An exact comparison works because the normal was rounded to thousandths:
                    // -1000 / 1000.0f is exactly -1, which selects kOpenWest when it is the x
                    // part.
                    if ((alongX ? normal.x : normal.z) == outward) {
                        side = bit;
                    }
                }
                EXPECT_NE(RoadMeshes::OpenSides(type) & side, 0) << "faces out through an open side";
                const bool alongX = side == RoadMeshes::kOpenWest || side == RoadMeshes::kOpenEast;
                // Corners begin after the three numbers of the normal, with x first and z third in
                // each. A face out through the west side has x = -0.5, stored as -500, at each
                // corner.
                for (size_t corner = 3; corner + 2 < quad.size(); corner += 3) {
                    EXPECT_EQ(std::abs(quad[corner + (alongX ? 0 : 2)]), 500) << "in the tile's edge";
                }
            }
        }
    }
}

} // namespace
