#pragma once

#include "platform/math/Color.h"

#include <string_view>

namespace platform {
class Material;
class PropertySheet;
class Texture;
} // namespace platform

namespace platform::sdl {

// How a shader name draws. The game's vertex-colour family is lit; chroma-keyed variants swap their key
// colours for illumination colours; "Hidden/" shaders draw nothing in normal passes; "Flat/" shaders draw
// their main colour alone, unlit and whatever the vertex colours (masks, debug marks).
enum class ShaderFamily { Lit, LitKeyed, Unlit, Flat, Invisible };

ShaderFamily FamilyOfShader(std::string_view shaderName);

// The values one mesh draw uses, each looked up in the renderer's block, then the material, then the global
// table, else its default (values that leave the vertex colours unchanged).
struct SurfaceValues {
    ShaderFamily Family = ShaderFamily::Lit;
    Color MainColor = Color::White();
    Color Tint = Color::Clear();
    Color LandscapeTint = Color::Clear();
    Color SunColor = Color::White();
    Color Key1 = Color::White();
    Color Key2 = Color::White();
    Color Illum1 = Color::White();
    Color Illum2 = Color::White();
    float EnableSun = 1.0f;
    float Alpha = 1.0f;
    // "_ColorMap", else "_MainTex"; null when neither is set.
    const Texture* MainTexture = nullptr;

    static SurfaceValues Resolve(const Material* material, const PropertySheet* block,
                                 const PropertySheet* globals);
    bool operator==(const SurfaceValues& other) const = default;
};

} // namespace platform::sdl
