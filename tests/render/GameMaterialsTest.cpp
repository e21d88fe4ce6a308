/*
 * Checks the static material set of GameMaterials and the shader globals it writes. Adding the
 * component performs the set-up; before that the static calls do nothing, and afterwards they hand
 * out shared materials and property blocks and write the global sun and landscape tint colours.
 * The materials are static and outlive the component that made them, while its destruction puts
 * the globals back. Since this state would leak from one test into the next, the fixture resets
 * it.
 */
#include "render/GameMaterials.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::GameObject;
using platform::Shader;

class GameMaterialsTest : public testing::Test {
protected:
    GameMaterialsTest() {
        // Static state may be left from another test in the same process, so both the materials
        // and the shader globals are cleared before the test starts.
        GameMaterials::ResetForTests();
        Shader::ClearGlobals();
    }
    // The body runs before m_engine is destroyed, so the static materials are dropped while the
    // engine still exists.
    ~GameMaterialsTest() override { GameMaterials::ResetForTests(); }

    // No frame is run here, and the tests use the materials right after the call, so the set-up
    // has to be complete when AddComponent returns.
    static GameMaterials* CreateMaterials() {
        return GameObject::Create("GameMaterials")->AddComponent<GameMaterials>();
    }

    static platform::MeshRenderer* CreateRenderer() {
        return GameObject::Create("Model")->AddComponent<platform::MeshRenderer>();
    }

    platform::Engine m_engine;
};

TEST_F(GameMaterialsTest, CallsBeforeTheSetUpAreIgnored) {
    platform::MeshRenderer* renderer = CreateRenderer();
    auto own = platform::Material::Create(Shader::Find("Own"), "Own");
    renderer->SetSharedMaterial(own);
    // Red is put in first so that an early write by SetSunColor would show; on an untouched global
    // a wrongly accepted call could go unnoticed. The renderer gets a material of its own for the
    // same reason.
    Shader::SetGlobalColor(GameMaterials::ShaderPropSunColor, Color::Red());

    EXPECT_EQ(GameMaterials::CreatePropertyBlock(), nullptr);
    EXPECT_EQ(GameMaterials::InitRendererMaterial(*renderer, ShaderType::Standard, true), nullptr);
    GameMaterials::SetRendererMaterial(*renderer, ShaderType::Standard, true);
    GameMaterials::InitRendererMaterialGeneralPurpose(*renderer);
    GameMaterials::SetSunColor(Color::Blue());
    EXPECT_EQ(renderer->SharedMaterial(), own);
    EXPECT_EQ(renderer->GetSharedPropertyBlock(), nullptr);
    EXPECT_EQ(Shader::GetGlobalColor(GameMaterials::ShaderPropSunColor), Color::Red());
    // The property ids are 0 until the set-up has looked them up, so a caller must not store them
    // earlier.
    EXPECT_EQ(GameMaterials::ShaderPropAlphaId(), 0);
    EXPECT_EQ(GameMaterials::ShaderPropTintColorId(), 0);
    EXPECT_EQ(GameMaterials::ComboOpaque(), nullptr);
}

TEST_F(GameMaterialsTest, SetUpMakesTheSevenNamedMaterialsAndClearsTheGlobals) {
    // Both globals start out red, which proves that the set-up itself writes the neutral values
    // and does not merely find them there.
    Shader::SetGlobalColor(GameMaterials::ShaderPropSunColor, Color::Red());
    Shader::SetGlobalColor(GameMaterials::ShaderPropLandscapeTintColor, Color::Red());
    CreateMaterials();

    ASSERT_TRUE(GameMaterials::IsReady());
    const struct {
        std::shared_ptr<platform::Material> Material;
        const char* Name;
        bool Transparent;
    } cases[] = {
        {GameMaterials::ComboOpaque(), "VertexColor-Combo-Opaque", false},
        {GameMaterials::ComboAlpha(), "VertexColor-Combo-Alpha", true},
        {GameMaterials::StandardOpaque(), "VertexColor-Standard-Opaque", false},
        {GameMaterials::StandardAlpha(), "VertexColor-Standard-Alpha", true},
        {GameMaterials::SelfIllumOpaque(), "VertexColor-SelfIllum-Opaque", false},
        {GameMaterials::SelfIllumAlpha(), "VertexColor-SelfIllum-Alpha", true},
        {GameMaterials::Invisible(), "Invisible", true},
    };
    for (const auto& c : cases) {
        // Stops the test at a missing material, since the next lines dereference the pointer.
        ASSERT_NE(c.Material, nullptr) << c.Name;
        EXPECT_EQ(c.Material->Name(), c.Name);
        EXPECT_EQ(c.Material->IsTransparent(), c.Transparent) << c.Name;
    }
    EXPECT_EQ(Shader::GetGlobalColor(GameMaterials::ShaderPropSunColor), GameMaterials::SunColorNoEffect);
    EXPECT_EQ(Shader::GetGlobalColor(GameMaterials::ShaderPropLandscapeTintColor),
              GameMaterials::TintColorNoEffect);
    EXPECT_EQ(GameMaterials::ShaderPropAlphaId(), platform::PropertyId::ToId("_Alpha"));
    EXPECT_EQ(GameMaterials::ShaderPropLandscapeTintColorId(),
              platform::PropertyId::ToId("_LandscapeTintColor"));

    // The setters write straight to the shader globals; no frame is needed before the new colours
    // can be read back.
    GameMaterials::SetSunColor(Color::Yellow());
    GameMaterials::SetLandscapeTintColor(Color::Green());
    EXPECT_EQ(Shader::GetGlobalColor(GameMaterials::ShaderPropSunColor), Color::Yellow());
    EXPECT_EQ(Shader::GetGlobalColor(GameMaterials::ShaderPropLandscapeTintColor), Color::Green());
}

