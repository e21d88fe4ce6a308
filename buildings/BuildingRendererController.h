#pragma once

#include "buildings/BuildingModelRenderer.h"
#include "platform/math/Color.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/PropertyId.h"
#include "platform/scene/Ref.h"
#include "render/ShaderType.h"

#include <cstdint>
#include <vector>

namespace platform {
class GameObject;
class MeshFilter;
class Renderer;
} // namespace platform

// Sorts the renderers of one building model into shader groups once and then switches the whole model
// between opaque, translucent and invisible shared materials, render layers, outline channels, shadows
// and visibility. Each group shares one property block; setters only write it, and
// UpdateMaterialProperties pushes the blocks that changed.
class BuildingRendererController : public BuildingModelRenderer {
public:
    static constexpr const char* kLayerNormalName = "Building";
    static constexpr const char* kLayerFadedName = "BuildingFaded";
    static constexpr const char* kLayerNoEffectsName = "NoEffects";

    // -1 until the first construction finds the layers by name.
    static inline int LayerNormal = -1;
    static inline int LayerFaded = -1;
    static inline int LayerNoEffects = -1;

    enum class Group { None, Main, Illum, IllumTrans, Trans, Ground };
    // Whether the model's textures carry the window and light key colours.
    enum class KeyColors : uint8_t { Plain, ChromaKeyed };
    // Whether the model is the authored look or the greybox placeholder.
    enum class ModelSource : uint8_t { Authored, Greybox };

    BuildingRendererController(platform::GameObject* modelRoot, KeyColors keyColors,
                               const std::vector<int32_t>& extraModelsDisabled,
                               const std::vector<int32_t>& extraModelsIlluminated,
                               const std::vector<int32_t>& extraModelsTranslucent, ModelSource source);
    explicit BuildingRendererController(const Setup& setup);

    void SetOpaque(bool includeGround) override;
    void SetTranslucent(bool includeGround);
    void SetInvisible(bool includeGround) override;
    void SetShadowReceiver(bool enabled) override;
    void SetShadowCaster(bool enabled) override;
    void SetVisible(bool enabled, GroundPlate ground) override;
    void SetFaded(bool enabled, GroundPlate ground) override;
    void SetNoEffects(bool enabled) override;
    void SetOutline(int outlineIndex) override;
    void SetSunEnabled(bool enabled) override;
    void SetTintColor(platform::Color color) override;
    void SetTintColor_I(platform::Color color) override;
    void SetTintColor_I_T(platform::Color color) override;
    void SetTintColor_T(platform::Color color) override;
    void SetAlpha(float alpha) override;
    void SetAlpha_I(float alpha) override;
    void SetAlpha_I_T(float alpha) override;
    void SetAlpha_T(float alpha) override;
    void SetKeyColor1(platform::Color color);
    void SetKeyColor2(platform::Color color);
    void SetIllumColor1(platform::Color color) override;
    void SetIllumColor2(platform::Color color) override;
    // Moves an extra part between the main and the illuminated group; parts of the translucent groups
    // stay where they are, so no part ever sits in two groups.
    void SetExtraModelIlluminated(platform::Renderer* renderer, bool illum) override;
    void UpdateMaterialProperties() override;

    ShaderType MainShader() const { return m_mainShader; }
    // The group the renderer is drawn with; None for one the controller did not collect.
    Group GroupOf(const platform::Renderer* renderer) const;
    int RendererCount() const { return static_cast<int>(m_allRenderers.size()); }
    platform::Renderer* GroundRenderer() const { return m_groundRenderer.Get(); }
    const platform::MaterialPropertyBlock& MainBlock() const { return m_propertyBlockMain; }

private:
    using RendererList = std::vector<platform::Ref<platform::Renderer>>;

    void ResolveLayers();
    void CollectGreybox(platform::GameObject& root);
    void CollectFromSource(platform::GameObject& root, const std::vector<int32_t>& disabled,
                           const std::vector<int32_t>& illuminated, const std::vector<int32_t>& translucent);
    void CollectByName(platform::GameObject& root);
    void AddNonGround(platform::GameObject* part, RendererList& group);
    void SetGround(platform::GameObject* part);
    void InitBlocks(bool usesChromaKeyColors);
    void SetGroupMaterial(const RendererList& group, ShaderType shaderType, bool opaque);
    void SetGroundMaterial(ShaderType shaderType, bool opaque);
    void MoveToLayer(const RendererList& renderers, int layer);
    void SetColor(platform::MaterialPropertyBlock& block, bool& changed, platform::PropertyId id,
                  platform::Color color);
    void SetFloat(platform::MaterialPropertyBlock& block, bool& changed, platform::PropertyId id,
                  float value);

    ShaderType m_mainShader = ShaderType::Standard;
    platform::MaterialPropertyBlock m_propertyBlockMain;
    platform::MaterialPropertyBlock m_propertyBlockIllum;
    platform::MaterialPropertyBlock m_propertyBlockIllumTrans;
    platform::MaterialPropertyBlock m_propertyBlockTrans;
    bool m_mainPropertiesChanged = false;
    bool m_illumPropertiesChanged = false;
    bool m_illumTransPropertiesChanged = false;
    bool m_transPropertiesChanged = false;
    RendererList m_allRenderers;
    platform::Ref<platform::Renderer> m_groundRenderer;
    RendererList m_nonGroundRenderers;
    RendererList m_nonGroundRenderersMainShader;
    RendererList m_nonGroundRenderersIllumShader;
    RendererList m_nonGroundRenderersIllumTransShader;
    RendererList m_nonGroundRenderersTransShader;
    platform::Ref<platform::MeshFilter> m_groundMesh;
    std::vector<platform::Ref<platform::MeshFilter>> m_nonGroundMeshes;
};
