/*
 * Builds the low-poly model of one building from boxes, frustums and gables. Build loads a Shape
 * with the level, variant, footprint and a pointer to the result, then hands it to the function
 * for the building's family, which appends geometry through that pointer. Fixed geometry goes into
 * the main mesh, the plate into the ground mesh, and pieces that need their own pivot or lighting
 * into the extras. The height grows as parts report their tops, and Build adds the standing points
 * and a minimum height last. Coordinates are centred on the footprint, with y up and +Z as the
 * front.
 */
#include "content/buildings/BuildingShapes.h"

#include "core/Entity.h"

#include <algorithm>
#include <cmath>

using platform::Color32;
using platform::Vector3;

namespace {

// Key colours of the building table: window and light faces switch with the night lighting.
constexpr Color32 kWindow{187, 228, 228, 255};
constexpr Color32 kLight{245, 209, 120, 255};
constexpr Color32 kGrass{120, 168, 92, 255};
constexpr Color32 kConcrete{176, 172, 164, 255};
constexpr Color32 kAsphalt{84, 88, 94, 255};
constexpr Color32 kDoor{112, 78, 54, 255};
constexpr Color32 kCream{238, 224, 196, 255};
constexpr Color32 kOffWhite{236, 234, 228, 255};
constexpr Color32 kDarkGrey{92, 92, 98, 255};
constexpr Color32 kTrunk{118, 82, 50, 255};
constexpr Color32 kLeaf{86, 146, 74, 255};
constexpr Color32 kWater{88, 150, 204, 255};
constexpr Color32 kYellow{238, 196, 64, 255};
constexpr Color32 kOrange{230, 136, 60, 255};
constexpr Color32 kBlue{70, 120, 190, 255};
constexpr Color32 kGreen{92, 170, 96, 255};
constexpr Color32 kRed{200, 64, 56, 255};
constexpr Color32 kPurple{136, 92, 176, 255};
constexpr Color32 kWheat{226, 196, 112, 255};
constexpr Color32 kSoil{132, 96, 64, 255};

// Scales the three colour channels and keeps alpha. The factor should stay between 0 and 1,
// because a product above 255 does not fit the cast back to uint8_t. With the default, a channel
// of 200 becomes 144.
Color32 Darker(Color32 c, float f = 0.72f) {
    return {static_cast<uint8_t>(c.r * f), static_cast<uint8_t>(c.g * f), static_cast<uint8_t>(c.b * f), c.a};
}

// Blends from a at t = 0 to b at t = 1 and makes the result opaque whatever the inputs' alpha. The
// difference is taken as int, so blending downwards works: 238 towards 230 at 0.35 gives 235.2,
// cut to 235.
Color32 Mix(Color32 a, Color32 b, float t) {
    const auto m = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(x + (y - x) * t);
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// Working state of a single Build call, passed to every helper. Index is the zero-based place of
// the type within its family, and W and D are the footprint in tiles less a margin. Out is
// borrowed, not owned, and must be set before a helper runs.
struct Shape {
    int Index = 0;
    int Level = 1;
    int Variant = 0;
    float W = 1.0f;
    float D = 1.0f;
    BuildingShapes::Parts* Out = nullptr;

    LowPolyMesh& Main() const { return Out->Main; }
    // Only ever raises the height, so parts can report their tops in any order and a low part
    // added late does no harm.
    void Top(float y) const { Out->Height = std::max(Out->Height, y); }
    float L() const { return static_cast<float>(Level); }
};

// A row of windows on the front (+Z) face of a box standing at `base`.
void FrontWindows(const Shape& s, Vector3 base, float width, float depth, float y, int count) {
    for (int i = 0; i < count; ++i) {
        // Splits the wall into equal cells and centres a pane half a cell wide in each. A width of
        // 0.88 with 4 windows gives centres at -0.33, -0.11, 0.11 and 0.33, each pane 0.11 wide.
        const float x = -width * 0.5f + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // The pane is centred on the wall plane, so half of its 0.02 thickness stands out and its
        // face does not coincide with the wall.
        s.Main().Box(base + Vector3{x, y, depth * 0.5f},
                     {width * 0.5f / static_cast<float>(count), 0.09f, 0.02f}, kWindow);
    }
}

// Uses the cell layout of FrontWindows along the depth and repeats it on the left and right walls.
// The back wall gets no windows from either helper.
void SideWindows(const Shape& s, Vector3 base, float width, float depth, float y, int count) {
    // Stepping by 2 visits just -1 and 1, the signs of the two side walls.
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < count; ++i) {
            const float z =
                -depth * 0.5f + depth * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            s.Main().Box(base + Vector3{side * width * 0.5f, y, z},
                         {0.02f, 0.09f, depth * 0.5f / static_cast<float>(count)}, kWindow);
        }
    }
}

// A walled block with windows on every storey.
void Block(const Shape& s, Vector3 base, Vector3 size, Color32 wall, int storeys) {
    s.Main().Box(base, size, wall);
    // The storey count must be at least 1, since it divides the height here.
    const float storey = size.y / static_cast<float>(storeys);
    // Allows one window per 0.22 of width and per 0.3 of depth, but at least one, so even a hut
    // 0.14 wide has a window. A block 1.0 by 1.0 gets 4 across and 3 along each side.
    const int across = std::max(1, static_cast<int>(size.x / 0.22f));
    const int along = std::max(1, static_cast<int>(size.z / 0.3f));
    for (int k = 0; k < storeys; ++k) {
        // Each pane starts 45 percent of the way up its storey. Two storeys in a height of 0.4 put
        // the panes at 0.09 and 0.29.
        const float y = storey * (static_cast<float>(k) + 0.45f);
        FrontWindows(s, base, size.x, size.z, y, across);
        SideWindows(s, base, size.x, size.z, y, along);
    }
    // Reports the wall top only. Callers that put a roof or a mast on the block report that
    // themselves where it should count.
    s.Top(base.y + size.y);
}

// The crown starts at 0.12 while the trunk runs to 0.15, so the two overlap and no gap shows at
// any scale. The reported top is crown base plus crown height, 0.12 + 0.36 = 0.48 times the scale.
void Tree(const Shape& s, Vector3 base, float scale, Color32 leaf = kLeaf) {
    s.Main().Frustum(base, 0.03f * scale, 0.03f * scale, 0.15f * scale, 6, kTrunk);
    s.Main().Frustum(base + Vector3{0, 0.12f * scale, 0}, 0.14f * scale, 0.0f, 0.36f * scale, 7, leaf);
    s.Top(base.y + 0.48f * scale);
}

// The plate sits 0.05 beyond the footprint on each side and its top is at 0.04, which is why parts
// standing on it use 0.04 as their base height. A side of 2 tiles has a footprint of 1.85 and a
// plate of 1.95.
void Slab(const Shape& s, Color32 color) {
    s.Out->Ground.Box({0, 0, 0}, {s.W + 0.1f, 0.04f, s.D + 0.1f}, color);
}

// Geometry added to the returned part is relative to its pivot, not to the building. Finish with
// the reference before adding another extra, because growing the list can move its elements.
BuildingShapes::Extra& AddExtra(const Shape& s, std::string name, Vector3 pivot) {
    s.Out->Extras.push_back({std::move(name), pivot, {}, false});
    return s.Out->Extras.back();
}

