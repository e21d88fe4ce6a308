#pragma once

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/PropertyId.h"
#include "platform/scene/Component.h"
#include "render/ShaderType.h"

#include <memory>

namespace platform {
class Renderer;
}

// The shared vertex-colour materials (opaque and alpha variants per shader type) and the shader properties
// that building and road models set. A scene singleton; the materials are ready once it has woken.
class GameMaterials : public platform::Component {
public:
    static inline GameMaterials* Instance = nullptr;

    static inline const platform::PropertyId ShaderPropTintColor{"_TintColor"};
    static inline const platform::PropertyId ShaderPropKeyColor1{"_KeyColor1"};
    static inline const platform::PropertyId ShaderPropKeyColor2{"_KeyColor2"};
    static inline const platform::PropertyId ShaderPropIllumColor1{"_IllumColor1"};
    static inline const platform::PropertyId ShaderPropIllumColor2{"_IllumColor2"};
    static inline const platform::PropertyId ShaderPropEnableSun{"_EnableSun"};
    static inline const platform::PropertyId ShaderPropAlpha{"_Alpha"};
    static inline const platform::PropertyId ShaderPropSunColor{"_SunColor"};
    static inline const platform::PropertyId ShaderPropLandscapeTintColor{"_LandscapeTintColor"};
    // The tint that leaves a model's colours unchanged.
    static constexpr platform::Color TintColorNoEffect{0.0f, 0.0f, 0.0f, 0.0f};

    static bool IsReady() { return Instance != nullptr && Instance->m_ready; }
    // Tint clear, key and illumination colours white, sun on, alpha 1; null while not ready.
    static platform::SharedPropertyBlock CreatePropertyBlock();
    // The shared material of the type and a new default block on the renderer; null while not ready.
    static platform::SharedPropertyBlock InitRendererMaterial(platform::Renderer& renderer,
                                                              ShaderType shaderType, bool opaque);
    static void InitRendererMaterialGeneralPurpose(platform::Renderer& renderer);
    static void SetRendererMaterial(platform::Renderer& renderer, ShaderType shaderType, bool opaque);
    static void SetSunColor(platform::Color col);
    static void SetLandscapeTintColor(platform::Color col);
    static std::shared_ptr<platform::Material> GetMaterial(ShaderType shaderType, bool opaque);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CreateMaterials();

    bool m_ready = false;
    std::shared_ptr<platform::Material> m_comboOpaque;
    std::shared_ptr<platform::Material> m_comboTranslucent;
    std::shared_ptr<platform::Material> m_standardOpaque;
    std::shared_ptr<platform::Material> m_standardTranslucent;
    std::shared_ptr<platform::Material> m_selfIllumOpaque;
    std::shared_ptr<platform::Material> m_selfIllumTranslucent;
    std::shared_ptr<platform::Material> m_invisible;
    platform::SharedPropertyBlock m_generalPurposeBlock;
};
