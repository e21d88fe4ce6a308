#include "platform/sdl/GlMergedGroups.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// A sloped quad as sub-mesh 1, behind a one-triangle sub-mesh 0 that baking sub-mesh 1 must leave out.
std::shared_ptr<Mesh> TwoPartModel() {
    auto mesh = Mesh::Create("Model");
    const Vector3 slope = Vector3(-1.0f, 1.0f, 0.0f).Normalized();
    mesh->SetVertices({{0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 0, 1}, {5, 5, 5}});
    mesh->SetNormals({slope, slope, slope, slope, Vector3::Up()});
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({4, 4, 4}, 0);
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 1);
    return mesh;
}

Vector3 PositionOf(const MeshVertex& vertex) {
    return {vertex.Position[0], vertex.Position[1], vertex.Position[2]};
}
Vector3 NormalOf(const MeshVertex& vertex) {
    return {vertex.Normal[0], vertex.Normal[1], vertex.Normal[2]};
}

// The baked copies must land where the instanced program would put them: points through the placement,
// normals through the matrix that keeps them at right angles to the placed surface, and each copy's
// triangles pointing at its own vertices.
TEST(GlMergedGroupsTest, BakingPlacesEachCopysPointsAndNormalsAndOnlyTheAskedSubMesh) {
    const auto model = TwoPartModel();
    const std::vector<Matrix4x4> placements{
        Matrix4x4::TRS({3.0f, 0.0f, -2.0f}, Quaternion::Identity(), {1.0f, 1.0f, 1.0f}),
        Matrix4x4::TRS({-4.0f, 1.0f, 6.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), {2.0f, 1.0f, 0.5f}),
    };
    const GlMergedGroups::Baked baked = GlMergedGroups::Bake(*model, 1, placements);
    ASSERT_EQ(baked.Indices.size(), 12u) << "two copies of the quad's two triangles, not the other sub-mesh";
    const std::size_t perCopy = model->Vertices().size();
    ASSERT_EQ(baked.Vertices.size(), perCopy * placements.size());
    const std::vector<int>& quad = model->Triangles(1);
    for (std::size_t copy = 0; copy < placements.size(); ++copy) {
        for (std::size_t i = 0; i < quad.size(); ++i) {
            EXPECT_EQ(baked.Indices[copy * quad.size() + i],
                      copy * perCopy + static_cast<std::size_t>(quad[i]))
                << "copy " << copy << " corner " << i;
        }
        const Matrix4x4& placement = placements[copy];
        for (std::size_t v = 0; v < perCopy; ++v) {
            const Vector3 expected = placement.MultiplyPoint3x4(model->Vertices()[v]);
            EXPECT_NEAR((PositionOf(baked.Vertices[copy * perCopy + v]) - expected).Magnitude(), 0.0f, 1e-5f)
                << "copy " << copy << " vertex " << v;
        }
        // The placed slope and its baked normal stay at right angles, the normal still facing up.
        const Vector3 along = placement.MultiplyVector({1.0f, 1.0f, 0.0f});
        const Vector3 normal = NormalOf(baked.Vertices[copy * perCopy]);
        EXPECT_NEAR(Vector3::Dot(along, normal), 0.0f, 1e-5f) << "copy " << copy;
        EXPECT_GT(normal.y, 0.0f) << "copy " << copy;
    }
}

// Only many copies of a small model are worth baking, and a group seen for the first time (or changed)
// still draws every placement instanced: baking waits until its placements hold for a second frame.
TEST(GlMergedGroupsTest, OnlyManyCopiesOfASmallModelAreDividedAndNewOnesDrawInstanced) {
    const auto model = TwoPartModel();
    std::vector<Matrix4x4> many;
    for (std::size_t i = 0; i < GlMergedGroups::kMinPlacements; ++i) {
        // Across two patches of the ground.
        const float x = static_cast<float>(i) * GlMergedGroups::kPatchSpan / 4.0f;
        many.push_back(Matrix4x4::TRS({x, 0.0f, 0.5f}, Quaternion::Identity(), {1.0f, 1.0f, 1.0f}));
    }
    const std::vector<Matrix4x4> few(many.begin(), many.end() - 1);

    GlMergedGroups merged;
    GlMergedGroups::Split split;
    EXPECT_FALSE(merged.Divide(*model, 1, few, split)) << "too few copies";
    EXPECT_TRUE(split.Instanced.empty() && split.Baked.empty());

    auto big = Mesh::Create("Big");
    big->SetVertices(std::vector<Vector3>(GlMergedGroups::kMaxModelVertices + 1));
    big->SetTriangles({0, 1, 2});
    EXPECT_FALSE(merged.Divide(*big, 0, many, split)) << "too big a model";

    ASSERT_TRUE(merged.Divide(*model, 1, many, split));
    EXPECT_TRUE(split.Baked.empty()) << "not baked on first sight";
    ASSERT_EQ(split.Instanced.size(), many.size()) << "every placement still drawn";
    for (const Matrix4x4& placement : many) {
        const auto drawn =
            std::count_if(split.Instanced.begin(), split.Instanced.end(), [&](const Matrix4x4& m) {
                return std::equal(std::begin(m.m), std::end(m.m), std::begin(placement.m));
            });
        EXPECT_EQ(drawn, 1) << "the placement at x " << placement.m[12];
    }
    EXPECT_EQ(merged.BakedCount(), 0u);
}

} // namespace
} // namespace platform::sdl