// The pole is fixed geometry while the cloth is an extra with its pivot at the pole top. The
// number goes into the part name, so flags on one building need different numbers.
void Flag(const Shape& s, Vector3 base, float height, Color32 color, int n) {
    s.Main().Frustum(base, 0.015f, 0.015f, height, 6, kOffWhite);
    BuildingShapes::Extra& flag = AddExtra(s, "Flag" + std::to_string(n), base + Vector3{0, height, 0});
    // Centred at 0.08 with a width of 0.16, the cloth starts exactly at the pole and hangs from
    // the pivot down to -0.1.
    flag.Mesh.Box({0.08f, -0.1f, 0}, {0.16f, 0.1f, 0.01f}, color);
    s.Top(base.y + height);
}

// Houses: cream or terracotta walls, darker pitched roofs, a door and a window per storey.
void House(const Shape& s) {
    // Index reads this table and the roof table directly, so both need an entry for every house
    // type and Index must stay within 0 to 5.
    static constexpr Color32 kWalls[] = {{238, 224, 196, 255}, {230, 206, 170, 255}, {214, 150, 112, 255},
                                         {240, 214, 180, 255}, {226, 176, 138, 255}, {222, 214, 200, 255}};
    static constexpr Color32 kRoofs[] = {{176, 86, 62, 255}, {150, 78, 60, 255}, {120, 70, 58, 255},
                                         {182, 96, 66, 255}, {140, 60, 48, 255}, {110, 92, 84, 255}};
    Slab(s, kGrass);
    // A non-zero variant tints the wall towards orange and takes a darkened roof from two entries
    // further on. The remainder wraps the roof index: house 5 uses entry 7 % 6 = 1.
    const Color32 wall = s.Variant == 0 ? kWalls[s.Index] : Mix(kWalls[s.Index], kOrange, 0.35f);
    const Color32 roof = s.Variant == 0 ? kRoofs[s.Index] : Darker(kRoofs[(s.Index + 2) % 6], 0.85f);
    // House 5 gains a storey per level, the others one every second level, with an extra storey
    // from house 2 on. At level 3 that gives 2 storeys for house 0, 3 for house 3 and 4 for house
    // 5.
    const int storeys = s.Index == 5 ? 1 + s.Level : (s.Level + 1) / 2 + (s.Index >= 2 ? 1 : 0);
    // The share of the footprint rises from 0.69 at level 1 to 0.97 at level 5. Depth stops at
    // 0.9, and because the house is shifted back by 0.05 of the depth, its back wall then lies
    // exactly on the footprint edge while the front keeps a strip free.
    const float grow = 0.62f + 0.07f * s.L();
    const Vector3 size{s.W * grow, 0.2f * static_cast<float>(storeys) + 0.08f, s.D * std::min(0.9f, grow)};
    const Vector3 base{0, 0.04f, -s.D * 0.05f};
    Block(s, base, size, wall, storeys);
    s.Main().Box(base + Vector3{0, 0, size.z * 0.5f}, {0.1f, 0.16f, 0.03f}, kDoor);
    const Vector3 eaves = base + Vector3{0, size.y, 0};
    // House 5 has a flat roof with a raised box and a lit cap instead of a pitched roof, and is
    // also left out of the chimney step below.
    if (s.Index == 5) {
        s.Main().Box(eaves, {size.x * 0.4f, 0.12f, size.z * 0.4f}, Darker(wall));
        s.Main().Box(eaves + Vector3{0, 0.12f, 0}, {size.x * 0.1f, 0.02f, size.z * 0.1f}, kLight);
        s.Top(eaves.y + 0.14f);
    } else if (s.Index == 2) {
        // Four sides and a top radius of zero turn the frustum into a pyramid. Both radius and
        // height follow the width alone.
        s.Main().Frustum(eaves, size.x * 0.72f, 0.0f, size.x * 0.45f, 4, roof);
        s.Top(eaves.y + size.x * 0.45f);
    } else {
        // The longer side sets the direction of the gable and the shorter one its height, so a
        // long house does not get a taller roof. Walls of 1.2 by 0.8 give a roof 0.36 high,
        // overhanging by 0.03 on each side.
        const bool alongX = size.x >= size.z;
        const Vector3 roofSize{size.x + 0.06f, std::min(size.x, size.z) * 0.45f, size.z + 0.06f};
        s.Main().Gable(eaves, roofSize, alongX, roof);
        s.Top(eaves.y + roofSize.y);
    }
    if (s.Index != 5) {
        // The chimney starts at the eaves, inside the roof, so it needs no matching to the slope
        // where it comes out.
        s.Main().Box(eaves + Vector3{size.x * 0.25f, 0, -size.z * 0.15f}, {0.07f, 0.22f, 0.07f},
                     Darker(roof, 0.8f));
    }
    // Level extras add up: a hedge from level 3, an annex from level 4, and a tree with a lamp
    // post from level 5, each keeping the earlier ones.
    if (s.Level >= 3) {
        s.Main().Box({-s.W * 0.42f, 0.04f, s.D * 0.38f}, {0.06f, 0.1f, s.D * 0.15f}, Darker(kLeaf));
    }
    if (s.Level >= 4) {
        // The annex reuses the wall and roof colours picked above, so it follows the variant
        // without a choice of its own.
        const Vector3 annex{s.W * 0.3f, 0.04f, s.D * 0.3f};
        Block(s, annex, {s.W * 0.28f, 0.2f, s.D * 0.25f}, wall, 1);
        s.Main().Gable(annex + Vector3{0, 0.2f, 0}, {s.W * 0.3f, 0.1f, s.D * 0.27f}, true, roof);
    }
    if (s.Level >= 5) {
        Tree(s, {-s.W * 0.38f, 0.04f, -s.D * 0.38f}, 0.7f);
        s.Main().Box({-s.W * 0.3f, 0.04f, s.D * 0.42f}, {0.02f, 0.3f, 0.02f}, kDarkGrey);
        // The lamp starts at 0.34, the base of 0.04 plus the post's 0.3.
        s.Main().Box({-s.W * 0.3f, 0.34f, s.D * 0.42f}, {0.05f, 0.04f, 0.05f}, kLight);
    }
}

