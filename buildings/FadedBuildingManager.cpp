/*
 * Keeps a set of source meshes and merges them into one mesh shown by this object's own renderer.
 * AddMesh, RemoveMesh and SetDirty only raise a flag; LateUpdate does the merge, so many changes
 * in one frame cost a single rebuild. The same update drops destroyed sources, shows or hides the
 * renderer and advances the alpha timer. Awake must run before the rest, as it creates the mesh
 * and finds or adds the filter and renderer.
 */
#include "buildings/FadedBuildingManager.h"

#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "render/GameMaterials.h"

#include <algorithm>

void FadedBuildingManager::Awake() {
    SceneSingleton::Awake();
    // A second manager stops here and creates no mesh or renderer, which is why later methods test
    // the renderer for null.
    if (Instance != this) {
        return;
    }
    m_combinedMesh = platform::Mesh::Create(kCombinedMeshName);
    m_meshFilter = GetGameObject()->GetComponent<platform::MeshFilter>();
    if (m_meshFilter.Get() == nullptr) {
        m_meshFilter = GetGameObject()->AddComponent<platform::MeshFilter>();
    }
    // The filter shares this mesh object, so Rebuild can refill it in place without assigning it
    // again.
    m_meshFilter.Get()->SetSharedMesh(m_combinedMesh);
    m_meshRenderer = GetGameObject()->GetComponent<platform::MeshRenderer>();
    if (m_meshRenderer.Get() == nullptr) {
        m_meshRenderer = GetGameObject()->AddComponent<platform::MeshRenderer>();
    }
    // Faded parts are ghosts of the city: they neither cast nor catch shadows.
    m_meshRenderer.Get()->SetShadowCasting(platform::ShadowCastingMode::Off);
    m_meshRenderer.Get()->SetReceiveShadows(false);
    // Hidden until LateUpdate finds at least one source mesh.
    m_meshRenderer.Get()->SetEnabled(false);
    m_alphaTimer = 0.0f;
}

platform::MeshRenderer* FadedBuildingManager::Renderer() const {
    return m_meshRenderer.Get();
}

void FadedBuildingManager::Start() {
    platform::MeshRenderer* renderer = m_meshRenderer.Get();
    // A material already set on the renderer is kept; the transparent standard one is only a
    // fallback.
    if (renderer != nullptr && renderer->SharedMaterial() == nullptr) {
        GameMaterials::SetRendererMaterial(*renderer, ShaderType::Standard, /*opaque=*/false);
    }
    if (platform::SharedPropertyBlock block = GameMaterials::CreatePropertyBlock()) {
        // This replaces the whole block, so the alpha has to be written after it or it would be
        // lost.
        m_propertyBlock = *block;
    }
    SetAlpha(m_alphaMin);
}

void FadedBuildingManager::AddMesh(platform::MeshFilter* meshFilter) {
    if (meshFilter == nullptr) {
        return;
    }
    // Without this check a part added twice would be merged twice, drawing its transparent surface
    // over itself.
    const bool present = std::ranges::any_of(
        m_sourceMeshes, [meshFilter](const auto& source) { return source.Get() == meshFilter; });
    if (!present) {
        m_sourceMeshes.emplace_back(meshFilter);
        m_dirty = true;
    }
}

void FadedBuildingManager::RemoveMesh(platform::MeshFilter* meshFilter) {
    if (meshFilter == nullptr) {
        return;
    }
    const auto found = std::ranges::find_if(
        m_sourceMeshes, [meshFilter](const auto& source) { return source.Get() == meshFilter; });
    if (found != m_sourceMeshes.end()) {
        // Erasing keeps the order of the others, which decides who fits when Rebuild reaches the
        // vertex limit.
        m_sourceMeshes.erase(found);
        m_dirty = true;
    }
}

void FadedBuildingManager::SetAlpha(float alpha) {
    // Alpha goes through the property block, so the shared material itself stays unchanged.
    m_propertyBlock.SetFloat(GameMaterials::ShaderPropAlpha, alpha);
    if (platform::MeshRenderer* renderer = m_meshRenderer.Get()) {
        renderer->SetPropertyBlock(m_propertyBlock);
    }
}

