/*
 * Builds a small model of box pieces on a headless engine and checks what MergeTree makes of it.
 * SetUp renders one frame first, so the tests can set the merged result against the draw count and
 * world bounds of the separate pieces. The cases cover the merged mesh's layout and leftovers, its
 * movement with the model, and a tree without meshes.
 */
#include "platform/render/MeshMerge.h"

#include "RenderTestScene.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Vector3;

// Each piece is a unit box of 24 vertices and 36 indices, placed relative to its parent; the
// counts the tests expect are multiples of these.
MeshRenderer* AddPiece(GameObject* parent, Vector3 position, std::shared_ptr<platform::Material> material,
                       platform::Color32 color = {255, 255, 255, 255}) {
    GameObject* object = GameObject::Create("piece", parent->GetTransform());
    object->GetTransform()->SetLocalPosition(position);
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(
        platform::MeshBuilder::Box(Vector3::One(), color));
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// A model of four pieces in two materials, one nested and turned, plus a piece with a tint of its own.
class MeshMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_camera = rendertest::MakeCamera("cam", {0, 0, -20});
        m_part = GameObject::Create("model");
        m_part->GetTransform()->SetPosition({3, 0, 0});
        AddPiece(m_part, {0, 0, 0}, m_wood, {200, 100, 0, 255});
        // Kept so that the next piece can hang below it. A merge that looked at direct children
        // alone would miss the nested one.
        MeshRenderer* metal = AddPiece(m_part, {0, 2, 0}, m_metal);
        MeshRenderer* nested = AddPiece(metal->GetGameObject(), {1, 0, 0}, m_wood);
        nested->GetTransform()->SetLocalRotation(platform::Quaternion::Euler({0, 45, 0}));
        // The uneven scale on top of the 45 degree turn makes the bounds comparison sensitive to a
        // wrongly composed child matrix.
        nested->GetTransform()->SetLocalScale({1, 2, 1});
        AddPiece(m_part, {-2, 0, 0}, m_metal);
        m_tinted = AddPiece(m_part, {0, -2, 0}, m_wood);
        // The property block belongs to one renderer, so this piece can't share a draw with other
        // wood and has to stay out of the merge.
        platform::MaterialPropertyBlock tint;
        tint.SetColor(platform::PropertyId("_Tint"), platform::Color::Red());
        m_tinted->SetPropertyBlock(tint);
        m_engine.RunFrame();
        const auto& draws = rendertest::Backend().LastFrame().Cameras[0].Draws;
        // Seeded from the first draw, because growing a default-made Bounds could pull in space
        // that no piece covers.
        m_boundsBefore = draws.front().Source->WorldBounds();
        for (const platform::DrawRecord& draw : draws) {
            m_boundsBefore.Encapsulate(draw.Source->WorldBounds());
        }
    }

    // Declared first so that the engine exists before the material initialisers below run, and is
    // destroyed after them.
    platform::Engine m_engine;
    std::shared_ptr<platform::Material> m_wood = rendertest::OpaqueMaterial("wood");
    std::shared_ptr<platform::Material> m_metal = rendertest::OpaqueMaterial("metal");
    platform::Camera* m_camera = nullptr;
    GameObject* m_part = nullptr;
    MeshRenderer* m_tinted = nullptr;
    platform::Bounds m_boundsBefore;
};

TEST_F(MeshMergeTest, OneRendererWithASubMeshPerMaterial) {
    EXPECT_EQ(rendertest::Backend().DrawCount(m_camera), 5);
    MeshRenderer* merged = platform::MeshMerge::MergeTree(*m_part);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetGameObject(), m_part);
    EXPECT_EQ(merged->SharedMaterials(), (std::vector<std::shared_ptr<platform::Material>>{m_wood, m_metal}))
        << "materials in the order the pieces use them first";
    const Mesh& mesh = *merged->GetMesh();
    EXPECT_EQ(mesh.VertexCount(), 4 * 24);
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    // Two wood pieces, the nested one among them, give 72 indices here; the two metal ones give 72
    // in the next sub-mesh.
    EXPECT_EQ(mesh.Triangles(0).size(), 2u * 36u);
    EXPECT_EQ(mesh.Triangles(1).size(), 2u * 36u);
    EXPECT_EQ(mesh.Colors32().front(), platform::Color32(200, 100, 0, 255)) << "vertex colours kept";

    // Read before another frame runs, so the merged pieces must already be detached when MergeTree
    // returns.
    EXPECT_EQ(m_part->GetTransform()->ChildCount(), 1u) << "only the tinted piece is left as its own object";
    EXPECT_EQ(m_part->GetTransform()->GetChild(0), m_tinted->GetTransform());
    m_engine.RunFrame();
    EXPECT_EQ(rendertest::Backend().DrawCount(m_camera), 3) << "two sub-meshes and the tinted piece";

    platform::Bounds after = merged->WorldBounds();
    after.Encapsulate(m_tinted->WorldBounds());
    EXPECT_NEAR((after.Min() - m_boundsBefore.Min()).Magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((after.Max() - m_boundsBefore.Max()).Magnitude(), 0.0f, 1e-4f)
        << "the model covers the same space";
}

TEST_F(MeshMergeTest, MergedMeshMovesWithThePart) {
    MeshRenderer* merged = platform::MeshMerge::MergeTree(*m_part);
    const platform::Bounds before = merged->WorldBounds();
    m_part->GetTransform()->Translate({0, 0, 5});
    // No frame runs after the move: the bounds must follow the transform as soon as it changes.
    EXPECT_NEAR((merged->WorldBounds().center - before.center - Vector3{0, 0, 5}).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(MeshMergeTest, NothingToMergeLeavesThePartAlone) {
    GameObject* empty = GameObject::Create("empty");
    // A child without a mesh shows that a failed merge neither removes children nor adds a
    // renderer to the root.
    GameObject::Create("child", empty->GetTransform());
    EXPECT_EQ(platform::MeshMerge::MergeTree(*empty), nullptr);
    EXPECT_EQ(empty->GetTransform()->ChildCount(), 1u);
    EXPECT_EQ(empty->GetComponent<MeshRenderer>(), nullptr);
}

} // namespace