// Power: yellow accents, chimneys, turbines, panels and cooling towers.
void Power(const Shape& s) {
    Slab(s, kConcrete);
    // Scales heights only, from 0.9 at level 1 upwards. Plan sizes here do not depend on it.
    const float grow = 0.8f + 0.1f * s.L();
    switch (s.Index) {
    case 0:
        Block(s, {0, 0.04f, s.D * 0.15f}, {s.W * 0.8f, 0.28f * grow, s.D * 0.4f},
              Mix(kYellow, kOffWhite, 0.4f), 2);
        // One chimney per level up to three. The fixed spacing of 0.22 starts from the left, so
        // existing chimneys keep their places when the level rises.
        for (int i = 0; i < std::min(s.Level, 3); ++i) {
            const Vector3 at{-s.W * 0.25f + 0.22f * static_cast<float>(i), 0.04f, -s.D * 0.25f};
            s.Main().Frustum(at, 0.08f, 0.06f, 0.55f * grow, 8, kDarkGrey);
            s.Main().Frustum(at + Vector3{0, 0.4f * grow, 0}, 0.075f, 0.07f, 0.06f, 8, kYellow);
            s.Top(0.6f * grow);
        }
        s.Main().Frustum({s.W * 0.3f, 0.04f, -s.D * 0.3f}, 0.12f, 0.0f, 0.1f * grow, 6, Darker(kDarkGrey));
        break;
    case 1:
        Block(s, {-s.W * 0.35f, 0.04f, s.D * 0.35f}, {0.2f, 0.15f, 0.16f}, kYellow, 1);
        for (int i = 0; i < std::min(s.Level, 4); ++i) {
            // Even numbers stand left and odd ones right, the first two behind the other two.
            // Level 3 therefore has both rear turbines and the front left one.
            const Vector3 at{(i % 2 == 0 ? -0.45f : 0.45f) * s.W * 0.6f, 0.04f, (i < 2 ? -0.3f : 0.1f) * s.D};
            const float tower = 0.7f + 0.1f * s.L();
            s.Main().Frustum(at, 0.04f, 0.025f, tower, 6, kOffWhite);
            // The pivot is the hub at the top of the tower, moved 0.05 forward so that the rotor
            // turns in front of the tower and not inside it.
            BuildingShapes::Extra& rotor =
                AddExtra(s, "Turbine" + std::to_string(i), at + Vector3{0, tower, 0.05f});
            // Boxes are placed by the centre of their base, so starting at -0.03 with a height of
            // 0.06 centres the hub on the pivot.
            rotor.Mesh.Box({0, -0.03f, 0}, {0.06f, 0.06f, 0.06f}, kYellow);
            rotor.Mesh.Box({0, 0.0f, 0}, {0.035f, 0.3f, 0.015f}, kOffWhite);
            rotor.Mesh.Box({0.13f, -0.1f, 0}, {0.26f, 0.035f, 0.015f}, kOffWhite);
            rotor.Mesh.Box({-0.13f, -0.1f, 0}, {0.26f, 0.035f, 0.015f}, kOffWhite);
            s.Top(tower + 0.34f);
        }
        // Warning beacons on the nacelles blink while the plant has power; after the rotors so the
        // rotors keep their part numbers.
        for (int i = 0; i < std::min(s.Level, 4); ++i) {
            // Position and tower height repeat the formulas of the rotor loop. Change both
            // together, or the beacons will leave their towers. Level 2 lists Turbine0, Turbine1,
            // Beacon0, Beacon1.
            const Vector3 at{(i % 2 == 0 ? -0.45f : 0.45f) * s.W * 0.6f, 0.04f, (i < 2 ? -0.3f : 0.1f) * s.D};
            const float tower = 0.7f + 0.1f * s.L();
            BuildingShapes::Extra& beacon =
                AddExtra(s, "Beacon" + std::to_string(i), at + Vector3{0, tower + 0.03f, 0.02f});
            beacon.Mesh.Box({0, 0, 0}, {0.03f, 0.025f, 0.03f}, kRed);
        }
        break;
    case 2: {
        // One more panel row than the level, spread evenly over 0.84 of the depth. Level 1 has 2
        // rows at -0.21 and 0.21 of the depth, with panels 0.3 deep on a pitch of 0.42, so a gap
        // stays between rows.
        const int rows = s.Level + 1;
        for (int i = 0; i < rows; ++i) {
            const float z =
                -s.D * 0.42f + s.D * 0.84f * (static_cast<float>(i) + 0.5f) / static_cast<float>(rows);
            s.Main().Box({0, 0.04f, z}, {s.W * 0.86f, 0.1f, 0.03f}, kYellow);
            s.Main().Box({0, 0.14f, z}, {s.W * 0.82f, 0.03f, s.D * 0.6f / static_cast<float>(rows)}, kBlue);
        }
        Block(s, {s.W * 0.38f, 0.04f, s.D * 0.42f}, {0.14f, 0.14f, 0.1f}, kYellow, 1);
        s.Top(0.2f);
        break;
    }
    default:
        Block(s, {s.W * 0.15f, 0.04f, s.D * 0.2f}, {s.W * 0.6f, 0.32f * grow, s.D * 0.45f}, kOffWhite, 2);
        s.Main().Box({s.W * 0.15f, 0.04f + 0.32f * grow, s.D * 0.2f}, {s.W * 0.62f, 0.04f, s.D * 0.47f},
                     kYellow);
        // Integer division adds a cooling tower every second level: 2 at level 1, 3 at level 3 and
        // 4 at level 5. The remainder picks the column and the quotient the row.
        for (int i = 0; i < 1 + (s.Level + 1) / 2; ++i) {
            const Vector3 at{-s.W * 0.3f + 0.35f * static_cast<float>(i % 2), 0.04f,
                             -s.D * 0.3f + 0.4f * static_cast<float>(i / 2)};
            s.Main().Frustum(at, 0.2f, 0.13f, 0.5f + 0.06f * s.L(), 10, Mix(kConcrete, kOffWhite, 0.5f));
            s.Top(0.6f + 0.06f * s.L());
        }
        break;
    }
}

// Food: orange accents, greenhouses, barns and silos, a bakery with its oven chimney, a factory hall.
void Food(const Shape& s) {
    // Only the barn and silo type stands on grass.
    Slab(s, s.Index == 1 ? kGrass : kConcrete);
    switch (s.Index) {
    case 0:
        // Up to four greenhouses at a fixed pitch of 0.24, filled from the back. Walls and roof
        // use the window colour, so the whole house takes part in the night switch, not just some
        // panes.
        for (int i = 0; i < std::min(s.Level, 4); ++i) {
            const float z = -s.D * 0.38f + 0.24f * static_cast<float>(i);
            s.Main().Box({0, 0.04f, z}, {s.W * 0.8f, 0.14f, 0.18f}, kWindow);
            s.Main().Gable({0, 0.18f, z}, {s.W * 0.82f, 0.08f, 0.19f}, true, kWindow);
            s.Main().Box({-s.W * 0.4f, 0.04f, z}, {0.02f, 0.22f, 0.19f}, kOrange);
            s.Main().Box({s.W * 0.4f, 0.04f, z}, {0.02f, 0.22f, 0.19f}, kOrange);
        }
        Block(s, {0, 0.04f, s.D * 0.4f}, {0.2f, 0.16f, 0.12f}, kOrange, 1);
        s.Top(0.26f);
        // Level 5 adds a water tank on a post. The post ends at 0.04 + 0.35 = 0.39, where the tank
        // starts, and the tank's top at 0.51 replaces the height reported before.
        if (s.Level >= 5) {
            s.Main().Frustum({s.W * 0.35f, 0.04f, s.D * 0.4f}, 0.02f, 0.02f, 0.35f, 6, kOrange);
            s.Main().Frustum({s.W * 0.35f, 0.39f, s.D * 0.4f}, 0.09f, 0.09f, 0.12f, 8, kOffWhite);
            s.Top(0.51f);
        }
        break;
    case 1:
        Block(s, {-s.W * 0.15f, 0.04f, 0}, {s.W * 0.5f, 0.26f, s.D * 0.5f}, Mix(kOrange, kRed, 0.3f), 1);
        s.Main().Gable({-s.W * 0.15f, 0.3f, 0}, {s.W * 0.54f, 0.18f, s.D * 0.54f}, false,
                       Darker(kOrange, 0.6f));
        // A silo is added at every even level: 1 at level 1, 2 at levels 2 and 3, 3 at level 4.
        // The silos also grow with the level, and the cap's base repeats the cylinder height to
        // sit on it.
        for (int i = 0; i < 1 + s.Level / 2; ++i) {
            const Vector3 at{s.W * 0.3f, 0.04f, -s.D * 0.3f + 0.26f * static_cast<float>(i)};
            s.Main().Frustum(at, 0.1f, 0.1f, 0.5f + 0.05f * s.L(), 8, kOffWhite);
            s.Main().Frustum(at + Vector3{0, 0.5f + 0.05f * s.L(), 0}, 0.1f, 0.0f, 0.08f, 8, kOrange);
            s.Top(0.62f + 0.05f * s.L());
        }
        break;
    case 2:
        // The shop widens from 0.56 of the footprint at level 1 to 0.8 at level 5. The orange roof
        // slab uses the same growth plus 0.02, so it keeps its overhang.
        Block(s, {0, 0.04f, 0.05f}, {s.W * (0.5f + 0.06f * s.L()), 0.3f, s.D * 0.5f}, kCream, 1);
        s.Main().Box({0, 0.34f, 0.05f}, {s.W * (0.52f + 0.06f * s.L()), 0.03f, s.D * 0.52f}, kOrange);
        s.Main().Box({0, 0.24f, 0.05f + s.D * 0.27f}, {s.W * 0.5f, 0.04f, 0.06f}, kOrange);
        s.Main().Frustum({-s.W * 0.15f, 0.37f, -s.D * 0.05f}, 0.05f, 0.04f, 0.25f + 0.04f * s.L(), 6, kRed);
        // This is the chimney top, 0.37 + 0.25 + 0.04 per level, not the top of the roof slab.
        s.Top(0.62f + 0.04f * s.L());
        break;
    default: {
        // The level changes the number of roof gables, not the hall size. Level 3 divides the 0.8
        // wide hall into 4 gables of 0.2 each, which meet without gaps.
        const int bays = s.Level + 1;
        const float hallW = s.W * 0.8f;
        Block(s, {0, 0.04f, 0}, {hallW, 0.3f, s.D * 0.6f}, Mix(kOrange, kOffWhite, 0.5f), 1);
        for (int i = 0; i < bays; ++i) {
            const float x = -hallW * 0.5f + hallW * (static_cast<float>(i) + 0.5f) / static_cast<float>(bays);
            s.Main().Gable({x, 0.34f, 0}, {hallW / static_cast<float>(bays), 0.14f, s.D * 0.62f}, false,
                           kOrange);
        }
        s.Main().Frustum({s.W * 0.35f, 0.04f, -s.D * 0.4f}, 0.09f, 0.09f, 0.6f, 8, kOffWhite);
        s.Top(0.64f);
        break;
    }
    }
}

