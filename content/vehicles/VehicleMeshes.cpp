/*
 * Assembles cars, trucks and the citizen from boxes and a frustum, standing on y 0 with the front
 * towards +Z. Car picks a Shape by style name and places wheels, body, cabin, windows, lights and
 * trim from its numbers, so a new style mostly needs just a new row in ShapeOf. Truck has fixed
 * measures and varies only its cargo by kind. Wheels and Lights serve both. Pieces are placed by
 * the middle of their underside, and many are made slightly larger than what they lie on so that
 * they show outside it.
 */
#include "content/vehicles/VehicleMeshes.h"

#include "content/buildings/LowPolyMesh.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace VehicleMeshes {
namespace {

using platform::Color32;
using platform::Vector3;

// The body material's key colours: vertices in them glow as head- and brake lights.
constexpr Color32 kHeadlight{241, 231, 135};
constexpr Color32 kBrakelight{247, 46, 46};
constexpr Color32 kWheel{52, 50, 56};
constexpr Color32 kWindow{150, 186, 204};

// ShapeOf fills these fields by position, so adding or moving one in the middle would shift the
// numbers of the styles. The defaults serve any style without a row of its own. CabinOffset moves
// the cabin along Z, positive towards the front.
struct Shape {
    float Width = 0.40f;
    float Length = 0.80f;
    float BodyHeight = 0.16f;
    float CabinHeight = 0.15f;
    float CabinLength = 0.42f;
    float CabinOffset = -0.04f;
    float WheelSize = 0.13f;
};

Shape ShapeOf(const std::string& style) {
    if (style == "Hatch") {
        return {0.38f, 0.66f, 0.16f, 0.16f, 0.40f, -0.06f, 0.12f};
    }
    if (style == "Van") {
        return {0.40f, 0.78f, 0.18f, 0.22f, 0.60f, -0.05f, 0.13f};
    }
    if (style == "Estate") {
        return {0.40f, 0.84f, 0.16f, 0.15f, 0.56f, -0.08f, 0.13f};
    }
    if (style == "Pickup") {
        return {0.42f, 0.84f, 0.17f, 0.17f, 0.30f, 0.12f, 0.14f};
    }
    if (style == "Coupe") {
        return {0.42f, 0.78f, 0.13f, 0.12f, 0.34f, -0.06f, 0.13f};
    }
    if (style == "Jeep") {
        return {0.44f, 0.76f, 0.20f, 0.18f, 0.46f, -0.06f, 0.16f};
    }
    if (style == "Limo") {
        return {0.42f, 0.98f, 0.15f, 0.14f, 0.62f, -0.04f, 0.13f};
    }
    if (style == "Racer") {
        return {0.44f, 0.84f, 0.10f, 0.11f, 0.30f, -0.10f, 0.13f};
    }
    return {};
}

// Scales the three channels and sets alpha to 1: with a factor of 0.7, a red of 0.8 becomes 0.56,
// and the result is opaque whatever came in.
Color32 Darker(platform::Color color, float factor) {
    return platform::Color(color.r * factor, color.g * factor, color.b * factor, 1.0f);
}

void Wheels(LowPolyMesh& mesh, float width, float length, float size) {
    for (float side : {-1.0f, 1.0f}) {
        for (float end : {-1.0f, 1.0f}) {
            // The centre lies 0.02 inside the body's edge and half the wheel's width is 0.035, so
            // each wheel stands out by 0.015. Lengthwise the centre is one wheel size in from the
            // end: 0.27 for length 0.80 and size 0.13.
            mesh.Box({side * (width * 0.5f - 0.02f), 0.0f, end * (length * 0.5f - size)},
                     {0.07f, size, size * 1.2f}, kWheel);
        }
    }
}

void Lights(LowPolyMesh& mesh, float width, float length, float height) {
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (width * 0.5f - 0.07f);
        mesh.Box({x, height, length * 0.5f}, {0.09f, 0.05f, 0.02f}, kHeadlight);
        // The extra 0.01 puts the whole lamp, 0.02 thick, behind the given length, while the
        // headlights reach only half their thickness past the front.
        mesh.Box({x, height, -length * 0.5f - 0.01f}, {0.09f, 0.05f, 0.02f}, kBrakelight);
    }
}

// Rarity 0 gets nothing, 1 side stripes, 2 stripes and a roof bar, 3 and above stripes, a spoiler
// and a bonnet stripe. The roof bar is for 2 alone, so it does not carry over to the higher
// levels.
void Trim(LowPolyMesh& mesh, const Shape& shape, float base, Color32 trim, int rarity) {
    if (rarity >= 1) {
        for (float side : {-1.0f, 1.0f}) {
            mesh.Box({side * (shape.Width * 0.5f + 0.005f), base + shape.BodyHeight * 0.45f, 0.0f},
                     {0.012f, 0.035f, shape.Length * 0.86f}, trim);
        }
    }
    const float roof = base + shape.BodyHeight + shape.CabinHeight;
    if (rarity == 2) {
        mesh.Box({0.0f, roof, shape.CabinOffset}, {shape.Width * 0.7f, 0.03f, 0.06f}, trim);
    }
    if (rarity >= 3) {
        const float tail = -shape.Length * 0.5f + 0.05f;
        for (float side : {-1.0f, 1.0f}) {
            mesh.Box({side * shape.Width * 0.32f, base + shape.BodyHeight, tail}, {0.03f, 0.07f, 0.03f},
                     trim);
        }
        // The wing rests on the two posts, so its 0.07 must match their height.
        mesh.Box({0.0f, base + shape.BodyHeight + 0.07f, tail}, {shape.Width * 0.9f, 0.025f, 0.09f}, trim);
        mesh.Box({0.0f, base + shape.BodyHeight, shape.Length * 0.22f}, {0.06f, 0.006f, shape.Length * 0.4f},
                 trim);
    }
}

} // namespace

