/*
 * A manager gathers registered mesh filters into one merged translucent mesh and makes its alpha
 * pulse, and these tests pin down both halves. Sources are registered or dropped first, then
 * engine frames are run, because the merge and the renderer's visibility follow on a frame and not
 * at the call. Afterwards the tests read the counts, the combined mesh, the captured log and the
 * alpha in the renderer's property block. The alpha curve is also checked directly, without
 * frames.
 */
#include "buildings/FadedBuildingManager.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "render/GameMaterials.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::Vector3;

// A mesh of `vertices` vertices in one fan of triangles, on an object at `position`.
platform::MeshFilter* AddSource(const std::string& name, int vertices, Vector3 position = Vector3::Zero()) {
    // The vertices all sit at local (1, 0, 0), so the world position of a merged vertex is the
    // object's position plus one in x. The single triangle needs at least three vertices.
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    auto mesh = platform::Mesh::Create(name);
    mesh->SetVertices(std::vector<Vector3>(static_cast<size_t>(vertices), Vector3(1.0f, 0.0f, 0.0f)));
    mesh->SetTriangles({0, 1, 2});
    auto* filter = object->AddComponent<platform::MeshFilter>();
    filter->SetSharedMesh(mesh);
    return filter;
}

class FadedBuildingManagerTest : public testing::Test {
protected:
    // The material registry is static state, so it is reset before the test's own GameMaterials is
    // created and again in the destructor, which keeps one test's materials out of the next.
    // Console output is switched off for the same span, since some tests provoke errors on
    // purpose.
    FadedBuildingManagerTest() {
        platform::Log::SetConsoleEnabled(false);
        GameMaterials::ResetForTests();
        GameObject::Create("GameMaterials")->AddComponent<GameMaterials>();
        m_manager = GameObject::Create("FadedBuildingManager")->AddComponent<FadedBuildingManager>();
    }
    ~FadedBuildingManagerTest() override {
        GameMaterials::ResetForTests();
        platform::Log::SetConsoleEnabled(true);
    }

    // The fallback of -1 lies outside the alpha range, so a property that was not written cannot
    // pass for a real alpha.
    float RendererAlpha() const {
        platform::MaterialPropertyBlock block;
        m_manager->Renderer()->GetPropertyBlock(block);
        return block.GetFloat(GameMaterials::ShaderPropAlpha, -1.0f);
    }

    // Declared first, so the engine exists before the constructor body creates objects and is
    // destroyed last, after the destructor body has run.
    platform::Engine m_engine;
    platform::LogCapture m_log;
    FadedBuildingManager* m_manager = nullptr;
};

TEST_F(FadedBuildingManagerTest, StartsHiddenAtTheLowestAlpha) {
    m_engine.RunFrame();
    EXPECT_FALSE(m_manager->Renderer()->IsEnabled());
    EXPECT_FLOAT_EQ(RendererAlpha(), 0.4f);
    EXPECT_EQ(m_manager->CombinedMesh()->Name(), "Combined mesh");
    EXPECT_NE(m_manager->Renderer()->SharedMaterial(), nullptr) << "a translucent shared material by default";
}

TEST_F(FadedBuildingManagerTest, AMeshAddedTwiceIsMergedOnceAndAnAbsentOneIsNotRemoved) {
    platform::MeshFilter* a = AddSource("A", 3, {5.0f, 0.0f, 0.0f});
    m_manager->AddMesh(a);
    m_manager->AddMesh(a);
    EXPECT_EQ(m_manager->SourceMeshCount(), 1);
    m_engine.RunFrame();
    EXPECT_TRUE(m_manager->Renderer()->IsEnabled());
    EXPECT_FALSE(m_manager->IsDirty());
    EXPECT_EQ(m_manager->MeshCount(), 1);
    ASSERT_EQ(m_manager->CombinedMesh()->VertexCount(), 3);
    EXPECT_EQ(m_manager->CombinedMesh()->Vertices()[0], Vector3(6.0f, 0.0f, 0.0f)) << "merged in world space";

    // The dirty flag follows real changes to the set of sources: removing an unregistered filter
    // or adding a registered one leaves it clear, and so causes no new merge.
    m_manager->RemoveMesh(AddSource("Other", 3));
    EXPECT_FALSE(m_manager->IsDirty());
    m_manager->AddMesh(a);
    EXPECT_FALSE(m_manager->IsDirty());
    m_manager->RemoveMesh(a);
    EXPECT_TRUE(m_manager->IsDirty());
}