// Road supplies: blue depots with stacked materials.
void Roads(const Shape& s) {
    Slab(s, kConcrete);
    const Color32 hall = Mix(kBlue, kOffWhite, 0.2f);
    switch (s.Index) {
    case 0:
        // The inclusive bound gives one heap more than the level, three to a row. At level 3 the
        // fourth heap has i = 3, so it starts the second row at the left.
        for (int i = 0; i <= s.Level; ++i) {
            const Vector3 at{-s.W * 0.3f + 0.25f * static_cast<float>(i % 3), 0.04f,
                             -s.D * 0.3f + 0.35f * static_cast<float>(i / 3)};
            s.Main().Frustum(at, 0.14f, 0.0f, 0.16f, 7, Mix(kWheat, kConcrete, 0.4f));
        }
        Block(s, {s.W * 0.3f, 0.04f, s.D * 0.35f}, {0.2f, 0.16f, 0.14f}, hall, 1);
        s.Main().Box({s.W * 0.3f, 0.04f, -s.D * 0.2f}, {0.04f, 0.5f, 0.04f}, kBlue);
        // The crane arm spans 0.5 to 0.54, ending flush with the top of its mast.
        s.Main().Box({s.W * 0.2f, 0.5f, -s.D * 0.2f}, {0.36f, 0.04f, 0.04f}, kBlue);
        s.Top(0.54f);
        break;
    case 1:
        Block(s, {-s.W * 0.1f, 0.04f, 0}, {s.W * 0.55f, 0.28f, s.D * 0.55f}, hall, 1);
        s.Main().Frustum({s.W * 0.3f, 0.04f, -s.D * 0.25f}, 0.08f, 0.06f, 0.7f, 8, kRed);
        // One pallet of bricks per level, stacked three high: the remainder is the layer and the
        // quotient the stack. Level 4 is a full stack plus the first layer of the next, 0.12
        // further forward.
        for (int i = 0; i < s.Level; ++i) {
            s.Main().Box({s.W * 0.3f, 0.04f + 0.06f * static_cast<float>(i % 3),
                          s.D * 0.1f + 0.12f * static_cast<float>(i / 3)},
                         {0.2f, 0.06f, 0.1f}, Darker(kRed, 0.85f));
        }
        s.Top(0.74f);
        break;
    case 2:
        // The mixing tower is the tallest part here, so the height reported by Block is enough for
        // this case.
        Block(s, {-s.W * 0.2f, 0.04f, 0}, {0.3f, 0.55f + 0.05f * s.L(), 0.3f}, kBlue, 3);
        for (int i = 0; i < 1 + s.Level / 2; ++i) {
            s.Main().Frustum({s.W * 0.25f, 0.04f, -s.D * 0.3f + 0.3f * static_cast<float>(i)}, 0.1f, 0.1f,
                             0.3f, 8, kDarkGrey);
        }
        s.Main().Box({0, 0.35f, 0}, {s.W * 0.4f, 0.04f, 0.05f}, kBlue);
        break;
    default:
        Block(s, {0, 0.04f, -s.D * 0.15f}, {s.W * 0.8f, 0.3f, s.D * 0.45f}, hall, 1);
        s.Main().Box({0, 0.34f, -s.D * 0.15f}, {s.W * 0.82f, 0.04f, s.D * 0.47f}, kBlue);
        // One more material stack than the level, set out from the left at a fixed pitch of 0.18.
        // Each orange load rests on its grey base at 0.04 + 0.08 = 0.12.
        for (int i = 0; i < s.Level + 1; ++i) {
            const float x = -s.W * 0.35f + 0.18f * static_cast<float>(i);
            s.Main().Box({x, 0.04f, s.D * 0.3f}, {0.14f, 0.08f, 0.2f}, kDarkGrey);
            s.Main().Box({x, 0.12f, s.D * 0.3f}, {0.12f, 0.06f, 0.18f}, kOrange);
        }
        s.Top(0.38f);
        break;
    }
}

