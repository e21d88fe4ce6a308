/*
 * Builds the mesh of a road piece from boxes, flat rectangles and strips. OpenSides turns the
 * piece type into a side mask, and that mask then decides which kerbs, kerb corners, markings and
 * hidden faces the piece gets. Build picks a palette, passes one PieceBuilder through the Add
 * functions and lets Finish turn the collected arrays into a mesh. The order of those calls is the
 * order of the triangles, which matters for drawing. Layers on the road surface are kept apart by
 * small lifts in height.
 */
#include "content/roads/RoadMeshes.h"

#include "content/roads/RoadContent.h"
#include "map/RoadModel.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using platform::Color32;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kSurface = RoadModel::Height;
// A tile is one unit wide with its centre at the origin, so its edges lie at -0.5 and 0.5 on X and
// Z.
constexpr float kHalf = 0.5f;
// Lifts that keep coplanar layers apart: wear below markings, markings below nothing.
constexpr float kWearLift = 0.001f;
constexpr float kMarkingLift = 0.002f;
constexpr float kDashWidth = 0.04f;
// One dash of 0.25 in every half tile, so straight runs continue the pattern across tile edges.
constexpr float kDashStart = 0.125f;
constexpr float kDashEnd = 0.375f;
// Lies between the kerb corners, which start at 0.5 - 0.1 = 0.4 from the centre.
constexpr float kStopLineStart = 0.4f;
constexpr float kStopLineEnd = 0.45f;

// PaletteFor fills this by position, so the field order must match its lists.
struct Palette {
    Color32 Asphalt;
    Color32 Kerb;
    Color32 Marking;
    Color32 Wear;
    Color32 Crack;
};

// A demolished piece looks the same for every damage state. Its marking colour is blank because
// Build adds no markings to it. In the undamaged palette wear and cracks equal the asphalt, and
// AddWear draws neither there.
Palette PaletteFor(Road::DamageType damage, bool demolished) {
    if (demolished) {
        return {
            {118, 100, 82, 255}, {150, 140, 128, 255}, {0, 0, 0, 0}, {96, 84, 70, 255}, {70, 60, 50, 255}};
    }
    switch (damage) {
    case Road::DamageType::Warning:
        return {{94, 92, 90, 255},
                {178, 176, 168, 255},
                {176, 174, 160, 255},
                {116, 112, 104, 255},
                {60, 58, 56, 255}};
    case Road::DamageType::Damaged:
        return {{82, 72, 62, 255},
                {160, 152, 140, 255},
                {140, 134, 118, 255},
                {104, 92, 78, 255},
                {28, 24, 22, 255}};
    default:
        return {{62, 65, 72, 255},
                {198, 198, 190, 255},
                {238, 238, 228, 255},
                {62, 65, 72, 255},
                {62, 65, 72, 255}};
    }
}

// Outward unit direction of a side bit on the XZ plane.
Vector2 SideDirection(int side) {
    switch (side) {
    case RoadMeshes::kOpenWest:
        return {-1.0f, 0.0f};
    case RoadMeshes::kOpenEast:
        return {1.0f, 0.0f};
    case RoadMeshes::kOpenSouth:
        return {0.0f, -1.0f};
    default:
        return {0.0f, 1.0f};
    }
}

// AddKerbs pairs this order with its strips by index, and AddMarkings counts dashes in it.
constexpr std::array<int, 4> kSides{RoadMeshes::kOpenWest, RoadMeshes::kOpenEast, RoadMeshes::kOpenSouth,
                                    RoadMeshes::kOpenNorth};

// X0 <= X1 and Z0 <= Z1 must hold: AddSides takes X0 as the west face and Z0 as the south face and
// sets the normals to match.
struct Rect {
    float X0, Z0, X1, Z1;
};

