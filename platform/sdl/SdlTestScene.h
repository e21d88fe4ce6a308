#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class Camera;
class Image;
class Light;
class Text;
} // namespace platform

namespace platform::sdl {

// A small scene that shows what the desktop renderer draws, for the windowed smoke test and for a first
// look at a new machine: a ground plane and vertex-coloured boxes under a directional light, and a
// screen-space panel (top left) with a title and a half-filled bar.
struct SdlTestScene {
    static constexpr Color kSkyColor{0.45f, 0.65f, 0.9f, 1.0f};
    static constexpr Color kGroundColor{0.35f, 0.6f, 0.25f, 1.0f};
    static constexpr Color kAmbient{0.3f, 0.3f, 0.3f, 1.0f};
    static constexpr Color kPanelColor{0.85f, 0.4f, 0.1f, 1.0f};
    static constexpr Color kBarColor{0.2f, 0.2f, 0.8f, 1.0f};
    static constexpr float kBarFill = 0.5f;

    Camera* MainCamera = nullptr;
    Light* Sun = nullptr;
    Image* Panel = nullptr;
    Text* Title = nullptr;
    Image* Bar = nullptr;

    // Into the current engine.
    static SdlTestScene Build();

    // The ground's colour as the renderer lights it: the up-facing plane under the sun and the ambient.
    Color LitGroundColor() const;
    // A point of the ground in view that no box or panel covers.
    static Vector3 GroundSample() { return {4.0f, 0.0f, -3.0f}; }
};

} // namespace platform::sdl