// Recreation: green grounds with trees, courts, water and a cinema.
void Recreation(const Shape& s) {
    Slab(s, kGrass);
    const float n = s.L();
    switch (s.Index) {
    case 0:
        // Steps of 2.4 radians, about 137.5 degrees, scatter the trees round an ellipse without
        // them lining up, and earlier trees keep their angle when the level adds two more.
        for (int i = 0; i < 1 + 2 * s.Level; ++i) {
            const float a = static_cast<float>(i) * 2.4f;
            Tree(s, {std::cos(a) * s.W * 0.35f, 0.04f, std::sin(a) * s.D * 0.35f}, 0.6f + 0.1f * n);
        }
        s.Main().Frustum({0, 0.04f, 0}, 0.15f + 0.03f * n, 0.15f + 0.03f * n, 0.01f, 10, kWater);
        break;
    case 1:
        s.Main().Box({0, 0.04f, 0}, {s.W * 0.7f, 0.01f, s.D * 0.7f}, kWheat);
        // One frame per level: two posts from 0.05 to 0.35 with a crossbar resting on them. Frames
        // start near the back and follow at 0.3.
        for (int i = 0; i < s.Level; ++i) {
            const float z = -s.D * 0.25f + 0.3f * static_cast<float>(i);
            s.Main().Box({-0.15f, 0.05f, z}, {0.03f, 0.3f, 0.03f}, kRed);
            s.Main().Box({0.15f, 0.05f, z}, {0.03f, 0.3f, 0.03f}, kRed);
            s.Main().Box({0, 0.35f, z}, {0.33f, 0.03f, 0.03f}, kYellow);
        }
        s.Main().Box({0.25f, 0.05f, s.D * 0.3f}, {0.08f, 0.25f, 0.08f}, kBlue);
        s.Top(0.38f);
        break;
    case 2:
    // Both types share the court and its lines. Type 2 gets a bluish surface and a net across the
    // middle, type 4 a green one with a goal at each end.
    case 4: {
        const Color32 court = s.Index == 2 ? Mix(kGreen, kBlue, 0.3f) : kGreen;
        s.Main().Box({0, 0.04f, 0}, {s.W * 0.8f, 0.01f, s.D * 0.8f}, court);
        // Lines start at 0.05, the top of the court, so they lie on it instead of inside it.
        s.Main().Box({0, 0.05f, 0}, {s.W * 0.8f, 0.005f, 0.02f}, kOffWhite);
        s.Main().Box({0, 0.05f, s.D * 0.39f}, {s.W * 0.8f, 0.005f, 0.02f}, kOffWhite);
        s.Main().Box({0, 0.05f, -s.D * 0.39f}, {s.W * 0.8f, 0.005f, 0.02f}, kOffWhite);
        if (s.Index == 2) {
            s.Main().Box({0, 0.05f, 0}, {s.W * 0.7f, 0.1f, 0.01f}, kOffWhite);
        } else {
            s.Main().Box({0, 0.05f, s.D * 0.36f}, {0.4f, 0.16f, 0.04f}, kOffWhite);
            s.Main().Box({0, 0.05f, -s.D * 0.36f}, {0.4f, 0.16f, 0.04f}, kOffWhite);
        }
        // Starting from 1 leaves level 1 without a stand; level 2 adds the one at +X and level 3
        // the one at -X. The light strip begins at 0.16 + 0.04 per level, exactly the stand's top.
        for (int i = 1; i < s.Level; ++i) {
            const float side = i == 1 ? 1.0f : -1.0f;
            s.Main().Box({side * s.W * 0.45f, 0.04f, 0}, {0.08f, 0.12f + 0.04f * n, s.D * 0.7f}, kGreen);
            s.Main().Box({side * s.W * 0.45f, 0.16f + 0.04f * n, 0}, {0.02f, 0.03f, s.D * 0.7f}, kLight);
        }
        s.Top(0.24f + 0.04f * n);
        break;
    }
    case 3:
        s.Main().Box({0, 0.04f, 0}, {s.W * 0.85f, 0.04f, s.D * 0.85f}, kOffWhite);
        // The pool widens along the depth with the level, 0.55 of it at level 1 and 0.75 at level
        // 5, staying inside the deck's 0.85.
        s.Main().Box({0, 0.08f, 0}, {s.W * 0.65f, 0.005f, s.D * (0.5f + 0.05f * n)}, kWater);
        s.Main().Box({s.W * 0.3f, 0.08f, s.D * 0.3f}, {0.04f, 0.25f, 0.04f}, kGreen);
        if (s.Level >= 2) {
            s.Main().Box({-s.W * 0.35f, 0.08f, -s.D * 0.3f}, {0.1f, 0.35f, 0.1f}, kGreen);
        }
        s.Top(0.43f);
        for (int i = 2; i < s.Level; ++i) {
            s.Main().Frustum({s.W * 0.35f, 0.08f, -s.D * 0.3f}, 0.015f, 0.015f, 0.3f, 6, kOffWhite);
            s.Main().Frustum({s.W * 0.35f, 0.38f, -s.D * 0.3f}, 0.18f, 0.0f, 0.1f, 8, kOrange);
            s.Top(0.48f);
        }
        break;
    default:
        Block(s, {0, 0.04f, -0.05f}, {s.W * (0.6f + 0.08f * n), 0.35f + 0.08f * n, s.D * 0.6f},
              Mix(kGreen, kOffWhite, 0.4f), 1);
        s.Main().Box({0, 0.25f, s.D * 0.26f}, {s.W * 0.5f, 0.08f, 0.06f}, kLight);
        // The roof block starts at 0.04 plus the hall height of 0.35 + 0.08 per level, so it must
        // change with the hall.
        s.Main().Box({0, 0.39f + 0.08f * n, -0.05f}, {s.W * 0.3f, 0.06f, s.D * 0.3f}, kGreen);
        break;
    }
}

// Services: red and white, with flags and signs.
void Service(const Shape& s) {
    Slab(s, kConcrete);
    const float n = s.L();
    // Type 2 has a layout of its own with a marked strip and a tower, and returns before the
    // shared red and white building is made.
    if (s.Index == 2) {
        s.Main().Box({0, 0.04f, s.D * 0.25f}, {s.W * 0.9f, 0.01f, 0.35f}, kAsphalt);
        for (int i = 0; i < 4; ++i) {
            // The dashes start at 0.051, just above the strip's top at 0.05, so the two surfaces
            // do not coincide and flicker.
            s.Main().Box({-s.W * 0.3f + 0.3f * static_cast<float>(i), 0.051f, s.D * 0.25f},
                         {0.14f, 0.003f, 0.03f}, kOffWhite);
        }
        Block(s, {-s.W * 0.1f, 0.04f, -s.D * 0.2f}, {s.W * (0.4f + 0.1f * n), 0.25f, 0.45f}, kOffWhite, 1);
        s.Main().Frustum({s.W * 0.35f, 0.04f, -s.D * 0.25f}, 0.06f, 0.06f, 0.6f + 0.1f * n, 8, kOffWhite);
        // The cabin and its roof repeat the tower height: 0.04 + 0.6 + 0.1 per level is the
        // cabin's base, and 0.12 more is the roof's.
        s.Main().Frustum({s.W * 0.35f, 0.64f + 0.1f * n, -s.D * 0.25f}, 0.11f, 0.09f, 0.12f, 8, kWindow);
        s.Main().Frustum({s.W * 0.35f, 0.76f + 0.1f * n, -s.D * 0.25f}, 0.1f, 0.02f, 0.06f, 8, kRed);
        Flag(s, {-s.W * 0.42f, 0.04f, -s.D * 0.42f}, 0.5f, kRed, 0);
        return;
    }
    // Type 0 has red walls with white trim, and the remaining types swap the two.
    const Color32 wall = s.Index == 0 ? kRed : kOffWhite;
    const Color32 trim = s.Index == 0 ? kOffWhite : kRed;
    const Vector3 size{s.W * (0.6f + 0.08f * n), 0.28f + 0.06f * n, s.D * 0.6f};
    Block(s, {0, 0.04f, 0}, size, wall, 1 + s.Level / 2);
    s.Main().Box({0, 0.04f + size.y, 0}, {size.x + 0.04f, 0.04f, size.z + 0.04f}, trim);
    for (int i = 0; i < 2; ++i) {
        s.Main().Box({-size.x * 0.2f + size.x * 0.4f * static_cast<float>(i), 0.04f, size.z * 0.5f},
                     {size.x * 0.3f, 0.18f, 0.02f}, trim);
    }
    s.Main().Box({0, size.y - 0.04f, size.z * 0.5f + 0.01f}, {size.x * 0.5f, 0.06f, 0.02f}, kLight);
    if (s.Index == 0) {
        s.Main().Box({size.x * 0.5f, 0.04f, -size.z * 0.3f}, {0.14f, size.y + 0.3f, 0.14f}, kRed);
    }
    // One flag per level, 0.12 apart. The base at 0.08 plus the wall height is the top of the trim
    // slab, and the loop number keeps the part names apart.
    for (int i = 0; i < s.Level; ++i) {
        Flag(s, {-size.x * 0.4f + 0.12f * static_cast<float>(i), 0.08f + size.y, -size.z * 0.3f}, 0.25f,
             i % 2 == 0 ? trim : kBlue, i);
    }
    if (s.Index == 0) {
        // A clock on the tower's front, after the flags so the levels' part lists keep their indices.
        const Vector3 face{size.x * 0.5f, size.y + 0.2f, -size.z * 0.3f + 0.075f};
        // The tower front is 0.07 from its centre and the dial centre 0.075, so the dial shows.
        // Lowering the box by half its height centres it on the point that the hands turn about.
        s.Main().Box(face - Vector3{0, 0.06f, 0}, {0.12f, 0.12f, 0.01f}, kOffWhite);
        // The hands lie 0.01 and 0.015 in front of the dial so that they pass over each other.
        // Both are modelled pointing up from just below the pivot, the twelve o'clock position.
        AddExtra(s, "Clock0", face + Vector3{0, 0, 0.01f})
            .Mesh.Box({0, -0.005f, 0}, {0.014f, 0.04f, 0.004f}, kDarkGrey);
        AddExtra(s, "ClockMinutes0", face + Vector3{0, 0, 0.015f})
            .Mesh.Box({0, -0.005f, 0}, {0.01f, 0.055f, 0.004f}, kDarkGrey);
    }
}

