#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PropertyId.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {
class Material;
class Mesh;
} // namespace platform

// Flat-coloured lines and spheres drawn into the 3D view for the current frame only; callers that want a
// mark to stay draw it every frame. The meshes are built once when the scene's instance wakes; without an
// instance the calls only record what was asked (the lines stay readable for tests).
class DebugGraphics : public platform::SceneSingleton<DebugGraphics, platform::Component> {
public:
    struct Line {
        platform::Vector3 Start;
        platform::Vector3 End;
        platform::Color Col;
        float Width = 0.0f;
    };

    // A line with its cylinder's placement worked out, for marks redrawn unchanged frame after frame.
    struct PlacedLine {
        Line Source;
        // The cylinder's placement, and its matrix.
        platform::Vector3 Centre;
        platform::Quaternion Turn = platform::Quaternion::Identity();
        platform::Vector3 Size;
        platform::Matrix4x4 Cylinder;
    };

    static constexpr int kNumSphereLODs = 4;
    static constexpr int kDefaultSphereLOD = 2;
    static constexpr float kDefaultLineWidth = 0.01f;
    static constexpr float oosqrt2 = 0.70710677f;

    int m_Layer = 0;
    // Drawn unlit in its "_Color"; none: a flat-colour material of the engine's own.
    std::shared_ptr<platform::Material> m_flatColorMaterial;

    void Awake() override;
    // Hides the kept lines nobody asked for this frame.
    void LateUpdate() override;
    void OnDestroy() override;

    // A line shorter than 0.0001 draws nothing.
    static void DrawLine(platform::Vector3 start, platform::Vector3 end, platform::Color col,
                         float width = kDefaultLineWidth);
    // False for a line too short to draw.
    static bool Place(platform::Vector3 start, platform::Vector3 end, platform::Color col, float width,
                      PlacedLine& placed);
    static void DrawPlaced(const PlacedLine& placed);
    static void DrawSphere(platform::Vector3 position, float radius, platform::Color col,
                           int detailLevel = kDefaultSphereLOD);
    // The outline of a level rectangle at the height of `low`, between its corners `low` and `high` (x, z).
    static void DrawGroundRectangle(platform::Vector3 low, platform::Vector3 high, platform::Color col,
                                    float width);
    // The lines drawn in the current frame.
    static const std::vector<Line>& Lines();
    // The unit sphere at the detail level, clamped to 0..3; null without an instance.
    static std::shared_ptr<const platform::Mesh> GetSphereMesh(int detailLevel);

    // A sphere of radius 1: the octahedron subdivided `level` times, midpoints not shared between triangles.
    static std::shared_ptr<platform::Mesh> BuildSphereMesh(int level);
    // An open six-sided cylinder of radius 0.5 and length 1 along local Z, centred on the origin.
    static std::shared_ptr<platform::Mesh> BuildCylinderMesh();

private:
    friend class DebugGraphicsKeptLines;

    // The renderers of one DebugGraphicsKeptLines, one per line.
    struct KeptSet {
        std::vector<platform::Ref<platform::MeshRenderer>> Renderers;
        int ShownFrame = -1;
        bool Visible = false;
    };

    void SetKept(std::uint64_t id, const std::vector<PlacedLine>& lines);
    void ShowKept(std::uint64_t id, const std::vector<PlacedLine>& lines, int frame);
    void ReleaseKept(std::uint64_t id);
    void PlaceKept(KeptSet& set, const std::vector<PlacedLine>& lines);
    platform::MeshRenderer* MakeKeptRenderer();
    void ShowKeptSet(KeptSet& set, bool visible);

    void Submit(const std::shared_ptr<const platform::Mesh>& mesh, const platform::Matrix4x4& matrix,
                platform::Color col);
    // The material already tinted `col`; null once the few kept colours are taken.
    const std::shared_ptr<platform::Material>& TintedMaterial(platform::Color col);

    struct Tinted {
        platform::Color Col;
        std::shared_ptr<platform::Material> MaterialUsed;
    };
    static constexpr size_t kMaxTintedMaterials = 16;

    static inline std::vector<Line> s_lines;
    static inline int s_frame = -1;

    std::shared_ptr<platform::Material> m_Material;
    platform::MaterialPropertyBlock m_MaterialProperties;
    std::vector<Tinted> m_tinted;
    platform::PropertyId m_ColorPropertyID{"_Color"};
    std::array<std::shared_ptr<const platform::Mesh>, kNumSphereLODs> m_SphereMesh;
    std::shared_ptr<platform::Mesh> m_CylinderMesh;
    std::unordered_map<std::uint64_t, KeptSet> m_kept;
};
