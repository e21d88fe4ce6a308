#pragma once

#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshCombiner.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <memory>
#include <vector>

namespace platform {
class Mesh;
class MeshFilter;
class MeshRenderer;
} // namespace platform

// Draws every faded building and road part as one world-space mesh with one renderer whose alpha pulses.
// The parts themselves sit on faded layers that the main camera does not draw. The merge is redone only
// when the set of meshes changes or a faded building moves.
class FadedBuildingManager : public platform::SceneSingleton<FadedBuildingManager, platform::Component> {
public:
    static constexpr const char* kCombinedMeshName = "Combined mesh";
    static constexpr float kBoostFullUntil = 0.5f;
    static constexpr float kBoostEnd = 2.0f;
    static constexpr float kPulseRate = 1.5f;

    float m_alphaMin = 0.4f;
    float m_alphaMax = 0.7f;

    // A mesh already in the set changes nothing; a null one is ignored.
    void AddMesh(platform::MeshFilter* meshFilter);
    void RemoveMesh(platform::MeshFilter* meshFilter);
    void SetDirty() { m_dirty = true; }
    void SetAlpha(float alpha);
    // Forgets every mesh and hides the merged one until a mesh is added again.
    void Reset();

    // The alpha `seconds` after faded meshes appeared: full at first, then the larger of the falling
    // boost and the pulse between the two limits.
    float AlphaAt(float seconds) const;

    int MeshCount() const { return m_meshCount; }
    int VertexCount() const { return m_vertexCount; }
    int SkippedCount() const { return m_skippedCount; }
    int SourceMeshCount() const { return static_cast<int>(m_sourceMeshes.size()); }
    bool IsDirty() const { return m_dirty; }
    float AlphaTimer() const { return m_alphaTimer; }
    const std::shared_ptr<platform::Mesh>& CombinedMesh() const { return m_combinedMesh; }
    platform::MeshRenderer* Renderer() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void DropDestroyedMeshes();
    void Rebuild();

    std::vector<platform::Ref<platform::MeshFilter>> m_sourceMeshes;
    std::vector<platform::CombineInstance> m_combineList;
    std::shared_ptr<platform::Mesh> m_combinedMesh;
    bool m_dirty = false;
    platform::Ref<platform::MeshFilter> m_meshFilter;
    platform::Ref<platform::MeshRenderer> m_meshRenderer;
    platform::MaterialPropertyBlock m_propertyBlock;
    float m_alphaTimer = 0.0f;
    int m_meshCount = 0;
    int m_vertexCount = 0;
    int m_skippedCount = 0;
};
