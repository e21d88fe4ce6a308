/*
 * Static front for RenderSystem that keeps no state of its own. DrawMesh moves its shared mesh and
 * material references on to the queue, while Blit passes plain references and pointers, so no
 * ownership changes hands there.
 */
#include "platform/render/Graphics.h"

#include "platform/render/RenderSystem.h"

namespace platform {

void Graphics::DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                        std::shared_ptr<const Material> material, int layer,
                        const MaterialPropertyBlock* block, const Camera* camera, int subMesh,
                        bool castShadows, bool receiveShadows) {
    RenderSystem::Get().QueueImmediate(std::move(mesh), matrix, std::move(material), layer, block, camera,
                                       subMesh, castShadows, receiveShadows);
}

void Graphics::Blit(RenderTexture& source, RenderTexture* destination, const Material* material) {
    RenderSystem::Get().Blit(source, destination, material);
}

} // namespace platform
