#include "render/GameMaterials.h"

#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/SingletonGuard.h"

namespace {

std::shared_ptr<platform::Material> MakeMaterial(const char* shaderName, const char* name, bool transparent) {
    auto material = platform::Material::Create(platform::Shader::Find(shaderName), name);
    material->SetTransparent(transparent);
    return material;
}

} // namespace

void GameMaterials::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "GameMaterials")) {
        return;
    }
    CreateMaterials();
}

void GameMaterials::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

void GameMaterials::CreateMaterials() {
    m_comboOpaque = MakeMaterial("VertexColor/Combo", "ComboOpaque", false);
    m_comboTranslucent = MakeMaterial("VertexColor/Combo", "ComboTranslucent", true);
    m_standardOpaque = MakeMaterial("VertexColor/Standard", "StandardOpaque", false);
    m_standardTranslucent = MakeMaterial("VertexColor/Standard", "StandardTranslucent", true);
    m_selfIllumOpaque = MakeMaterial("VertexColor/SelfIllum", "SelfIllumOpaque", false);
    m_selfIllumTranslucent = MakeMaterial("VertexColor/SelfIllum", "SelfIllumTranslucent", true);
    m_invisible = MakeMaterial("Hidden/Invisible", "Invisible", true);
    m_ready = true;
}

std::shared_ptr<platform::Material> GameMaterials::GetMaterial(ShaderType shaderType, bool opaque) {
    if (!IsReady()) {
        return nullptr;
    }
    switch (shaderType) {
    case ShaderType::Combo:
        return opaque ? Instance->m_comboOpaque : Instance->m_comboTranslucent;
    case ShaderType::Standard:
        return opaque ? Instance->m_standardOpaque : Instance->m_standardTranslucent;
    case ShaderType::SelfIllum:
        return opaque ? Instance->m_selfIllumOpaque : Instance->m_selfIllumTranslucent;
    case ShaderType::Invisible:
        return Instance->m_invisible;
    }
    return nullptr;
}

platform::SharedPropertyBlock GameMaterials::CreatePropertyBlock() {
    if (!IsReady()) {
        return nullptr;
    }
    platform::MaterialPropertyBlock block;
    block.SetColor(ShaderPropTintColor, platform::Color::Clear());
    block.SetColor(ShaderPropKeyColor1, platform::Color::White());
    block.SetColor(ShaderPropKeyColor2, platform::Color::White());
    block.SetColor(ShaderPropIllumColor1, platform::Color::White());
    block.SetColor(ShaderPropIllumColor2, platform::Color::White());
    block.SetFloat(ShaderPropEnableSun, 1.0f);
    block.SetFloat(ShaderPropAlpha, 1.0f);
    return platform::MakeSharedPropertyBlock(block);
}

platform::SharedPropertyBlock GameMaterials::InitRendererMaterial(platform::Renderer& renderer,
                                                                  ShaderType shaderType, bool opaque) {
    if (!IsReady()) {
        return nullptr;
    }
    SetRendererMaterial(renderer, shaderType, opaque);
    platform::SharedPropertyBlock block = CreatePropertyBlock();
    renderer.SetSharedPropertyBlock(block);
    return block;
}

void GameMaterials::InitRendererMaterialGeneralPurpose(platform::Renderer& renderer) {
    if (!IsReady()) {
        return;
    }
    renderer.SetSharedMaterial(Instance->m_standardOpaque);
    if (!Instance->m_generalPurposeBlock) {
        Instance->m_generalPurposeBlock = CreatePropertyBlock();
    }
    renderer.SetSharedPropertyBlock(Instance->m_generalPurposeBlock);
}

void GameMaterials::SetRendererMaterial(platform::Renderer& renderer, ShaderType shaderType, bool opaque) {
    std::shared_ptr<platform::Material> material = GetMaterial(shaderType, opaque);
    if (material) {
        renderer.SetSharedMaterial(std::move(material));
    }
}

void GameMaterials::SetSunColor(platform::Color col) {
    if (IsReady()) {
        platform::Shader::SetGlobalColor(ShaderPropSunColor, col);
    }
}

void GameMaterials::SetLandscapeTintColor(platform::Color col) {
    platform::Shader::SetGlobalColor(ShaderPropLandscapeTintColor, col);
}
