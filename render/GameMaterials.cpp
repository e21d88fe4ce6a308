/*
 * Makes the game's common materials once and hands them to renderers. Awake fills s_state and then
 * sets Ready; before that, the calls that touch a renderer or a global colour do nothing and those
 * that return a property block return null. Looks that differ per object go into property blocks,
 * so the materials can be shared, while sun and landscape tint are global shader colours.
 */
#include "render/GameMaterials.h"

#include "platform/render/Renderer.h"

namespace {

// An assigned shader wins over the lookup by name. Transparency is set on the material because the
// opaque and alpha forms fall back to the same shader name.
std::shared_ptr<platform::Material> MakeMaterial(const std::shared_ptr<platform::Shader>& shader,
                                                 const char* fallbackShaderName, const char* name,
                                                 bool transparent) {
    auto material =
        platform::Material::Create(shader ? shader : platform::Shader::Find(fallbackShaderName), name);
    material->SetTransparent(transparent);
    return material;
}

} // namespace

// With Ready already set, a further instance keeps the existing materials and leaves the global
// colours alone.
void GameMaterials::Awake() {
    if (s_state.Ready) {
        return;
    }
    CreateMaterials();
    platform::Shader::SetGlobalColor(ShaderPropSunColor, SunColorNoEffect);
    platform::Shader::SetGlobalColor(ShaderPropLandscapeTintColor, TintColorNoEffect);
    s_state.Ready = true;
}

// Global shader colours outlast this object, so they are put back here. Ready stays set, which
// makes a later Awake return early and rely on this reset for its starting colours.
void GameMaterials::OnDestroy() {
    if (!s_state.Ready) {
        return;
    }
    platform::Shader::SetGlobalColor(ShaderPropSunColor, SunColorNoEffect);
    platform::Shader::SetGlobalColor(ShaderPropLandscapeTintColor, TintColorNoEffect);
}

void GameMaterials::CreateMaterials() {
    s_state.ComboOpaque =
        MakeMaterial(m_shaderComboOpaque, "VertexColor/Combo", "VertexColor-Combo-Opaque", false);
    s_state.ComboAlpha =
        MakeMaterial(m_shaderComboAlpha, "VertexColor/Combo", "VertexColor-Combo-Alpha", true);
    s_state.StandardOpaque =
        MakeMaterial(m_shaderStandardOpaque, "VertexColor/Standard", "VertexColor-Standard-Opaque", false);
    s_state.StandardAlpha =
        MakeMaterial(m_shaderStandardAlpha, "VertexColor/Standard", "VertexColor-Standard-Alpha", true);
    s_state.SelfIllumOpaque =
        MakeMaterial(m_shaderSelfIllumOpaque, "VertexColor/SelfIllum", "VertexColor-SelfIllum-Opaque", false);
    s_state.SelfIllumAlpha =
        MakeMaterial(m_shaderSelfIllumAlpha, "VertexColor/SelfIllum", "VertexColor-SelfIllum-Alpha", true);
    s_state.Invisible = MakeMaterial(m_shaderInvisible, "Hidden/Invisible", "Invisible", true);
}

// Invisible has a single material, so opaque makes no difference to it. Combo leaves the switch
// and shares the final return. There is no Ready check here: before Awake the pointers are still
// unfilled.
std::shared_ptr<platform::Material> GameMaterials::GetMaterial(ShaderType shaderType, bool opaque) {
    switch (shaderType) {
    case ShaderType::Standard:
        return opaque ? s_state.StandardOpaque : s_state.StandardAlpha;
    case ShaderType::SelfIllum:
        return opaque ? s_state.SelfIllumOpaque : s_state.SelfIllumAlpha;
    case ShaderType::Invisible:
        return s_state.Invisible;
    case ShaderType::Combo:
        break;
    }
    return opaque ? s_state.ComboOpaque : s_state.ComboAlpha;
}

// Fills in a starting value for each property, with sun and alpha at 1, so a caller need only
// change what differs. Callers must expect null before Awake.
platform::SharedPropertyBlock GameMaterials::CreatePropertyBlock() {
    if (!s_state.Ready) {
        return nullptr;
    }
    platform::MaterialPropertyBlock block;
    block.SetColor(ShaderPropTintColor, TintColorNoEffect);
    block.SetColor(ShaderPropKeyColor1, platform::Color::White());
    block.SetColor(ShaderPropKeyColor2, platform::Color::White());
    block.SetColor(ShaderPropIllumColor1, platform::Color::White());
    block.SetColor(ShaderPropIllumColor2, platform::Color::White());
    block.SetFloat(ShaderPropEnableSun, 1.0f);
    block.SetFloat(ShaderPropAlpha, 1.0f);
    return platform::MakeSharedPropertyBlock(block);
}

// Swaps the material only; the renderer's property block stays as it was.
void GameMaterials::SetRendererMaterial(platform::Renderer& renderer, ShaderType shaderType, bool opaque) {
    if (!s_state.Ready) {
        return;
    }
    renderer.SetSharedMaterial(GetMaterial(shaderType, opaque));
}

// The renderer and the caller get the same block, which lets the caller hold on to this object's
// own properties.
platform::SharedPropertyBlock GameMaterials::InitRendererMaterial(platform::Renderer& renderer,
                                                                  ShaderType shaderType, bool opaque) {
    if (!s_state.Ready) {
        return nullptr;
    }
    SetRendererMaterial(renderer, shaderType, opaque);
    platform::SharedPropertyBlock block = CreatePropertyBlock();
    renderer.SetSharedPropertyBlock(block);
    return block;
}

void GameMaterials::InitRendererMaterialGeneralPurpose(platform::Renderer& renderer) {
    if (!s_state.Ready) {
        return;
    }
    renderer.SetSharedMaterial(s_state.StandardOpaque);
    // One block, made on first use, serves every renderer set up this way. An object that needs
    // its own colours should go through InitRendererMaterial instead.
    if (!s_state.GeneralPurposeProperties) {
        s_state.GeneralPurposeProperties = CreatePropertyBlock();
    }
    renderer.SetSharedPropertyBlock(s_state.GeneralPurposeProperties);
}

// A colour given before Ready is dropped, not stored for later, so it has to be set again after
// Awake.
void GameMaterials::SetSunColor(platform::Color color) {
    if (s_state.Ready) {
        platform::Shader::SetGlobalColor(ShaderPropSunColor, color);
    }
}

void GameMaterials::SetLandscapeTintColor(platform::Color color) {
    if (s_state.Ready) {
        platform::Shader::SetGlobalColor(ShaderPropLandscapeTintColor, color);
    }
}