TEST_F(GameMaterialsTest, PropertyBlocksStartWithTheDefaultLook) {
    CreateMaterials();
    platform::MeshRenderer* renderer = CreateRenderer();
    // The last argument asks for the opaque variant, so false leads to the alpha material. The
    // returned block is the one the renderer holds, so later changes to it reach the renderer
    // without setting it again.
    const platform::SharedPropertyBlock block =
        GameMaterials::InitRendererMaterial(*renderer, ShaderType::SelfIllum, false);

    ASSERT_NE(block, nullptr);
    EXPECT_EQ(renderer->GetSharedPropertyBlock(), block);
    EXPECT_EQ(renderer->SharedMaterial(), GameMaterials::SelfIllumAlpha());
    EXPECT_EQ(block->GetColor(GameMaterials::ShaderPropTintColor), GameMaterials::TintColorNoEffect);
    for (const platform::PropertyId id :
         {GameMaterials::ShaderPropKeyColor1, GameMaterials::ShaderPropKeyColor2,
          GameMaterials::ShaderPropIllumColor1, GameMaterials::ShaderPropIllumColor2}) {
        EXPECT_EQ(block->GetColor(id), Color::White()) << id.Name();
    }
    EXPECT_EQ(block->GetFloat(GameMaterials::ShaderPropEnableSun), 1.0f);
    EXPECT_EQ(block->GetFloat(GameMaterials::ShaderPropAlpha), 1.0f);
    // The first block is still held here, so its address cannot be reused and different pointers
    // do mean different blocks.
    EXPECT_NE(GameMaterials::CreatePropertyBlock(), block) << "every call makes a new block";
}

TEST_F(GameMaterialsTest, SetRendererMaterialPicksTheTypeAndVariant) {
    CreateMaterials();
    platform::MeshRenderer* renderer = CreateRenderer();
    // Types 0 to 2 have an opaque and an alpha variant, type 3 has the same material for both, and
    // numbers outside that range fall back to Combo. One renderer serves all rows, so the order
    // matters: type 7 comes after Invisible and -1 after ComboAlpha, and a call that was merely
    // ignored would leave the wrong material in place.
    const struct {
        int Type;
        bool Opaque;
        std::shared_ptr<platform::Material> Expected;
    } cases[] = {
        {0, true, GameMaterials::ComboOpaque()},     {0, false, GameMaterials::ComboAlpha()},
        {1, true, GameMaterials::StandardOpaque()},  {1, false, GameMaterials::StandardAlpha()},
        {2, true, GameMaterials::SelfIllumOpaque()}, {2, false, GameMaterials::SelfIllumAlpha()},
        {3, true, GameMaterials::Invisible()},       {3, false, GameMaterials::Invisible()},
        {7, true, GameMaterials::ComboOpaque()},     {7, false, GameMaterials::ComboAlpha()},
        {-1, true, GameMaterials::ComboOpaque()},
    };
    for (const auto& c : cases) {
        GameMaterials::SetRendererMaterial(*renderer, static_cast<ShaderType>(c.Type), c.Opaque);
        EXPECT_EQ(renderer->SharedMaterial(), c.Expected) << "type " << c.Type << " opaque " << c.Opaque;
    }
}

TEST_F(GameMaterialsTest, GeneralPurposeRenderersShareOneBlock) {
    CreateMaterials();
    platform::MeshRenderer* terrain = CreateRenderer();
    platform::MeshRenderer* gate = CreateRenderer();
    GameMaterials::InitRendererMaterialGeneralPurpose(*terrain);
    GameMaterials::InitRendererMaterialGeneralPurpose(*gate);

    EXPECT_EQ(terrain->SharedMaterial(), GameMaterials::StandardOpaque());
    ASSERT_NE(terrain->GetSharedPropertyBlock(), nullptr);
    // A value written through the terrain is read back through the gate because both hold the same
    // block. A renderer that needs its own alpha or tint must therefore get a separate block, or
    // it changes the look of every general purpose renderer.
    terrain->GetSharedPropertyBlock()->SetFloat(GameMaterials::ShaderPropAlpha, 0.25f);
    EXPECT_EQ(gate->GetSharedPropertyBlock()->GetFloat(GameMaterials::ShaderPropAlpha), 0.25f);
}

TEST_F(GameMaterialsTest, DestroyingResetsTheGlobalsAndALaterComponentKeepsTheFirstMaterials) {
    GameMaterials* first = CreateMaterials();
    // Keeps a reference to the first material, so a new one cannot turn up at the same address and
    // pass the pointer comparison at the end.
    const auto combo = GameMaterials::ComboOpaque();
    GameMaterials::SetSunColor(Color::Yellow());
    GameMaterials::SetLandscapeTintColor(Color::Green());

    // Destroyed at once and not at the end of a frame, so the globals can be checked on the next
    // line. The colours set above differ from the neutral ones, which makes the reset visible.
    platform::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(Shader::GetGlobalColor(GameMaterials::ShaderPropSunColor), GameMaterials::SunColorNoEffect);
    EXPECT_EQ(Shader::GetGlobalColor(GameMaterials::ShaderPropLandscapeTintColor),
              GameMaterials::TintColorNoEffect);
    // The set stays ready without a living component; renderers that still use the materials are
    // not affected.
    EXPECT_TRUE(GameMaterials::IsReady());

    CreateMaterials();
    EXPECT_EQ(GameMaterials::ComboOpaque(), combo);
}

} // namespace
