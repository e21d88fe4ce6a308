#pragma once

#include "platform/math/Color.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class GameObject;
class Renderer;
} // namespace platform

// Whether a switch of the model's renderers also applies to its ground plate.
enum class GroundPlate : uint8_t { Excluded, Included };

// What a building model asks of the object that switches its renderers' materials and looks. Models use
// BuildingRendererController unless a test installs a factory of its own.
class BuildingModelRenderer {
public:
    struct Setup {
        platform::GameObject* Root = nullptr;
        bool UsesChromaKeys = false;
        const std::vector<int32_t>* ExtraDisabled = nullptr;
        const std::vector<int32_t>* ExtraIlluminated = nullptr;
        const std::vector<int32_t>* ExtraTranslucent = nullptr;
        bool IsGreybox = false;
    };
    using Factory = std::function<std::unique_ptr<BuildingModelRenderer>(const Setup&)>;

    static inline Factory Create;

    virtual ~BuildingModelRenderer() = default;

    virtual void SetOpaque(bool includeGround) = 0;
    virtual void SetInvisible(bool includeGround) = 0;
    virtual void SetFaded(bool faded, GroundPlate ground) = 0;
    virtual void SetNoEffects(bool noEffects) = 0;
    virtual void SetOutline(int outlineIndex) = 0;
    virtual void SetShadowReceiver(bool receive) = 0;
    virtual void SetShadowCaster(bool cast) = 0;
    virtual void SetVisible(bool visible, GroundPlate ground) = 0;
    virtual void SetSunEnabled(bool enabled) = 0;
    virtual void SetTintColor(platform::Color color) = 0;
    virtual void SetTintColor_I(platform::Color color) = 0;
    virtual void SetTintColor_I_T(platform::Color color) = 0;
    virtual void SetTintColor_T(platform::Color color) = 0;
    virtual void SetIllumColor1(platform::Color color) = 0;
    virtual void SetIllumColor2(platform::Color color) = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual void SetAlpha_I(float alpha) = 0;
    virtual void SetAlpha_I_T(float alpha) = 0;
    virtual void SetAlpha_T(float alpha) = 0;
    virtual void UpdateMaterialProperties() = 0;
    // The light animators switch single extra parts lit and unlit.
    virtual void SetExtraModelIlluminated(platform::Renderer* renderer, bool illum) {
        (void)renderer;
        (void)illum;
    }
};
