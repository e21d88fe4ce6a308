#pragma once

#include "core/EntityType.h"
#include "map/Road.h"

#include <memory>

namespace platform {
class Mesh;
}

// The procedural road pieces: a one-tile asphalt slab whose top is the road surface, kerbs on the closed
// sides, kerb corners where two open sides meet, and lane markings, in vertex colours. The open sides at
// rotation 0 are the ones the neighbour table assumes, so every rotation the table picks joins its
// neighbours edge to edge.
struct RoadMeshes {
    // Open sides as neighbour-mask bits: 1 toward -X, 2 toward +X, 4 toward -Z, 8 toward +Z.
    static constexpr int kOpenWest = 1;
    static constexpr int kOpenEast = 2;
    static constexpr int kOpenSouth = 4;
    static constexpr int kOpenNorth = 8;
    static constexpr float kKerbWidth = 0.1f;
    static constexpr float kKerbHeight = 0.03f;

    static int OpenSides(EntityType pieceType);
    // Junction stop lines sit on the incoming half of each arm, which the driving side decides.
    static bool IsLeftSideJunction(EntityType pieceType);
    // Whole: every outer face, for a piece on its own or moving. Joined: the look of a piece at rest whose
    // every open side meets a neighbour at rest, without the faces the neighbours hide there (the slab's and
    // the kerbs' ends); the same picture for about a third fewer triangles. A demolished piece is always
    // whole.
    enum class Sides { Whole, Joined };
    static std::shared_ptr<platform::Mesh> Build(EntityType pieceType, Road::DamageType damage,
                                                 Sides sides = Sides::Whole);
};
