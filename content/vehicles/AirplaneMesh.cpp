#include "content/vehicles/AirplaneMesh.h"

#include "content/buildings/LowPolyMesh.h"
#include "platform/math/Color32.h"
#include "platform/render/Mesh.h"

namespace AirplaneMesh {
namespace {

constexpr platform::Color32 kBody{236, 232, 222};
constexpr platform::Color32 kAccent{205, 70, 62};
constexpr platform::Color32 kWindow{88, 128, 160};
constexpr platform::Color32 kEngine{150, 152, 160};

} // namespace

std::shared_ptr<platform::Mesh> Build() {
    LowPolyMesh mesh;
    // Fuselage with a tapered nose and tail.
    mesh.Box({0.0f, 0.02f, 0.0f}, {0.1f, 0.1f, 0.42f}, kBody);
    mesh.Box({0.0f, 0.03f, 0.24f}, {0.08f, 0.08f, 0.06f}, kBody);
    mesh.Box({0.0f, 0.04f, 0.28f}, {0.05f, 0.05f, 0.03f}, kAccent);
    mesh.Box({0.0f, 0.05f, -0.25f}, {0.06f, 0.06f, 0.08f}, kBody);
    // Cockpit and a band of cabin windows on each side.
    mesh.Box({0.0f, 0.08f, 0.2f}, {0.085f, 0.03f, 0.05f}, kWindow);
    mesh.Box({0.0f, 0.07f, 0.0f}, {0.102f, 0.02f, 0.3f}, kWindow);
    // Wings with engines beneath, and the tailplane.
    mesh.Box({0.0f, 0.05f, 0.03f}, {0.56f, 0.015f, 0.11f}, kBody);
    for (float side : {-1.0f, 1.0f}) {
        mesh.Box({side * 0.14f, 0.0f, 0.06f}, {0.05f, 0.05f, 0.09f}, kEngine);
        mesh.Box({side * 0.27f, 0.05f, 0.0f}, {0.02f, 0.02f, 0.06f}, kAccent);
    }
    mesh.Box({0.0f, 0.07f, -0.26f}, {0.2f, 0.012f, 0.05f}, kBody);
    mesh.Box({0.0f, 0.07f, -0.27f}, {0.012f, 0.12f, 0.06f}, kAccent);
    return mesh.Build("Airplane");
}

} // namespace AirplaneMesh
