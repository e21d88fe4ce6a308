/*
 * Holds the state common to scene renderers and reports changes to it to the render system that
 * both constructors register with. Setters store a value and call MarkDrawStateChanged, and the
 * transform and state callbacks in the header end in the same call. When a derived class collects
 * its draw items, AddDrawItem stamps the current state onto each one. World bounds are worked out
 * on demand and kept until a version number differs.
 */
#include "platform/render/Renderer.h"

#include "platform/render/BoundsUtility.h"
#include "platform/render/LodGroup.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Transform.h"

namespace platform {

Renderer::Renderer() {
    RenderSystem::Get().Register(this);
}

// A copy registers as a renderer of its own. Members left out of the list, such as the system
// slots, grid place, listed items, LOD group and bounds cache, start at their defaults, because
// they describe the source's bookkeeping and not the copy's.
Renderer::Renderer(const Renderer& other)
    : Component(other), TransformObserver(other), m_materials(other.m_materials), m_block(other.m_block),
      m_sharedBlock(other.m_sharedBlock), m_shadowCasting(other.m_shadowCasting),
      m_receiveShadows(other.m_receiveShadows) {
    RenderSystem::Get().Register(this);
}

Renderer::~Renderer() {
    if (m_system != nullptr) {
        m_system->Unregister(this);
    }
}

void Renderer::MarkDrawStateChanged() {
    if (m_system != nullptr) {
        m_system->MarkChanged(this);
    }
}

bool Renderer::IsVisible() const {
    return m_visible || (m_system != nullptr && m_system->IsListed(*this));
}

void Renderer::SetShadowCasting(ShadowCastingMode mode) {
    m_shadowCasting = mode;
    MarkDrawStateChanged();
}

void Renderer::SetReceiveShadows(bool receive) {
    m_receiveShadows = receive;
    MarkDrawStateChanged();
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return m_materials.empty() ? nullptr : m_materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    MarkDrawStateChanged();
    // Only the first slot changes: with materials A and B, setting C gives C and B. An empty list
    // grows to one entry.
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
        return;
    }
    m_materials.front() = std::move(material);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    MarkDrawStateChanged();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    m_block = block;
    m_sharedBlock.reset();
    // Counts calls, not differences, so setting an equal block again still raises it.
    ++m_blockSetCount;
    MarkDrawStateChanged();
}

void Renderer::SetSharedPropertyBlock(SharedPropertyBlock block) {
    // ActiveProperties falls back to the private block when the handle is null, so without this
    // clear a null handle would bring old private values back.
    m_block.Clear();
    m_sharedBlock = std::move(block);
    ++m_blockSetCount;
    MarkDrawStateChanged();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out.Clear();
    if (const PropertySheet* active = ActiveProperties()) {
        out.Overlay(*active);
    }
}

const PropertySheet* Renderer::ActiveProperties() const {
    // A shared block wins even when it holds no values, whereas an empty private block counts as
    // none.
    if (m_sharedBlock != nullptr) {
        return m_sharedBlock.get();
    }
    return m_block.IsEmpty() ? nullptr : &m_block;
}

LodGroup* Renderer::GetLodGroup() const {
    return static_cast<LodGroup*>(m_lodGroup.Get());
}

int Renderer::Layer() const {
    return GetGameObject()->GetLayer();
}

bool Renderer::GetWorldBounds(Bounds& out) const {
    const Transform* transform = GetTransform();
    // World-space geometry does not follow the transform, so its version is pinned to 0 and moving
    // the object does not force a recompute.
    const std::uint64_t transformVersion = BoundsInWorldSpace() ? 0 : transform->ChangeVersion();
    const std::uint64_t geometryVersion = GeometryVersion();
    // The valid flag covers the first call, when real versions of 0 would match the initial cached
    // ones.
    if (!m_cacheValid || transformVersion != m_cachedTransformVersion ||
        geometryVersion != m_cachedGeometryVersion) {
        Bounds local;
        m_cachedHasBounds = ComputeBounds(local);
        m_cachedBounds =
            BoundsInWorldSpace() ? local : BoundsUtility::Transform(local, transform->LocalToWorldMatrix());
        m_cachedTransformVersion = transformVersion;
        m_cachedGeometryVersion = geometryVersion;
        m_cacheValid = true;
    }
    // The box is written even when the result is false, so callers must check the result before
    // using it.
    out = m_cachedBounds;
    return m_cachedHasBounds;
}

Bounds Renderer::WorldBounds() const {
    Bounds bounds;
    GetWorldBounds(bounds);
    return bounds;
}

void Renderer::AddDrawItem(std::vector<DrawItem>& out, const Mesh* mesh, int subMesh,
                           const Material* material, const Matrix4x4& localToWorld) const {
    DrawItem& item = out.emplace_back();
    item.Source = this;
    item.Origin = DrawSource::Scene;
    item.Geometry = mesh;
    item.SubMesh = subMesh;
    item.MaterialUsed = material;
    item.Properties = ActiveProperties();
    item.LocalToWorld = localToWorld;
    item.Layer = Layer();
    // An item without a material is queued as transparent, at 3000.
    item.Queue = material != nullptr ? material->RenderQueue() : kRenderQueueTransparent;
    item.CastShadows = m_shadowCasting != ShadowCastingMode::Off;
    item.ReceiveShadows = m_receiveShadows;
    item.Order = Id();
}

} // namespace platform
