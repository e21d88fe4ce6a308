/*
 * Sets up the renderer's material on Awake and then writes the alpha into the property block that
 * setup returns, skipping either step when its object is missing.
 */
#include "content/vehicles/UfoPartMaterial.h"

#include "platform/render/Renderer.h"
#include "render/GameMaterials.h"

void UfoPartMaterial::Awake() {
    auto* renderer = GetComponent<platform::Renderer>();
    if (renderer == nullptr) {
        return;
    }
    if (platform::SharedPropertyBlock block =
            GameMaterials::InitRendererMaterial(*renderer, m_shaderType, m_opaque)) {
        block->SetFloat(GameMaterials::ShaderPropAlpha, m_alpha);
    }
}
