#pragma once

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/PropertyId.h"
#include "platform/render/Shader.h"
#include "platform/scene/Component.h"
#include "render/ShaderType.h"

#include <memory>

namespace platform {
class Renderer;
}

// The seven shared vertex-colour materials, the shader property ids of per-renderer looks and the two
// global colours. Made once per program run by the first component that wakes; the state is static so
// models reach it without an instance, and every call before the set-up is ignored.
class GameMaterials : public platform::Component {
public:
    static inline const platform::PropertyId ShaderPropLandscapeTintColor{"_LandscapeTintColor"};
    static inline const platform::PropertyId ShaderPropSunColor{"_SunColor"};
    static inline const platform::PropertyId ShaderPropEnableSun{"_EnableSun"};
    static inline const platform::PropertyId ShaderPropTintColor{"_TintColor"};
    static inline const platform::PropertyId ShaderPropKeyColor1{"_KeyColor1"};
    static inline const platform::PropertyId ShaderPropKeyColor2{"_KeyColor2"};
    static inline const platform::PropertyId ShaderPropIllumColor1{"_IllumColor1"};
    static inline const platform::PropertyId ShaderPropIllumColor2{"_IllumColor2"};
    static inline const platform::PropertyId ShaderPropAlpha{"_Alpha"};

    static constexpr platform::Color SunColorNoEffect{1.0f, 1.0f, 1.0f, 0.0f};
    static constexpr platform::Color TintColorNoEffect{0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr platform::Color TintColorHighlight{1.0f, 1.0f, 0.5f, 0.7f};

    // Scene assets; a missing one is looked up by its conventional name at set-up.
    std::shared_ptr<platform::Shader> m_shaderComboOpaque;
    std::shared_ptr<platform::Shader> m_shaderComboAlpha;
    std::shared_ptr<platform::Shader> m_shaderStandardOpaque;
    std::shared_ptr<platform::Shader> m_shaderStandardAlpha;
    std::shared_ptr<platform::Shader> m_shaderSelfIllumOpaque;
    std::shared_ptr<platform::Shader> m_shaderSelfIllumAlpha;
    std::shared_ptr<platform::Shader> m_shaderInvisible;

    static bool IsReady() { return s_state.Ready; }

    // The ids of the property names, 0 before the set-up.
    static int ShaderPropLandscapeTintColorId() { return ReadyId(ShaderPropLandscapeTintColor); }
    static int ShaderPropSunColorId() { return ReadyId(ShaderPropSunColor); }
    static int ShaderPropEnableSunId() { return ReadyId(ShaderPropEnableSun); }
    static int ShaderPropTintColorId() { return ReadyId(ShaderPropTintColor); }
    static int ShaderPropKeyColor1Id() { return ReadyId(ShaderPropKeyColor1); }
    static int ShaderPropKeyColor2Id() { return ReadyId(ShaderPropKeyColor2); }
    static int ShaderPropIllumColor1Id() { return ReadyId(ShaderPropIllumColor1); }
    static int ShaderPropIllumColor2Id() { return ReadyId(ShaderPropIllumColor2); }
    static int ShaderPropAlphaId() { return ReadyId(ShaderPropAlpha); }

    // Null before the set-up.
    static const std::shared_ptr<platform::Material>& ComboOpaque() { return s_state.ComboOpaque; }
    static const std::shared_ptr<platform::Material>& ComboAlpha() { return s_state.ComboAlpha; }
    static const std::shared_ptr<platform::Material>& StandardOpaque() { return s_state.StandardOpaque; }
    static const std::shared_ptr<platform::Material>& StandardAlpha() { return s_state.StandardAlpha; }
    static const std::shared_ptr<platform::Material>& SelfIllumOpaque() { return s_state.SelfIllumOpaque; }
    static const std::shared_ptr<platform::Material>& SelfIllumAlpha() { return s_state.SelfIllumAlpha; }
    static const std::shared_ptr<platform::Material>& Invisible() { return s_state.Invisible; }
    // The material of the type and variant; a type outside the enumeration is taken as Combo.
    static std::shared_ptr<platform::Material> GetMaterial(ShaderType shaderType, bool opaque);

    // Tint clear, key and illumination colours white, sun on, alpha 1; null before the set-up.
    static platform::SharedPropertyBlock CreatePropertyBlock();
    static void SetRendererMaterial(platform::Renderer& renderer, ShaderType shaderType, bool opaque);
    // The shared material and a new default block on the renderer, returned for the caller to keep.
    static platform::SharedPropertyBlock InitRendererMaterial(platform::Renderer& renderer,
                                                              ShaderType shaderType, bool opaque);
    // StandardOpaque with the one general-purpose block that all such renderers share.
    static void InitRendererMaterialGeneralPurpose(platform::Renderer& renderer);
    static void SetSunColor(platform::Color color);
    static void SetLandscapeTintColor(platform::Color color);

    // Tests only: back to the state before the first set-up.
    static void ResetForTests() { s_state = State{}; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct State {
        bool Ready = false;
        std::shared_ptr<platform::Material> ComboOpaque;
        std::shared_ptr<platform::Material> ComboAlpha;
        std::shared_ptr<platform::Material> StandardOpaque;
        std::shared_ptr<platform::Material> StandardAlpha;
        std::shared_ptr<platform::Material> SelfIllumOpaque;
        std::shared_ptr<platform::Material> SelfIllumAlpha;
        std::shared_ptr<platform::Material> Invisible;
        platform::SharedPropertyBlock GeneralPurposeProperties;
    };

    static int ReadyId(platform::PropertyId id) { return s_state.Ready ? id.Value() : 0; }
    void CreateMaterials();

    static State s_state;
};

inline GameMaterials::State GameMaterials::s_state{};
