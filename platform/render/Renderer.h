#pragma once

#include "platform/math/Bounds.h"
#include "platform/render/DrawItem.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformObserver.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class LodGroup;
class Material;
class RenderSystem;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class RendererKind { Mesh, Line, Trail, Text, Custom };

// Base of everything drawn from the scene. The object's layer decides which cameras draw it; the frontend
// asks each renderer for its draw items per camera. Materials are shared; per-renderer values go in a
// property block, either a private copy (SetPropertyBlock) or a handle shared with other renderers.
class Renderer : public Component, public TransformObserver {
public:
    ~Renderer() override;

    virtual RendererKind Kind() const = 0;

    // The first material, or null.
    std::shared_ptr<Material> SharedMaterial() const;
    // Replaces the first material (one per sub-mesh; see SetSharedMaterials).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    ShadowCastingMode ShadowCasting() const { return m_shadowCasting; }
    void SetShadowCasting(ShadowCastingMode mode);
    bool ReceiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool receive);

    // Copies the block: later edits of the caller's block show only after the next call. An empty block
    // clears it. Drops any shared block.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Draws with the live shared block until another block is set; null clears.
    void SetSharedPropertyBlock(SharedPropertyBlock block);
    // Copies the block in effect into `out` (empty when there is none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    const SharedPropertyBlock& GetSharedPropertyBlock() const { return m_sharedBlock; }
    bool HasPropertyBlock() const { return ActiveProperties() != nullptr; }
    // The values drawn with, or null.
    const PropertySheet* ActiveProperties() const;
    // How often a block was set: lets callers check that unchanged values are not pushed again.
    int PropertyBlockSetCount() const { return m_blockSetCount; }

    // Drawn by an enabled camera whose culling mask holds the layer, inside its frustum (and selected by its
    // LOD group), in the last rendered frame.
    bool IsVisible() const;

    // What it draws may have changed in a way the frontend cannot see (the object's mesh, its LOD group):
    // the cached draw lists pick it up at the next render.
    void MarkDrawStateChanged();

    // World-space box around what this renderer draws; false when it draws nothing.
    bool GetWorldBounds(Bounds& out) const;
    Bounds WorldBounds() const;

    LodGroup* GetLodGroup() const;
    int Layer() const;

    // Called once per rendered frame before any camera culls (trails sample their path here).
    virtual void PrepareFrame() {}
    // Appends what this renderer draws for one camera.
    virtual void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) = 0;
    // The same geometry whatever the materials (null where there is none): what a command buffer draws
    // with its own material.
    virtual void CollectGeometry(const CameraView& view, std::vector<DrawItem>& out) {
        CollectDrawItems(view, out);
    }

protected:
    Renderer();
    Renderer(const Renderer& other);

    // Box around the geometry in local space (world space when BoundsInWorldSpace); false when empty.
    virtual bool ComputeBounds(Bounds& out) const = 0;
    virtual bool BoundsInWorldSpace() const { return false; }
    // Changes whenever the geometry (and so its bounds) may have changed.
    virtual std::uint64_t GeometryVersion() const = 0;

    void OnEffectiveStateChanged() override { MarkDrawStateChanged(); }
    void OnTransformChanged() override { MarkDrawStateChanged(); }

    // Fills in material, properties, layer, shadows and queue from this renderer.
    void AddDrawItem(std::vector<DrawItem>& out, const Mesh* mesh, int subMesh, const Material* material,
                     const Matrix4x4& localToWorld) const;

private:
    friend class CameraDrawCache;
    friend class LodGroup;
    friend class RenderSystem;
    friend class RendererGrid;

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    RenderSystem* m_system = nullptr;
    std::size_t m_systemIndex = 0;
    // Slots in the frontend's lists of renderers to look at again and of renderers culled every frame.
    std::size_t m_dirtySlot = kNoSlot;
    std::size_t m_dynamicSlot = kNoSlot;
    // What the cached draw lists hold for it (sort distance left at zero), the world box they were culled
    // with and the geometry version they were made from.
    std::vector<DrawItem> m_listedItems;
    Bounds m_listedBounds;
    std::uint64_t m_listedGeometry = 0;
    // How many of the cameras' kept list entries are this renderer's: IsVisible without a search. The
    // stamp marks the renderer as listed in the cache culling now, and whether it still passes.
    mutable int m_listedCount = 0;
    mutable std::uint64_t m_cullStamp = 0;
    mutable bool m_cullPasses = false;
    // The frustum plane that last cut it off, tested first next time.
    mutable std::uint8_t m_cutBy = 0;
    // Its place in the frontend's grid of listed renderers (a cell, -1 for none, and a slot in it).
    std::int32_t m_gridCell = -1;
    std::size_t m_gridSlot = 0;
    std::vector<std::shared_ptr<Material>> m_materials;
    MaterialPropertyBlock m_block;
    SharedPropertyBlock m_sharedBlock;
    int m_blockSetCount = 0;
    ShadowCastingMode m_shadowCasting = ShadowCastingMode::On;
    bool m_receiveShadows = true;
    bool m_visible = false;
    bool m_visibleThisFrame = false;

    // A LodGroup; held as a Component so this header does not need the LodGroup definition.
    Ref<Component> m_lodGroup;
    std::uint32_t m_lodMask = 0;

    mutable Bounds m_cachedBounds;
    mutable std::uint64_t m_cachedTransformVersion = 0;
    mutable std::uint64_t m_cachedGeometryVersion = 0;
    mutable bool m_cachedHasBounds = false;
    mutable bool m_cacheValid = false;
};

} // namespace platform
