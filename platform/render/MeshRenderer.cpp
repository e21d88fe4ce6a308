/*
 * Turns the mesh of the object's MeshFilter into draw items, one per sub-mesh that has triangles,
 * and reports the bounds and version of that same mesh. Both collecting overrides run one shared
 * walk and differ in whether a sub-mesh without a material is kept. The mesh is reached through a
 * cached filter lookup, so a missing filter or mesh comes out as nothing to draw, no bounds and
 * version 0.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Mesh.h"
#include "platform/scene/Transform.h"

namespace platform {

MeshFilter* MeshRenderer::Filter() const {
    // A clone starts with the original's cache, hence the owner check.
    MeshFilter* cached = m_filter.Get();
    if (cached != nullptr && cached->GetGameObject() == GetGameObject()) {
        return cached;
    }
    // Runs again on each call while the object has no filter, so one added later is picked up.
    m_filter = GetComponent<MeshFilter>();
    return m_filter.Get();
}

Mesh* MeshRenderer::GetMesh() const {
    const MeshFilter* filter = Filter();
    return filter != nullptr ? filter->SharedMesh().get() : nullptr;
}

void MeshRenderer::CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) {
    (void)view;
    Collect(out, true);
}

void MeshRenderer::CollectGeometry(const CameraView& view, std::vector<DrawItem>& out) {
    (void)view;
    Collect(out, false);
}

void MeshRenderer::Collect(std::vector<DrawItem>& out, bool requireMaterial) const {
    const Mesh* mesh = GetMesh();
    if (mesh == nullptr || mesh->VertexCount() == 0) {
        return;
    }
    const Matrix4x4& localToWorld = GetTransform()->LocalToWorldMatrix();
    const auto& materials = SharedMaterials();
    for (int subMesh = 0; subMesh < mesh->SubMeshCount(); ++subMesh) {
        // With two materials and three sub-meshes, index 2 gets null: CollectDrawItems skips it,
        // CollectGeometry still emits it.
        const Material* material = static_cast<size_t>(subMesh) < materials.size()
                                       ? materials[static_cast<size_t>(subMesh)].get()
                                       : nullptr;
        if ((material != nullptr || !requireMaterial) && !mesh->Triangles(subMesh).empty()) {
            AddDrawItem(out, mesh, subMesh, material, localToWorld);
        }
    }
}

bool MeshRenderer::ComputeBounds(Bounds& out) const {
    const Mesh* mesh = GetMesh();
    if (mesh == nullptr || mesh->VertexCount() == 0) {
        return false;
    }
    out = mesh->GetBounds();
    return true;
}

std::uint64_t MeshRenderer::GeometryVersion() const {
    const Mesh* mesh = GetMesh();
    // Mixing the id in notices a swap to another mesh that happens to share the version number.
    return mesh != nullptr ? (mesh->Id() << 32) ^ mesh->Version() : 0;
}

} // namespace platform