// A rectangle in arm coordinates: `along` outward from the centre, `across` to the right of a vehicle
// driving in toward the centre.
Rect ArmRect(Vector2 arm, float along0, float along1, float across0, float across1) {
    // For the north arm (0, 1) this gives (-1, 0): a driver coming in from the north heads south
    // and has west on the right.
    const Vector2 right{-arm.y, arm.x};
    const Vector2 a = arm * along0 + right * across0;
    const Vector2 b = arm * along1 + right * across1;
    // Arms toward -X or -Z reverse the corners, so they are sorted again. The west dash from 0.125
    // to 0.375 becomes X0 = -0.375, X1 = -0.125.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Collects quads in parallel arrays, with one normal and one colour per vertex. Quads share no
// vertices, so each keeps a flat normal and a hard colour edge. Finish moves the arrays out, so a
// builder serves for one mesh.
class PieceBuilder {
public:
    // Corners in any order around the quad; the winding is fixed to face `normal`.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Color32 color) {
        // The cross product shows which way a, b, c face. Swapping b and d reverses the walk
        // around the quad but keeps its outline, so this works only if the corners follow the edge
        // and do not jump across the diagonal.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), normal) < 0.0f) {
            std::swap(b, d);
        }
        const int base = static_cast<int>(m_vertices.size());
        for (const Vector3& corner : {a, b, c, d}) {
            m_vertices.push_back(corner);
            m_normals.push_back(normal);
            m_colors.push_back(color);
        }
        // Two triangles share the diagonal a-c. The indices start at the vertex count from before
        // this quad.
        m_triangles.insert(m_triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void AddTop(const Rect& r, float y, Color32 color) {
        AddQuad({r.X0, y, r.Z0}, {r.X0, y, r.Z1}, {r.X1, y, r.Z1}, {r.X1, y, r.Z0}, Vector3::Up(), color);
    }

    // A flat strip from a to b on the plane y.
    void AddStrip(Vector2 a, Vector2 b, float width, float y, Color32 color) {
        const Vector2 along = (b - a).Normalized();
        // The perpendicular is scaled to half the width, so the strip is centred on the line from
        // a to b. Its ends are cut square at both points.
        const Vector2 side = Vector2{-along.y, along.x} * (0.5f * width);
        AddQuad({a.x - side.x, y, a.y - side.y}, {a.x + side.x, y, a.y + side.y},
                {b.x + side.x, y, b.y + side.y}, {b.x - side.x, y, b.y - side.y}, Vector3::Up(), color);
    }

    // Top and the four sides but those in `skipped` (side bits); the bottom is never seen.
    void AddBox(const Rect& r, float y0, float y1, Color32 color, int skipped = 0) {
        AddTop(r, y1, color);
        AddSides(r, y0, y1, color, skipped);
    }

    // The bits in `skipped` are those of OpenSides, so a mask of open sides can be passed straight
    // in. Kept apart from the top so that AddKerbs can emit tops and sides in separate passes.
    void AddSides(const Rect& r, float y0, float y1, Color32 color, int skipped = 0) {
        const Color32 side = Shade(color);
        if ((skipped & RoadMeshes::kOpenWest) == 0) {
            AddQuad({r.X0, y0, r.Z0}, {r.X0, y1, r.Z0}, {r.X0, y1, r.Z1}, {r.X0, y0, r.Z1}, Vector3::Left(),
                    side);
        }
        if ((skipped & RoadMeshes::kOpenEast) == 0) {
            AddQuad({r.X1, y0, r.Z0}, {r.X1, y1, r.Z0}, {r.X1, y1, r.Z1}, {r.X1, y0, r.Z1}, Vector3::Right(),
                    side);
        }
        if ((skipped & RoadMeshes::kOpenSouth) == 0) {
            AddQuad({r.X0, y0, r.Z0}, {r.X0, y1, r.Z0}, {r.X1, y1, r.Z0}, {r.X1, y0, r.Z0}, Vector3::Back(),
                    side);
        }
        if ((skipped & RoadMeshes::kOpenNorth) == 0) {
            AddQuad({r.X0, y0, r.Z1}, {r.X0, y1, r.Z1}, {r.X1, y1, r.Z1}, {r.X1, y0, r.Z1},
                    Vector3::Forward(), side);
        }
    }

    std::shared_ptr<platform::Mesh> Finish(std::string name) {
        auto mesh = platform::Mesh::Create(std::move(name));
        mesh->SetVertices(std::move(m_vertices));
        mesh->SetNormals(std::move(m_normals));
        mesh->SetColors32(std::move(m_colors));
        mesh->SetTriangles(std::move(m_triangles));
        return mesh;
    }

private:
    // Sides get four fifths of the top's brightness and the same alpha. The product is computed as
    // an int, so 198 * 4 = 792 does not wrap before the division gives 158.
    static Color32 Shade(Color32 c) {
        return {static_cast<uint8_t>(c.r * 4 / 5), static_cast<uint8_t>(c.g * 4 / 5),
                static_cast<uint8_t>(c.b * 4 / 5), c.a};
    }

    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Color32> m_colors;
    std::vector<int> m_triangles;
};

enum class KerbFaces { Tops, Sides };

// `joined`: every open side meets a neighbour's piece at the same height, which hides the faces there.
void AddKerbs(PieceBuilder& piece, int open, Color32 color, bool joined, KerbFaces faces) {
    // Both passes walk the same boxes and differ only here, so tops and sides cannot drift apart.
    // The tops pass has no use for y0 and the skipped sides.
    const auto addBox = [&](const Rect& r, float y0, float y1, int skipped) {
        if (faces == KerbFaces::Tops) {
            piece.AddTop(r, y1, color);
        } else {
            piece.AddSides(r, y0, y1, color, skipped);
        }
    };
    const float w = RoadMeshes::kKerbWidth;
    const float top = kSurface + RoadMeshes::kKerbHeight;
    // Same order as kSides: west, east, south, north. Each strip runs the full length of the tile,
    // so two closed neighbours overlap in the corner square with equal height and colour.
    const std::array<Rect, 4> strips{{
        {-kHalf, -kHalf, -kHalf + w, kHalf},
        {kHalf - w, -kHalf, kHalf, kHalf},
        {-kHalf, -kHalf, kHalf, -kHalf + w},
        {-kHalf, kHalf - w, kHalf, kHalf},
    }};
    // The mask drops the high bits that ~ sets. A corner is open on 5, which leaves 10: east and
    // north.
    const int closed = ~open & (RoadMeshes::kOpenWest | RoadMeshes::kOpenEast | RoadMeshes::kOpenSouth |
                                RoadMeshes::kOpenNorth);
    for (size_t i = 0; i < kSides.size(); ++i) {
        if ((closed & kSides[i]) != 0) {
            // Where two kerbs meet in a corner, each one's end lies within the other's outer side.
            const bool alongZ = kSides[i] == RoadMeshes::kOpenWest || kSides[i] == RoadMeshes::kOpenEast;
            // Bits of the strip's two short faces. In a whole corner piece the east strip has ends
            // 12 and closed 10, so it skips only 8, the north end inside the north strip, and
            // keeps its south end.
            const int ends = alongZ ? RoadMeshes::kOpenSouth | RoadMeshes::kOpenNorth
                                    : RoadMeshes::kOpenWest | RoadMeshes::kOpenEast;
            // An end at an open side meets the neighbour's kerb.
            addBox(strips[i], kSurface, top, joined ? ends : closed & ends);
        }
    }
    // Where two open sides meet, a kerb corner carries on the kerbs of both neighbours.
    for (int xSide : {RoadMeshes::kOpenWest, RoadMeshes::kOpenEast}) {
        for (int zSide : {RoadMeshes::kOpenSouth, RoadMeshes::kOpenNorth}) {
            // A straight piece is open along one axis only and gets no corner, a corner piece gets
            // one, a T two and a crossing four.
            if ((open & xSide) == 0 || (open & zSide) == 0) {
                continue;
            }
            const float x = xSide == RoadMeshes::kOpenWest ? -kHalf : kHalf - w;
            const float z = zSide == RoadMeshes::kOpenSouth ? -kHalf : kHalf - w;
            addBox({x, z, x + w, z + w}, kSurface, top, joined ? xSide | zSide : 0);
        }
    }
}

// `broken` leaves out every second centre dash but does not touch stop lines.
void AddMarkings(PieceBuilder& piece, EntityType type, int open, const Palette& colors, bool broken) {
    const float y = kSurface + kMarkingLift;
    const bool junction = type == EntityType::Road3WayLeft || type == EntityType::Road3WayRight ||
                          type == EntityType::Road4WayLeft || type == EntityType::Road4WayRight;
    const float inner = kHalf - RoadMeshes::kKerbWidth;
    // Picks the half of the arm for the stop line: 1 is the incoming driver's right, -1 the left.
    const float laneSign = RoadMeshes::IsLeftSideJunction(type) ? -1.0f : 1.0f;
    int dashIndex = 0;
    for (int side : kSides) {
        if ((open & side) == 0) {
            continue;
        }
        const Vector2 arm = SideDirection(side);
        // The T's stem and every arm of a crossing meet the junction with a stop line; the T's through
        // road keeps its centre line.
        const bool stopsHere = junction && (open == 15 || side == RoadMeshes::kOpenNorth);
        if (stopsHere) {
            // The line covers one lane, from the centre to the kerb's inner edge: 0 to 0.4 on the
            // right, -0.4 to 0 on the left.
            const float across0 = laneSign > 0.0f ? 0.0f : -inner;
            const float across1 = laneSign > 0.0f ? inner : 0.0f;
            piece.AddTop(ArmRect(arm, kStopLineStart, kStopLineEnd, across0, across1), y, colors.Marking);
            continue;
        }
        // The count moves on only for arms that reach this point, so stop lines do not shift the
        // pattern. A damaged straight keeps its west dash and loses the east one; a road end keeps
        // its single dash.
        if (broken && (dashIndex++ % 2) == 1) {
            continue;
        }
        piece.AddTop(ArmRect(arm, kDashStart, kDashEnd, -0.5f * kDashWidth, 0.5f * kDashWidth), y,
                     colors.Marking);
    }
}

// Undamaged roads get no geometry here. The shapes stay within 0.4 of the centre, so they do not
// run under the kerbs.
void AddWear(PieceBuilder& piece, Road::DamageType damage, const Palette& colors) {
    const float y = kSurface + kWearLift;
    if (damage == Road::DamageType::Warning) {
        piece.AddTop({-0.32f, -0.22f, -0.12f, -0.06f}, y, colors.Wear);
        piece.AddTop({0.08f, 0.12f, 0.3f, 0.3f}, y, colors.Wear);
        piece.AddTop({0.18f, -0.34f, 0.3f, -0.2f}, y, colors.Wear);
        piece.AddStrip({-0.3f, 0.2f}, {-0.1f, 0.28f}, 0.012f, y, colors.Crack);
        return;
    }
    if (damage != Road::DamageType::Damaged) {
        return;
    }
    const std::array<Vector2, 6> crack{
        {{-0.38f, -0.3f}, {-0.2f, -0.12f}, {-0.24f, 0.04f}, {0.02f, 0.1f}, {0.12f, 0.3f}, {0.36f, 0.34f}}};
    // Six points make five strips; the bound i + 1 also keeps the last read inside the array.
    for (size_t i = 0; i + 1 < crack.size(); ++i) {
        piece.AddStrip(crack[i], crack[i + 1], 0.018f, y, colors.Crack);
    }
    // The side branch starts at the crack's fourth point, so a change to that point has to be made
    // here too.
    piece.AddStrip({0.02f, 0.1f}, {0.3f, -0.08f}, 0.014f, y, colors.Crack);
    piece.AddStrip({0.3f, -0.08f}, {0.34f, -0.3f}, 0.012f, y, colors.Crack);
    piece.AddTop({-0.3f, 0.16f, -0.18f, 0.28f}, y, colors.Wear);
    // The dark middle lies on its wear patch at a lift of 0.0015, between wear at 0.001 and
    // markings at 0.002, so none of the three share a plane.
    piece.AddTop({-0.27f, 0.19f, -0.21f, 0.25f}, y + kWearLift * 0.5f, colors.Crack);
    piece.AddTop({0.14f, -0.3f, 0.24f, -0.2f}, y, colors.Wear);
    piece.AddTop({0.16f, -0.28f, 0.22f, -0.22f}, y + kWearLift * 0.5f, colors.Crack);
}

// Stones stand on the slab's top, so their height is added to kSurface.
void AddRubble(PieceBuilder& piece, const Palette& colors) {
    struct Stone {
        Rect Area;
        float Height;
        bool Dark;
    };
    constexpr std::array<Stone, 7> kStones{{
        {{-0.3f, -0.28f, -0.16f, -0.14f}, 0.05f, false},
        {{-0.06f, -0.32f, 0.06f, -0.22f}, 0.03f, true},
        {{0.14f, -0.2f, 0.3f, -0.06f}, 0.06f, false},
        {{-0.24f, 0.02f, -0.08f, 0.16f}, 0.04f, true},
        {{0.02f, 0.06f, 0.14f, 0.18f}, 0.05f, false},
        {{0.18f, 0.18f, 0.32f, 0.3f}, 0.035f, true},
        {{-0.1f, 0.24f, 0.0f, 0.32f}, 0.03f, false},
    }};
    for (const Stone& stone : kStones) {
        piece.AddBox(stone.Area, kSurface, kSurface + stone.Height, stone.Dark ? colors.Crack : colors.Kerb);
    }
}

} // namespace

