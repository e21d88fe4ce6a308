/*
 * Holds an object's mesh and marks the MeshRenderers on that object as changed when the mesh or
 * the filter's effective state changes.
 */
#include "platform/render/MeshFilter.h"

#include "platform/render/MeshRenderer.h"

namespace platform {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    if (mesh == m_mesh) {
        return;
    }
    m_mesh = std::move(mesh);
    NotifyRenderer();
}

void MeshFilter::OnEffectiveStateChanged() {
    NotifyRenderer();
}

void MeshFilter::NotifyRenderer() const {
    // A filter without an object has no renderers to look up.
    if (GetGameObject() == nullptr) {
        return;
    }
    for (MeshRenderer* renderer : GetComponents<MeshRenderer>()) {
        renderer->MarkDrawStateChanged();
    }
}

} // namespace platform
