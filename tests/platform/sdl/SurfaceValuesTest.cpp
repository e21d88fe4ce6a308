/*
 * Checks how a shader name and up to three layers of properties become the values a surface is
 * drawn with. FamilyOfShader is tested alone on a table of names. SurfaceValues::Resolve is then
 * given a material, a renderer's block and a global table whose keys partly overlap, so an
 * expected value tells which layer supplied it.
 */
#include "platform/sdl/SurfaceValues.h"

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// An unknown name gives Lit, the same as "Standard", so a Lit result does not prove that a name
// was recognised.
TEST(SurfaceValuesTest, ShaderNamesChooseTheFamily) {
    const struct {
        const char* Name;
        ShaderFamily Family;
    } cases[] = {
        {"VertexColor/Standard", ShaderFamily::Lit},
        {"VertexColor/Combo", ShaderFamily::LitKeyed},
        {"VertexColor/SelfIllum", ShaderFamily::LitKeyed},
        {"Hidden/Invisible", ShaderFamily::Invisible},
        {"Unlit/Color", ShaderFamily::Unlit},
        {"Flat/OutlineMask", ShaderFamily::Flat},
        {"UI/Default", ShaderFamily::Unlit},
        {"Particles/Additive", ShaderFamily::Unlit},
        {"Standard", ShaderFamily::Lit},
        {"Some/Unknown", ShaderFamily::Lit},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FamilyOfShader(c.Name), c.Family) << c.Name;
    }
}

TEST(SurfaceValuesTest, BlockOverMaterialOverGlobalsOverDefaults) {
    auto material = Material::Create(Shader::Find("VertexColor/Combo"));
    material->SetColor("_TintColor", Color::Red());
    material->SetColor("_KeyColor1", Color::Blue());
    material->SetFloat("_Alpha", 0.5f);
    MaterialPropertyBlock block;
    block.SetColor("_TintColor", Color::Green());
    block.SetFloat("_EnableSun", 0.0f);
    PropertySheet globals;
    globals.SetColor("_SunColor", Color(1.0f, 0.5f, 0.25f, 1.0f));
    // The tint is now red in the material, green in the block and yellow here, so the value found
    // below names the layer that won.
    globals.SetColor("_TintColor", Color::Yellow());
    globals.SetColor("_LandscapeTintColor", Color(0.0f, 0.0f, 0.0f, 0.5f));

    const SurfaceValues values = SurfaceValues::Resolve(material.get(), &block, &globals);
    EXPECT_EQ(values.Family, ShaderFamily::LitKeyed);
    EXPECT_EQ(values.Tint, Color::Green()) << "the renderer's block wins";
    EXPECT_FLOAT_EQ(values.EnableSun, 0.0f);
    EXPECT_EQ(values.Key1, Color::Blue()) << "then the material";
    EXPECT_FLOAT_EQ(values.Alpha, 0.5f);
    EXPECT_EQ(values.SunColor, Color(1.0f, 0.5f, 0.25f, 1.0f)) << "then the global table";
    EXPECT_EQ(values.LandscapeTint, Color(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(values.MainColor, Color::White()) << "unset values leave the vertex colours alone";
    EXPECT_EQ(values.Illum1, Color::White());
    EXPECT_EQ(values.MainTexture, nullptr);

    // All three layers may be null; what comes back is then purely the defaults. The default tint
    // is clear, not white like the main colour.
    const SurfaceValues bare = SurfaceValues::Resolve(nullptr, nullptr, nullptr);
    EXPECT_EQ(bare.Tint, Color::Clear()) << "the no-effect tint";
    EXPECT_FLOAT_EQ(bare.EnableSun, 1.0f);
    EXPECT_FLOAT_EQ(bare.Alpha, 1.0f);
}

TEST(SurfaceValuesTest, TexturesAndUnlitShaders) {
    auto colorMap = Texture2D::Create(2, 2);
    auto mainTex = Texture2D::Create(2, 2);
    auto material = Material::Create(Shader::Find("Unlit/Texture"));
    // Resolved before _ColorMap is set, this shows _MainTex serving as the fallback.
    material->SetTexture("_MainTex", mainTex);
    EXPECT_EQ(SurfaceValues::Resolve(material.get(), nullptr, nullptr).MainTexture, mainTex.get());
    material->SetTexture("_ColorMap", colorMap);
    // The sun is switched on explicitly, so the 0 expected below must come from the shader's
    // family and not from an unset value.
    material->SetFloat("_EnableSun", 1.0f);
    const SurfaceValues values = SurfaceValues::Resolve(material.get(), nullptr, nullptr);
    EXPECT_EQ(values.MainTexture, colorMap.get()) << "the game's colour map comes first";
    EXPECT_FLOAT_EQ(values.EnableSun, 0.0f) << "unlit shaders ignore the sun";
}

} // namespace
} // namespace platform::sdl