std::shared_ptr<platform::Mesh> Car(const std::string& style, platform::Color body, platform::Color trim,
                                    int rarity) {
    const Shape shape = ShapeOf(style);
    LowPolyMesh mesh;
    // The body starts just below the wheels' middle so that they show under it. A wheel size of
    // 0.13 gives a base of 0.0585; the default body then ends at 0.2185, where the cabin begins.
    const float base = shape.WheelSize * 0.45f;
    Wheels(mesh, shape.Width, shape.Length, shape.WheelSize);
    mesh.Box({0.0f, base, 0.0f}, {shape.Width, shape.BodyHeight, shape.Length}, body);
    const float cabinBase = base + shape.BodyHeight;
    mesh.Box({0.0f, cabinBase, shape.CabinOffset},
             {shape.Width * 0.86f, shape.CabinHeight, shape.CabinLength}, Darker(body, 0.92f));
    // Windows as a glazed band just outside the cabin's sides and ends.
    mesh.Box({0.0f, cabinBase + shape.CabinHeight * 0.25f, shape.CabinOffset},
             {shape.Width * 0.88f, shape.CabinHeight * 0.55f, shape.CabinLength * 0.9f}, kWindow);
    // The bed fits behind the cabin only with the pickup's own numbers: it spans -0.378 to -0.042,
    // and the cabin starts at 0.12 - 0.15 = -0.03.
    if (style == "Pickup") {
        mesh.Box({0.0f, cabinBase, -shape.Length * 0.25f}, {shape.Width * 0.9f, 0.05f, shape.Length * 0.4f},
                 Darker(body, 0.7f));
    }
    Lights(mesh, shape.Width, shape.Length, base + shape.BodyHeight * 0.55f);
    Trim(mesh, shape, base, trim, rarity);
    return mesh.Build("Car" + style);
}

std::shared_ptr<platform::Mesh> Truck(const std::string& kind, platform::Color body) {
    LowPolyMesh mesh;
    constexpr float kWidth = 0.46f;
    constexpr float kLength = 0.96f;
    constexpr float kBase = 0.07f;
    Wheels(mesh, kWidth, kLength, 0.15f);
    const Color32 cab{226, 220, 206};
    mesh.Box({0.0f, kBase, kLength * 0.5f - 0.14f}, {kWidth, 0.30f, 0.28f}, cab);
    mesh.Box({0.0f, kBase + 0.17f, kLength * 0.5f - 0.1f}, {kWidth * 1.02f, 0.09f, 0.18f}, kWindow);
    mesh.Box({0.0f, kBase, -0.1f}, {kWidth, 0.05f, kLength * 0.74f}, kWheel);
    if (kind == "Auto") {
        mesh.Box({0.0f, kBase + 0.05f, -0.12f}, {kWidth * 0.86f, 0.26f, kLength * 0.64f}, body);
        mesh.Box({0.0f, kBase + 0.31f, -0.12f}, {kWidth * 0.5f, 0.04f, kLength * 0.5f}, Darker(body, 0.8f));
    } else {
        // Any kind other than "Auto" and "Tutorial" gets the tall box, unknown names included. Its
        // top lies at 0.07 + 0.05 + 0.36 = 0.48, against 0.40 for the tutorial truck.
        const float height = kind == "Tutorial" ? 0.28f : 0.36f;
        mesh.Box({0.0f, kBase + 0.05f, -0.12f}, {kWidth, height, kLength * 0.66f}, body);
        mesh.Box({0.0f, kBase + 0.05f + height * 0.45f, -0.12f}, {kWidth * 1.01f, 0.05f, kLength * 0.6f},
                 Darker(body, 0.75f));
        if (kind == "AdWatch") {
            mesh.Box({0.0f, kBase + 0.05f + height, -0.12f}, {0.05f, 0.14f, kLength * 0.5f}, cab);
        }
    }
    Lights(mesh, kWidth, kLength, kBase + 0.08f);
    return mesh.Build("Truck" + kind);
}

std::shared_ptr<platform::Mesh> TruckLights() {
    LowPolyMesh mesh;
    for (float side : {-1.0f, 1.0f}) {
        // The 0.34 repeats the cab's centre in Truck, 0.96 * 0.5 - 0.14, as a plain number. The
        // two meshes are drawn at the same origin, so moving the cab there means changing it here.
        mesh.Box({side * 0.13f, 0.44f, 0.34f}, {0.08f, 0.05f, 0.08f}, Color32(255, 178, 64));
    }
    return mesh.Build("TruckLights");
}

std::shared_ptr<platform::Mesh> Citizen(platform::Color shirt) {
    LowPolyMesh mesh;
    mesh.Frustum({0.0f, 0.0f, 0.0f}, 0.16f, 0.11f, 0.5f, 8, shirt);
    mesh.Box({0.0f, 0.5f, 0.0f}, {0.22f, 0.22f, 0.22f}, Color32(232, 196, 164));
    return mesh.Build("Citizen");
}

} // namespace VehicleMeshes