// Decorations: small pieces that fill the gaps between buildings.
void Decoration(const Shape& s) {
    Slab(s, kGrass);
    // Level and variant have no effect on decorations, and apart from the hedge's length the
    // pieces have fixed sizes whatever the footprint.
    switch (s.Index) {
    case 0:
        Tree(s, {0, 0.04f, 0}, 1.6f);
        break;
    case 1:
        for (int i = 0; i < 3; ++i) {
            static constexpr Color32 kFlowers[] = {
                {214, 90, 120, 255}, {240, 200, 80, 255}, {170, 120, 210, 255}};
            // Beds 0.16 deep on a pitch of 0.25 leave strips of 0.09 grass between them.
            s.Main().Box({0, 0.04f, -0.25f + 0.25f * static_cast<float>(i)}, {0.7f, 0.06f, 0.16f},
                         kFlowers[i]);
        }
        s.Top(0.1f);
        break;
    case 2:
        s.Main().Box({0, 0.04f, 0}, {0.5f, 0.1f, 0.14f}, kTrunk);
        s.Main().Box({0, 0.14f, -0.06f}, {0.5f, 0.14f, 0.03f}, kTrunk);
        // The tree supplies the height of this piece: 0.04 + 0.48 * 0.8 = 0.424, well above the
        // bench.
        Tree(s, {0.3f, 0.04f, -0.3f}, 0.8f);
        break;
    case 3:
        s.Main().Frustum({0, 0.04f, 0}, 0.38f, 0.38f, 0.1f, 10, kConcrete);
        s.Main().Frustum({0, 0.14f, 0}, 0.33f, 0.33f, 0.005f, 10, kWater);
        // The column starts at the plate, runs up through the basin and water, and ends at 0.44,
        // where the water cone sits.
        s.Main().Frustum({0, 0.04f, 0}, 0.06f, 0.04f, 0.4f, 8, kConcrete);
        s.Main().Frustum({0, 0.44f, 0}, 0.12f, 0.0f, 0.06f, 8, kWater);
        s.Top(0.5f);
        break;
    case 4:
        s.Main().Box({0, 0.04f, 0}, {0.34f, 0.2f, 0.34f}, kConcrete);
        // The figure is stacked on the plinth: 0.04 + 0.2 = 0.24 for the body, 0.64 for the tip
        // and 0.76 for the top.
        s.Main().Frustum({0, 0.24f, 0}, 0.08f, 0.06f, 0.4f, 8, {168, 150, 120, 255});
        s.Main().Frustum({0, 0.64f, 0}, 0.07f, 0.0f, 0.12f, 8, {168, 150, 120, 255});
        s.Top(0.76f);
        break;
    case 5: {
        s.Main().Frustum({0, 0.04f, 0}, 0.025f, 0.02f, 0.7f, 6, kDarkGrey);
        // The lamp head is an extra, not part of the post, because the illuminated flag belongs to
        // a whole part.
        BuildingShapes::Extra& lamp = AddExtra(s, "Lamp0", {0, 0.74f, 0});
        lamp.Mesh.Box({0, 0, 0}, {0.12f, 0.08f, 0.12f}, kLight);
        lamp.Illuminated = true;
        s.Top(0.82f);
        break;
    }
    case 6:
        s.Main().Box({0, 0.04f, 0}, {0.3f, 0.3f, s.D * 0.9f}, Darker(kLeaf, 0.85f));
        s.Top(0.34f);
        break;
    case 7:
        s.Main().Frustum({0, 0.04f, 0}, 0.7f, 0.7f, 0.005f, 10, kWater);
        for (int i = 0; i < 5; ++i) {
            // Five reeds at steps of 1.3 radians nearly close the circle. Their radius of 0.6
            // keeps them inside the water's 0.7.
            s.Main().Box({0.6f * std::cos(i * 1.3f), 0.04f, 0.6f * std::sin(i * 1.3f)}, {0.03f, 0.18f, 0.03f},
                         kLeaf);
        }
        s.Top(0.22f);
        break;
    case 8: {
        s.Main().Box({0, 0.04f, 0}, {0.4f, 1.0f, 0.4f}, Mix(kCream, kConcrete, 0.4f));
        s.Main().Frustum({0, 1.04f, 0}, 0.3f, 0.0f, 0.3f, 4, Darker(kRed, 0.8f));
        // The face on the front wall; the hands turn about its centre with the city clock.
        s.Main().Box({0, 0.68f, 0.2f}, {0.24f, 0.24f, 0.01f}, kLight);
        // The dial spans 0.68 to 0.92, so its centre is the pivot height of 0.8. The depths of
        // 0.215 and 0.22 put the hour hand before the dial and the minute hand before the hour
        // hand.
        BuildingShapes::Extra& clock = AddExtra(s, "Clock0", {0, 0.8f, 0.215f});
        clock.Mesh.Box({0, -0.01f, 0}, {0.025f, 0.07f, 0.005f}, kDarkGrey);
        clock.Illuminated = true;
        AddExtra(s, "ClockMinutes0", {0, 0.8f, 0.22f})
            .Mesh.Box({0, -0.01f, 0}, {0.015f, 0.1f, 0.005f}, kDarkGrey);
        s.Top(1.34f);
        break;
    }
    case 9:
        s.Main().Frustum({0, 0.04f, 0}, 0.6f, 0.6f, 0.08f, 8, kOffWhite);
        for (int i = 0; i < 8; ++i) {
            // Eight steps of 0.785, about an eighth of a turn, place the posts evenly. They end at
            // 0.12 + 0.4 = 0.52, where the roof starts, and the roof's radius of 0.7 overhangs
            // their 0.55.
            s.Main().Box({0.55f * std::cos(i * 0.785f), 0.12f, 0.55f * std::sin(i * 0.785f)},
                         {0.04f, 0.4f, 0.04f}, kOffWhite);
        }
        s.Main().Frustum({0, 0.52f, 0}, 0.7f, 0.0f, 0.3f, 8, kGreen);
        s.Top(0.82f);
        break;
    default:
        for (int i = 0; i < 4; ++i) {
            // The remainder picks the side and the half the row, which gives one cone in each
            // corner.
            const Vector3 at{i % 2 == 0 ? -0.45f : 0.45f, 0.04f, i < 2 ? -0.45f : 0.45f};
            s.Main().Frustum(at, 0.18f, 0.0f, 0.6f, 6, Darker(kLeaf, 0.9f));
        }
        s.Main().Frustum({0, 0.04f, 0}, 0.22f, 0.22f, 0.25f, 8, Darker(kLeaf, 0.8f));
        s.Main().Frustum({0, 0.29f, 0}, 0.16f, 0.16f, 0.2f, 8, Darker(kLeaf, 0.8f));
        s.Top(0.6f);
        break;
    }
}

