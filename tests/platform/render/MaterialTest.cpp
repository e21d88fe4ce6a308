/*
 * Checks where shader values live and who sees a change: a material, the global table, or a
 * property block on one renderer. Names are interned to integer ids, so a value can be addressed
 * by either. Blocks are either copied on set or shared by pointer, and the tests edit a block
 * after handing it over to tell the two apart. The texture test works in a similar way, since
 * pixel edits wait for Apply.
 */
#include "RenderTestScene.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/PropertyId.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::MaterialPropertyBlock;
using platform::PropertyId;
using platform::Shader;

TEST(PropertyIdTest, NamesInternToStableNonZeroIds) {
    const int tint = Shader::PropertyToID("_TintColor");
    // 0 is kept for an id without a name, so a real name must not get it.
    EXPECT_NE(tint, 0);
    EXPECT_EQ(PropertyId("_TintColor").Value(), tint);
    EXPECT_NE(Shader::PropertyToID("_KeyColor1"), tint);
    EXPECT_EQ(PropertyId(tint).Name(), "_TintColor");
    EXPECT_EQ(PropertyId("").Value(), 0);
    EXPECT_TRUE(PropertyId(0).Name().empty());
}

TEST(MaterialTest, PropertiesQueueAndCopies) {
    auto shader = Shader::Find("Test/QueueShader");
    EXPECT_EQ(Shader::Find("Test/QueueShader"), shader) << "one shader per name";
    shader->SetRenderQueue(platform::kRenderQueueTransparent);
    auto material = platform::Material::Create(shader, "glass");
    EXPECT_TRUE(material->IsTransparent()) << "the queue comes from the shader until set";
    // Stores a queue on the material itself, which from now on hides the shader's. Setting -1
    // below removes it again, and the shader's transparent queue shows through.
    material->SetTransparent(false);
    EXPECT_EQ(material->RenderQueue(), platform::kRenderQueueGeometry);
    material->SetRenderQueue(-1);
    EXPECT_EQ(material->RenderQueue(), platform::kRenderQueueTransparent);

    auto texture = platform::Texture2D::Create(16, 16);
    material->SetColor("_Color", Color::Red());
    material->SetFloat("_Alpha", 0.5f);
    material->SetTexture("_ColorMap", texture);
    EXPECT_EQ(material->MainColor(), Color::Red());
    EXPECT_EQ(material->GetTexture("_ColorMap"), texture);
    EXPECT_FLOAT_EQ(material->GetFloat("_Missing"), 0.0f);

    auto copy = platform::Material::Copy(*material);
    copy->SetColor("_Color", Color::Blue());
    EXPECT_EQ(material->MainColor(), Color::Red()) << "a copy is independent";
    EXPECT_FLOAT_EQ(copy->GetFloat("_Alpha"), 0.5f);
}

TEST(MaterialTest, GlobalShaderValues) {
    // Globals do not belong to one test, so clearing first makes the count of 2 exact and clearing
    // last keeps these colours out of later tests.
    Shader::ClearGlobals();
    Shader::SetGlobalColor("_SunColor", Color(1, 0.5f, 0.25f, 0));
    // Takes the integer id where the line above takes a name; both land in one table.
    Shader::SetGlobalColor(Shader::PropertyToID("_LandscapeTintColor"), Color::Clear());
    EXPECT_EQ(Shader::GetGlobalColor("_SunColor"), Color(1, 0.5f, 0.25f, 0));
    EXPECT_EQ(Shader::Globals().Count(), 2u);
    Shader::ClearGlobals();
}

class PropertyBlockTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the engine exists before MakeBox runs for
    // the two boxes.
    platform::Engine m_engine;
    platform::MeshRenderer* m_first = rendertest::MakeBox("first", {0, 0, 5});
    platform::MeshRenderer* m_second = rendertest::MakeBox("second", {1, 0, 5});
};

TEST_F(PropertyBlockTest, SetCopiesTheBlock) {
    MaterialPropertyBlock block;
    block.SetColor("_TintColor", Color::Red());
    m_first->SetPropertyBlock(block);
    m_second->SetPropertyBlock(block);

    block.SetColor("_TintColor", Color::Green());
    EXPECT_EQ(m_first->ActiveProperties()->GetColor("_TintColor"), Color::Red())
        << "edits wait for the next set";

    m_first->SetPropertyBlock(block);
    EXPECT_EQ(m_first->ActiveProperties()->GetColor("_TintColor"), Color::Green());
    EXPECT_EQ(m_second->ActiveProperties()->GetColor("_TintColor"), Color::Red());
    // Counts the sets on this renderer, red and then green; the set on m_second is not included.
    EXPECT_EQ(m_first->PropertyBlockSetCount(), 2);

    MaterialPropertyBlock readBack;
    m_second->GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetColor("_TintColor"), Color::Red());

    m_first->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(m_first->HasPropertyBlock()) << "an empty block clears";
}

TEST_F(PropertyBlockTest, SharedBlockChangesEveryHolderAtOnce) {
    platform::SharedPropertyBlock shared = platform::MakeSharedPropertyBlock();
    shared->SetFloat("_EnableSun", 1.0f);
    m_first->SetSharedPropertyBlock(shared);
    m_second->SetSharedPropertyBlock(shared);

    shared->SetFloat("_EnableSun", 0.0f);
    EXPECT_FLOAT_EQ(m_first->ActiveProperties()->GetFloat("_EnableSun"), 0.0f);
    EXPECT_FLOAT_EQ(m_second->ActiveProperties()->GetFloat("_EnableSun"), 0.0f);

    MaterialPropertyBlock own;
    own.SetFloat("_EnableSun", 1.0f);
    m_second->SetPropertyBlock(own);
    // Edited after the private set: a renderer still linked to shared would read 0.5 here instead
    // of 1.
    shared->SetFloat("_EnableSun", 0.5f);
    EXPECT_FLOAT_EQ(m_second->ActiveProperties()->GetFloat("_EnableSun"), 1.0f)
        << "a private block ends sharing";
    EXPECT_EQ(m_second->GetSharedPropertyBlock(), nullptr);
}

TEST(TextureTest, PixelsReachTheBackendOnlyThroughApply) {
    auto texture = platform::Texture2D::Create(16, 16);
    texture->SetFilter(platform::FilterMode::Point);
    // Taken as a baseline, so the checks below depend on the change in version and not on its
    // starting value.
    const std::uint64_t version = texture->Version();
    texture->SetPixel(3, 4, Color(1, 170.0f / 255.0f, 0, 1));
    EXPECT_EQ(texture->Version(), version);
    texture->Apply();
    EXPECT_EQ(texture->Version(), version + 1);
    EXPECT_EQ(texture->ApplyCount(), 1);
    EXPECT_EQ(texture->GetPixel32(3, 4), platform::Color32(255, 170, 0, 255));
    // Rows are 16 pixels wide, so pixel (3, 4) sits at 4 * 16 + 3 = 67.
    EXPECT_EQ(texture->GetPixels32()[4 * 16 + 3], platform::Color32(255, 170, 0, 255));
}

} // namespace
