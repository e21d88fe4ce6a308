/*
 * Builds the saucer's parts in code from stacked frustums and boxes, one colour to a piece. Each
 * function fills its own LowPolyMesh and returns the finished mesh, so they share nothing but the
 * colour constants. Pieces are placed by the middle of their underside, which is why the y of one
 * is often the y plus the height of the piece below.
 */
#include "content/vehicles/UfoMeshes.h"

#include "content/buildings/LowPolyMesh.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

#include <cmath>
#include <numbers>

namespace UfoMeshes {
namespace {

using platform::Color32;
using platform::Vector3;

constexpr Color32 kHull{176, 184, 196};
constexpr Color32 kHullDark{118, 126, 142};
constexpr Color32 kRim{214, 206, 120};
constexpr Color32 kAlienSkin{124, 200, 96};
constexpr Color32 kAlienEye{40, 44, 52};
constexpr int kLightCount = 10;

} // namespace

std::shared_ptr<platform::Mesh> Ship(platform::Color key1, platform::Color key2) {
    LowPolyMesh mesh;
    // The hull pieces meet in height and radius: this one ends at -0.16 + 0.14 = -0.02 with radius
    // 0.92, where the rim starts. Change one and its neighbours must follow.
    mesh.Frustum({0.0f, -0.16f, 0.0f}, 0.32f, 0.92f, 0.14f, 10, kHullDark);
    mesh.Frustum({0.0f, -0.02f, 0.0f}, 0.92f, 0.96f, 0.04f, 10, kRim);
    mesh.Frustum({0.0f, 0.02f, 0.0f}, 0.96f, 0.5f, 0.14f, 10, kHull);
    mesh.Frustum({0.0f, -0.24f, 0.0f}, 0.18f, 0.32f, 0.08f, 8, kHullDark);
    for (int i = 0; i < kLightCount; ++i) {
        // The half step puts light 0 at 18 degrees and light 1 at 54. The count must stay even for
        // the colours to alternate where light 9 meets light 0.
        const float angle = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / kLightCount;
        const Vector3 at{std::cos(angle) * 0.9f, -0.05f, std::sin(angle) * 0.9f};
        mesh.Box(at, {0.09f, 0.07f, 0.09f}, i % 2 == 0 ? Color32(key1) : Color32(key2));
    }
    return mesh.Build("UfoShip");
}

std::shared_ptr<platform::Mesh> Shield() {
    LowPolyMesh mesh;
    const Color32 glass{160, 214, 236};
    mesh.Frustum({0.0f, 0.0f, 0.0f}, 0.98f, 0.9f, 0.22f, 10, glass);
    mesh.Frustum({0.0f, 0.22f, 0.0f}, 0.9f, 0.62f, 0.3f, 10, glass);
    mesh.Frustum({0.0f, 0.52f, 0.0f}, 0.62f, 0.0f, 0.24f, 10, glass);
    return mesh.Build("UfoShield");
}

std::shared_ptr<platform::Mesh> Alien() {
    LowPolyMesh mesh;
    mesh.Frustum({0.0f, 0.0f, 0.0f}, 0.09f, 0.06f, 0.16f, 6, kAlienSkin);
    mesh.Box({0.0f, 0.16f, 0.0f}, {0.2f, 0.16f, 0.16f}, kAlienSkin);
    for (float side : {-1.0f, 1.0f}) {
        mesh.Box({side * 0.05f, 0.22f, 0.08f}, {0.06f, 0.06f, 0.01f}, kAlienEye);
        mesh.Frustum({side * 0.06f, 0.32f, 0.0f}, 0.012f, 0.012f, 0.08f, 4, kAlienSkin);
        mesh.Box({side * 0.06f, 0.4f, 0.0f}, {0.03f, 0.03f, 0.03f}, kRim);
    }
    return mesh.Build("UfoAlien");
}

std::shared_ptr<platform::Mesh> Beam(float length) {
    LowPolyMesh mesh;
    // Starting at -length and rising by length keeps the narrow end, radius 0.16, at y 0 for any
    // length.
    mesh.Frustum({0.0f, -length, 0.0f}, 0.7f, 0.16f, length, 10, Color32(255, 244, 178));
    return mesh.Build("UfoBeam");
}

std::shared_ptr<platform::Mesh> BeamContent() {
    LowPolyMesh mesh;
    // Starting half its height below zero centres the crate on its origin.
    mesh.Box({0.0f, -0.06f, 0.0f}, {0.12f, 0.12f, 0.12f}, Color32(196, 150, 92));
    mesh.Box({0.0f, -0.01f, 0.0f}, {0.125f, 0.02f, 0.125f}, Color32(150, 108, 62));
    return mesh.Build("UfoBeamContent");
}

} // namespace UfoMeshes