// The mask drives the kerbs, markings and joined faces here and the open side count in the road
// table, so these change together. The default covers crossings and the demolished piece, all open
// on four sides.
int RoadMeshes::OpenSides(EntityType pieceType) {
    switch (pieceType) {
    case EntityType::RoadStraight:
        return kOpenWest | kOpenEast;
    case EntityType::RoadCorner:
        return kOpenWest | kOpenSouth;
    case EntityType::RoadEnd:
        return kOpenEast;
    case EntityType::Road3WayLeft:
    case EntityType::Road3WayRight:
        return kOpenWest | kOpenEast | kOpenNorth;
    default:
        return kOpenWest | kOpenEast | kOpenSouth | kOpenNorth;
    }
}

bool RoadMeshes::IsLeftSideJunction(EntityType pieceType) {
    return pieceType == EntityType::Road3WayLeft || pieceType == EntityType::Road4WayLeft;
}

std::shared_ptr<platform::Mesh> RoadMeshes::Build(EntityType pieceType, Road::DamageType damage,
                                                  Sides sides) {
    const bool demolished = pieceType == EntityType::RoadDemolished;
    const Palette colors = PaletteFor(damage, demolished);
    const int open = OpenSides(pieceType);
    const bool joined = sides == Sides::Joined && !demolished;
    PieceBuilder piece;
    // Kerb tops come before the asphalt: the depth they leave rejects the asphalt's fragments under them
    // before they are shaded. They stand well clear of it, so no pixel's winner changes; the faces that
    // meet the asphalt keep their order after it.
    if (!demolished) {
        AddKerbs(piece, open, colors.Kerb, joined, KerbFaces::Tops);
    }
    // A joined straight passes 3 and loses its west and east faces; a whole piece passes 0 and
    // keeps all four.
    piece.AddBox({-kHalf, -kHalf, kHalf, kHalf}, 0.0f, kSurface, colors.Asphalt, joined ? open : 0);
    if (demolished) {
        AddRubble(piece, colors);
    } else {
        AddKerbs(piece, open, colors.Kerb, joined, KerbFaces::Sides);
        AddWear(piece, damage, colors);
        AddMarkings(piece, pieceType, open, colors, damage == Road::DamageType::Damaged);
    }
    // Whole and joined meshes of the same type and damage carry the same name, so the name does
    // not tell them apart.
    return piece.Finish(RoadContent::TemplateName(pieceType, damage));
}
