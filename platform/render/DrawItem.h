#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace platform {

class Camera;
class ImageEffectSettings;
class Material;
class Mesh;
class PropertySheet;
class Renderer;
class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

enum class DrawSource { Scene, CommandBuffer, Immediate };

// What one camera sees this frame, as handed to the backend. Pointers are valid during the call only.
struct CameraView {
    const Camera* Source = nullptr;
    Matrix4x4 View = Matrix4x4::Identity();
    Matrix4x4 Projection = Matrix4x4::Identity();
    Vector3 Position;
    Vector3 Forward = Vector3::Forward();
    // In pixels of the target (origin bottom-left).
    Rect PixelRect;
    // Null draws to the screen.
    RenderTexture* Target = nullptr;
    CameraClearFlags ClearFlags = CameraClearFlags::Skybox;
    Color ClearColor;
    int CullingMask = -1;
    // The camera's image-effect switches, or null.
    const ImageEffectSettings* Effects = nullptr;
};

// One mesh (or sub-mesh) drawn with one material. Text items carry no mesh: the backend lays out the
// renderer's glyphs itself (it owns the glyph atlas). Pointers are valid during the call only.
struct DrawItem {
    const Renderer* Source = nullptr;
    DrawSource Origin = DrawSource::Scene;
    const Mesh* Geometry = nullptr;
    int SubMesh = 0;
    // May be null only for text, which then draws with the backend's default text material.
    const Material* MaterialUsed = nullptr;
    // Per-draw values layered over the material (a renderer's property block), or null.
    const PropertySheet* Properties = nullptr;
    Matrix4x4 LocalToWorld = Matrix4x4::Identity();
    int Layer = 0;
    int Queue = 2000;
    // Squared distance from the camera, for sorting.
    float SortDistance = 0.0f;
    bool CastShadows = true;
    bool ReceiveShadows = true;
    // Creation order of the source, so equal keys sort the same way every run.
    std::uint64_t Order = 0;
};

} // namespace platform