// Attractions: purple-accented landmarks with their moving or lit parts.
void Attraction(const Shape& s) {
    Slab(s, kGrass);
    const float n = s.L();
    const Color32 stone = Mix(kPurple, kOffWhite, 0.55f);
    switch (s.Index) {
    case 0: {
        const float h = 0.9f + 0.15f * n;
        s.Main().Frustum({0, 0.04f, 0}, 0.4f, 0.28f, h, 8, stone);
        s.Main().Frustum({0, 0.04f + h, 0}, 0.32f, 0.0f, 0.3f, 8, kPurple);
        // The pivot lies in front of the tower, and both sails are centred on it so that they turn
        // about their crossing. A sail tip reaches h + 0.4, which the reported height of h + 0.6
        // covers.
        BuildingShapes::Extra& sails = AddExtra(s, "Sails0", {0, h - 0.1f, 0.34f});
        sails.Mesh.Box({0, -0.5f, 0}, {0.08f, 1.0f, 0.02f}, kCream);
        sails.Mesh.Box({0, -0.04f, 0}, {1.0f, 0.08f, 0.02f}, kCream);
        s.Top(h + 0.6f);
        break;
    }
    case 1: {
        const float h = 1.0f + 0.2f * n;
        s.Main().Frustum({0, 0.04f, 0}, 0.28f, 0.18f, h, 10, kOffWhite);
        s.Main().Frustum({0, 0.04f + h * 0.4f, 0}, 0.24f, 0.22f, 0.12f, 10, kPurple);
        BuildingShapes::Extra& lamp = AddExtra(s, "Lamp0", {0, 0.04f + h, 0});
        lamp.Mesh.Frustum({0, 0, 0}, 0.16f, 0.16f, 0.16f, 8, kLight);
        lamp.Illuminated = true;
        // The beam turns about the middle of the lamp, which spans 0.04 + h to 0.2 + h. Its box
        // runs from the pivot out to 0.4, so turning the part sweeps it round like a pointer.
        BuildingShapes::Extra& beam = AddExtra(s, "Searchlight0", {0, 0.12f + h, 0});
        beam.Mesh.Box({0, 0, 0.2f}, {0.06f, 0.06f, 0.4f}, kLight);
        beam.Illuminated = true;
        s.Main().Frustum({0, 0.2f + h, 0}, 0.2f, 0.0f, 0.16f, 8, kPurple);
        s.Top(h + 0.36f);
        break;
    }
    case 2:
        Block(s, {0, 0.04f, 0.2f}, {s.W * 0.6f, 0.3f, s.D * 0.35f}, stone, 1);
        s.Main().Frustum({-s.W * 0.15f, 0.34f, 0.2f}, 0.3f, 0.15f, 0.25f + 0.05f * n, 10, kPurple);
        s.Main().Frustum({s.W * 0.3f, 0.04f, -s.D * 0.25f}, 0.05f, 0.05f, 0.5f + 0.1f * n, 6, kOffWhite);
        // The wider radius is at the top, so the dish opens upwards. Its pivot is the mast top,
        // 0.04 + 0.5 + 0.1 per level.
        AddExtra(s, "Radar0", {s.W * 0.3f, 0.54f + 0.1f * n, -s.D * 0.25f})
            .Mesh.Frustum({0, 0, 0}, 0.05f, 0.3f, 0.12f, 8, kOffWhite);
        s.Top(0.7f + 0.1f * n);
        break;
    case 3: {
        const float r = 0.55f + 0.1f * n;
        s.Main().Box({-0.2f, 0.04f, 0}, {0.05f, r + 0.1f, 0.05f}, kPurple);
        s.Main().Box({0.2f, 0.04f, 0}, {0.05f, r + 0.1f, 0.05f}, kPurple);
        // The hub height r + 0.14 equals the top of the two posts, 0.04 + r + 0.1. The lowest
        // cabin then hangs at 0.08, clear of the plate at 0.04.
        BuildingShapes::Extra& wheel = AddExtra(s, "Wheel0", {0, r + 0.14f, 0});
        for (int i = 0; i < 8; ++i) {
            // Eight steps of about 45 degrees, each with a small piece halfway out and a cabin at
            // the rim.
            const float a = static_cast<float>(i) * 0.785f;
            wheel.Mesh.Box({r * 0.5f * std::cos(a), r * 0.5f * std::sin(a) - 0.01f, 0}, {0.03f, 0.03f, 0.03f},
                           kOffWhite);
            wheel.Mesh.Box({r * std::cos(a), r * std::sin(a) - 0.06f, 0}, {0.1f, 0.1f, 0.12f},
                           i % 2 == 0 ? kPurple : kYellow);
        }
        s.Top(2.0f * r + 0.2f);
        break;
    }
    case 4: {
        const float wall = 0.3f + 0.05f * n;
        s.Main().Box({0, 0.04f, -s.D * 0.3f}, {s.W * 0.7f, wall, 0.12f}, stone);
        s.Main().Box({0, 0.04f, s.D * 0.3f}, {s.W * 0.7f, wall, 0.12f}, stone);
        s.Main().Box({-s.W * 0.3f, 0.04f, 0}, {0.12f, wall, s.D * 0.6f}, stone);
        s.Main().Box({s.W * 0.3f, 0.04f, 0}, {0.12f, wall, s.D * 0.6f}, stone);
        Block(s, {0, 0.04f, 0}, {0.5f, wall + 0.4f, 0.5f}, stone, 3);
        for (int i = 0; i < 4; ++i) {
            // The towers use the same 0.3 share of the footprint as the walls, so they cover the
            // corners where the walls meet.
            const Vector3 at{(i % 2 == 0 ? -0.3f : 0.3f) * s.W, 0.04f, (i < 2 ? -0.3f : 0.3f) * s.D};
            s.Main().Frustum(at, 0.16f, 0.16f, wall + 0.25f, 8, stone);
            s.Main().Frustum(at + Vector3{0, wall + 0.25f, 0}, 0.19f, 0.0f, 0.3f, 8, kPurple);
            // One more flag than the level, up to the four towers. Each pole starts at wall + 0.55
            // above the tower's base, the tip of the roof cone: 0.25 above the wall plus 0.3 of
            // cone.
            if (i < s.Level + 1) {
                Flag(s, at + Vector3{0, wall + 0.55f, 0}, 0.2f, kPurple, i);
            }
        }
        break;
    }
    default: {
        const float h = 0.3f + 0.08f * n;
        // Radii come from the width only, so the arena stays round on a footprint that is not
        // square.
        s.Main().Frustum({0, 0.04f, 0}, s.W * 0.45f, s.W * 0.4f, h, 12, stone);
        s.Main().Frustum({0, 0.04f + h, 0}, s.W * 0.3f, s.W * 0.3f, 0.005f, 12, kGreen);
        s.Main().Frustum({0, 0.04f + h - 0.05f, 0}, s.W * 0.42f, s.W * 0.42f, 0.04f, 12, kPurple);
        // All four floodlights exist at every level; the level only raises them through h. Each
        // light's pivot is the top of its mast.
        for (int i = 0; i < 4; ++i) {
            const Vector3 at{(i % 2 == 0 ? -0.4f : 0.4f) * s.W, 0.04f, (i < 2 ? -0.4f : 0.4f) * s.D};
            s.Main().Box(at, {0.05f, h + 0.5f, 0.05f}, kDarkGrey);
            BuildingShapes::Extra& light =
                AddExtra(s, "Searchlight" + std::to_string(i), at + Vector3{0, h + 0.5f, 0});
            light.Mesh.Box({0, 0, 0}, {0.14f, 0.08f, 0.06f}, kLight);
            light.Illuminated = true;
        }
        s.Top(h + 0.6f);
        break;
    }
    }
}