// 40000 + 30000 passes the limit, so Bigger is left out, yet the merge goes on: 40000 + 100 still
// fits and gives 40100. The result depends on Big being taken before Bigger.
TEST_F(FadedBuildingManagerTest, AMergePastTheVertexLimitKeepsWhatFitsAndLogsTheRest) {
    m_manager->AddMesh(AddSource("Big", 40000));
    m_manager->AddMesh(AddSource("Bigger", 30000));
    m_manager->AddMesh(AddSource("Small", 100));
    m_engine.RunFrame();
    EXPECT_EQ(m_manager->MeshCount(), 2);
    EXPECT_EQ(m_manager->VertexCount(), 40100);
    EXPECT_EQ(m_manager->SkippedCount(), 1);
    EXPECT_EQ(m_manager->CombinedMesh()->VertexCount(), 40100);
    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Error,
                       "FadedBuildingManager: combined meshes = 2 (40100 verts), skipped meshes = 1"));
}

TEST_F(FadedBuildingManagerTest, TheTwoMeshesOfTheLimitCaseReportOneMergedAndOneSkipped) {
    m_manager->AddMesh(AddSource("Big", 40000));
    m_manager->AddMesh(AddSource("Bigger", 30000));
    m_engine.RunFrame();
    EXPECT_TRUE(
        m_log.Contains(platform::LogLevel::Error,
                       "FadedBuildingManager: combined meshes = 1 (40000 verts), skipped meshes = 1"));
}

TEST_F(FadedBuildingManagerTest, TheAlphaIsFullThenBoostedThenPulses) {
    struct Case {
        float Seconds;
        float Alpha;
    };
    // Pulse 0.4 + 0.3 w with w the triangle wave of 1.5 t; boost 1 to 0.5 s, then falling to 0 at 2 s.
    const Case cases[] = {
        {0.0f, 1.0f},        {0.5f, 1.0f},
        {1.25f, 0.5f},       {1.0f + 2.0f / 3.0f, 0.55f},
        {2.0f, 0.7f},        {2.0f + 1.0f / 3.0f, 0.55f},
        {8.0f / 3.0f, 0.4f}, {3.0f, 0.55f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(m_manager->AlphaAt(c.Seconds), c.Alpha, 1e-4f) << c.Seconds << " s";
    }
}

TEST_F(FadedBuildingManagerTest, TheTimerRunsOnlyWhileMeshesAreFadedAndResetHidesTheMergedMesh) {
    platform::MeshFilter* a = AddSource("A", 3);
    m_manager->AddMesh(a);
    // Thirty frames of 1/60 s make 0.5 s, the last moment of the full boost, so the alpha is still
    // 1.
    m_engine.RunFrames(30);
    EXPECT_NEAR(m_manager->AlphaTimer(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(RendererAlpha(), 1.0f);

    m_manager->Reset();
    EXPECT_FALSE(m_manager->Renderer()->IsEnabled());
    EXPECT_EQ(m_manager->SourceMeshCount(), 0);
    EXPECT_EQ(m_manager->CombinedMesh()->VertexCount(), 0);
    // With no sources left the timer must stay at zero through these frames, and the renderer must
    // not come back by itself. Adding the same filter again then shows that Reset forgot it
    // completely.
    m_engine.RunFrames(3);
    EXPECT_FALSE(m_manager->Renderer()->IsEnabled());
    EXPECT_EQ(m_manager->AlphaTimer(), 0.0f);
    m_manager->AddMesh(a);
    m_engine.RunFrame();
    EXPECT_TRUE(m_manager->Renderer()->IsEnabled());
}

TEST_F(FadedBuildingManagerTest, ASourceDestroyedWhileRegisteredIsDroppedFromTheMerge) {
    platform::MeshFilter* a = AddSource("A", 3);
    platform::MeshFilter* b = AddSource("B", 5);
    m_manager->AddMesh(a);
    m_manager->AddMesh(b);
    m_engine.RunFrame();
    ASSERT_EQ(m_manager->CombinedMesh()->VertexCount(), 8);

    // Destroyed without RemoveMesh, so the manager has to notice the dead filter by itself on the
    // next frame: 3 + 5 = 8 vertices become 5. Losing the last source hides the renderer.
    platform::DestroyImmediate(a->GetGameObject());
    m_engine.RunFrame();
    EXPECT_EQ(m_manager->SourceMeshCount(), 1);
    EXPECT_EQ(m_manager->CombinedMesh()->VertexCount(), 5);
    platform::DestroyImmediate(b->GetGameObject());
    m_engine.RunFrame();
    EXPECT_FALSE(m_manager->Renderer()->IsEnabled());
}

} // namespace
