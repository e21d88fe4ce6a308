#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/ui/SpriteImage.h"

#include <span>

namespace platform {

class Mesh;

// A picture of a few meshes drawn on the CPU, so the UI can show a model as a sprite without a render
// target and the same picture comes out headless and in the window: an orthographic view from above at an
// angle, flat-shaded faces lit by one light, vertex colours times the part's colour, a transparent
// background and the model fitted to the picture.
struct MeshPicture {
    struct Part {
        const Mesh* Model = nullptr;
        Matrix4x4 Transform = Matrix4x4::Identity();
        // Multiplies the vertex colours; a mesh without colours takes it as it is.
        Color Tint = Color::White();
    };

    struct View {
        int Width = 128;
        int Height = 96;
        // Degrees: the camera turns about world Y by the yaw, then tilts down by the pitch.
        float Yaw = 135.0f;
        float Pitch = 40.0f;
        // Towards the light.
        Vector3 Light{-0.35f, 0.85f, 0.4f};
        float Ambient = 0.55f;
        // Empty pixels kept around the model.
        int Margin = 4;
        // Samples per pixel along each axis, for smooth edges.
        int Samples = 3;
    };

    // An empty (transparent) picture when the parts have no triangles.
    static SpriteImage Draw(std::span<const Part> parts, const View& view);
    static SpriteImage Draw(std::span<const Part> parts) { return Draw(parts, View{}); }
};

} // namespace platform