// Farms: rows of wheat and bare soil with a small barn.
void Farm(const Shape& s) {
    // The soil plate is 0.03 thick rather than the 0.04 of Slab, so the field rows start at 0.03.
    s.Out->Ground.Box({0, 0, 0}, {s.W + 0.1f, 0.03f, s.D + 0.1f}, kSoil);
    // One row per half tile of depth, rounded down. A depth of 3.85 gives 7 rows from the back,
    // and the remaining 0.35 stays bare soil at the front.
    const int rows = static_cast<int>(s.D / 0.5f);
    for (int i = 0; i < rows; ++i) {
        const float z = -s.D * 0.5f + 0.5f * (static_cast<float>(i) + 0.5f);
        // Every third row is bare, and Index shifts which ones, so farms differ from each other.
        // Index 0 leaves rows 0, 3 and 6 bare.
        const bool wheat = (i + s.Index) % 3 != 0;
        s.Main().Box({0, 0.03f, z}, {s.W * 0.95f, wheat ? 0.08f : 0.02f, 0.36f},
                     wheat ? kWheat : Darker(kSoil, 0.85f));
    }
    // The barn moves left with the index, from 0.3 of the width down to 0.14, and starts over
    // every five farms. Its base of 0.11 is the top of the wheat, 0.03 + 0.08.
    const Vector3 barn{s.W * (0.3f - 0.04f * static_cast<float>(s.Index % 5)), 0.11f, -s.D * 0.3f};
    s.Main().Box(barn, {0.6f, 0.4f, 0.8f}, Mix(kRed, kSoil, 0.4f));
    s.Main().Gable(barn + Vector3{0, 0.4f, 0}, {0.66f, 0.3f, 0.86f}, false, Darker(kSoil));
    s.Top(0.81f);
}

// The land flag changes only the plate from concrete to grass.
void Parking(const Shape& s, bool withLand) {
    Slab(s, withLand ? kGrass : kConcrete);
    s.Main().Box({0, 0.04f, 0}, {s.W * 0.9f, 0.01f, s.D * 0.9f}, kAsphalt);
    for (int i = 0; i <= 2; ++i) {
        // Three lines at the left edge, the middle and the right edge divide the asphalt into two
        // halves. They lie 0.001 above it to keep the surfaces apart.
        s.Main().Box({-s.W * 0.45f + s.W * 0.45f * static_cast<float>(i), 0.051f, 0},
                     {0.03f, 0.003f, s.D * 0.6f}, kOffWhite);
    }
    Block(s, {s.W * 0.35f, 0.05f, -s.D * 0.35f}, {0.18f, 0.18f, 0.14f}, kYellow, 1);
}

// Stands in for a type that none of the family checks in Build accepts, so the caller still gets a
// ground plate and a small model.
void Gap(const Shape& s) {
    Slab(s, kGrass);
    s.Main().Box({0, 0.04f, 0}, {0.3f, 0.02f, 0.3f}, Darker(kGrass, 0.9f));
    s.Top(0.06f);
}

} // namespace

BuildingShapes::Parts BuildingShapes::Build(EntityType type, int level, int variant, int tileSizeX,
                                            int tileSizeY) {
    Parts parts;
    Shape s;
    // Levels and tile sizes below 1 count as 1. Without this a size of 0 would give a negative
    // footprint of -0.15, and level 0 would drop parts that are counted by level.
    s.Level = std::max(1, level);
    // Only House reads the variant, so the other families look the same for every value.
    s.Variant = variant;
    s.W = static_cast<float>(std::max(1, tileSizeX)) - 0.15f;
    s.D = static_cast<float>(std::max(1, tileSizeY)) - 0.15f;
    // Points at the local result, which the family functions fill in place. The Shape must not be
    // used once that result has been returned.
    s.Out = &parts;
    // Index is the distance from the family's first enum value, so each family's values must stay
    // in sequence. Reordering them would change which model a type gets, and a house index above 5
    // would read past its colour tables.
    const int number = static_cast<int>(type);
    if (Entity::IsHouseBuilding(type)) {
        s.Index = number - static_cast<int>(EntityType::House1);
        House(s);
    } else if (Entity::IsWorkplacePowerBuilding(type)) {
        s.Index = number - static_cast<int>(EntityType::WorkplacePower1);
        Power(s);
    } else if (Entity::IsWorkplaceFoodBuilding(type)) {
        s.Index = number - static_cast<int>(EntityType::WorkplaceFood1);
        Food(s);
    } else if (Entity::IsWorkplaceRoadsBuilding(type)) {
        s.Index = number - static_cast<int>(EntityType::WorkplaceRoad1);
        Roads(s);
    } else if (Entity::IsRecreationBuilding(type)) {
        s.Index = number - static_cast<int>(EntityType::Recreation1);
        Recreation(s);
    } else if (Entity::IsServiceBuilding(type)) {
        s.Index = number - static_cast<int>(EntityType::Service1);
        Service(s);
    } else if (Entity::IsDecorationBuilding(type)) {
        s.Index = number - static_cast<int>(EntityType::Decoration1);
        Decoration(s);
    } else if (Entity::IsAttractionBuilding(type)) {
        s.Index = number - static_cast<int>(EntityType::Attraction1);
        Attraction(s);
    } else if (Entity::IsExpansionZone(type)) {
        s.Index = number - static_cast<int>(EntityType::FarmA);
        Farm(s);
    } else if (Entity::IsParkingBuilding(type)) {
        Parking(s, type == EntityType::AutoDeliveryParkingPlusLand);
    } else {
        Gap(s);
    }
    // Citizens stand along the front edge, where the driveways meet the building.
    const int spots = std::max(1, tileSizeX * 2);
    for (int i = 0; i < spots; ++i) {
        parts.Points.push_back(
            {-s.W * 0.5f + s.W * (static_cast<float>(i) + 0.5f) / static_cast<float>(spots), 0.04f,
             s.D * 0.5f});
    }
    // Very flat models still report a usable height: the gap piece reaches 0.06 and is raised to
    // 0.1.
    parts.Height = std::max(parts.Height, 0.1f);
    return parts;
}