void FadedBuildingManager::Reset() {
    if (platform::MeshRenderer* renderer = m_meshRenderer.Get()) {
        renderer->SetEnabled(false);
    }
    if (m_combinedMesh != nullptr) {
        m_combinedMesh->Clear();
    }
    m_sourceMeshes.clear();
    m_combineList.clear();
    // Nothing is left to merge, and the next AddMesh raises the flag again.
    m_dirty = false;
    m_alphaTimer = 0.0f;
}

float FadedBuildingManager::AlphaAt(float seconds) const {
    const float boost =
        seconds < kBoostEnd
            ? platform::Mathf::Clamp01(platform::Mathf::InverseLerp(kBoostEnd, kBoostFullUntil, seconds))
            : 0.0f;
    // At a rate of 1.5 a full swing up and back takes about 1.33 s. At 1.25 s the wave is 0.125,
    // and with limits 0.4 and 0.7 the pulse is 0.4375, so the boost of 0.5 wins.
    const float wave = platform::Mathf::PingPong(seconds * kPulseRate, 1.0f);
    const float pulse = m_alphaMin + (m_alphaMax - m_alphaMin) * wave;
    return std::max(boost, pulse);
}

void FadedBuildingManager::LateUpdate() {
    // This comes first, so a set whose last part was destroyed counts as empty in the same frame.
    DropDestroyedMeshes();
    platform::MeshRenderer* renderer = m_meshRenderer.Get();
    if (m_sourceMeshes.empty()) {
        if (renderer != nullptr) {
            renderer->SetEnabled(false);
        }
        // Resetting the timer makes the next faded part start again with the full boost. A raised
        // dirty flag simply waits until then.
        m_alphaTimer = 0.0f;
        return;
    }
    if (renderer != nullptr) {
        renderer->SetEnabled(true);
    }
    m_alphaTimer += platform::Time::DeltaTime();
    SetAlpha(AlphaAt(m_alphaTimer));
    if (m_dirty) {
        Rebuild();
    }
}

// A part destroyed while faded (its building despawned mid-edit) leaves the set instead of being read.
void FadedBuildingManager::DropDestroyedMeshes() {
    const auto removed =
        std::erase_if(m_sourceMeshes, [](const auto& source) { return source.Get() == nullptr; });
    if (removed > 0) {
        m_dirty = true;
    }
}

void FadedBuildingManager::Rebuild() {
    m_meshCount = 0;
    m_vertexCount = 0;
    m_skippedCount = 0;
    m_combineList.clear();
    for (const platform::Ref<platform::MeshFilter>& source : m_sourceMeshes) {
        platform::MeshFilter* filter = source.Get();
        if (filter == nullptr) {
            continue;
        }
        const std::shared_ptr<platform::Mesh>& mesh = filter->SharedMesh();
        const int vertices = mesh != nullptr ? mesh->VertexCount() : 0;
        // The total must stay below the limit, so a mesh that would reach it exactly is skipped.
        // The loop goes on, because a smaller mesh later may still fit.
        if (m_vertexCount + vertices >= platform::MeshCombiner::kMaxVertices) {
            ++m_skippedCount;
            continue;
        }
        // The current world matrix is baked into the merge, so a source that moves afterwards
        // stays drawn at its old place until SetDirty is called. A filter without a mesh counts as
        // 0 vertices but is still listed.
        m_combineList.push_back({mesh, filter->GetTransform()->LocalToWorldMatrix()});
        ++m_meshCount;
        m_vertexCount += vertices;
    }
    if (m_skippedCount > 0) {
        platform::Log::Error(
            platform::Format("FadedBuildingManager: combined meshes = {0} ({1} verts), skipped meshes = {2}",
                             m_meshCount, m_vertexCount, m_skippedCount));
    }
    if (m_combinedMesh != nullptr) {
        platform::MeshCombiner::Combine(*m_combinedMesh, m_combineList);
    }
    // The flag is cleared even when meshes were skipped, so the error is logged once per rebuild
    // and not every frame.
    m_dirty = false;
}
