/*
 * Checks the rules a Mesh enforces on its own data and how MeshCombiner joins several meshes into
 * one. The Mesh tests feed it mismatched attributes and indices and read back sub-meshes and
 * clones. The combiner tests bake transforms into the vertices, then probe the vertex limit with a
 * table of sizes. Rejected input shows up as a false return, a logged error or a skipped count,
 * not as an exception.
 */
#include "platform/render/Mesh.h"

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshCombiner.h"
#include "platform/scene/Log.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::CombineInstance;
using platform::Matrix4x4;
using platform::Mesh;
using platform::MeshCombiner;
using platform::Quaternion;
using platform::Vector3;

// A strip of `count` vertices (count >= 3) with a fan of triangles, enough to weigh in on vertex limits.
std::shared_ptr<Mesh> MeshWithVertices(int count) {
    auto mesh = Mesh::Create("n" + std::to_string(count));
    std::vector<Vector3> vertices(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Lays the vertices out in rows of 100 on the XZ plane: vertex 250 lands at (50, 0, 2).
        vertices[static_cast<size_t>(i)] = {static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)};
    }
    mesh->SetVertices(std::move(vertices));
    // One triangle whatever the count, so the limit cases can use the combined triangle count as
    // the number of merged meshes. It is also why count must be at least 3.
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

TEST(MeshTest, KeepsAttributesConsistentWithTheVertices) {
    // Opened before the first mesh call, because the error count at the end covers the whole test.
    platform::LogCapture log;
    auto mesh = Mesh::Create("tri");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    EXPECT_FALSE(mesh->SetNormals({Vector3::Up()}));
    EXPECT_TRUE(log.ContainsPrefix("Mesh 'tri': normal count 1"));
    EXPECT_TRUE(mesh->SetColors32(std::vector<platform::Color32>(3, {10, 20, 30, 255})));
    // With three vertices the valid indices are 0 to 2, so 3 is refused. The next list is refused
    // because its length is not a multiple of three.
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 3}));
    EXPECT_FALSE(mesh->SetTriangles({0, 1}));
    EXPECT_TRUE(mesh->SetTriangles({0, 1, 2}));
    EXPECT_EQ(mesh->TriangleCount(), 1);
    EXPECT_EQ(mesh->GetBounds().Min(), Vector3(0, 0, 0));
    EXPECT_EQ(mesh->GetBounds().Max(), Vector3(1, 1, 0));

    // The edges (0,1,0) and (1,1,0) from the first vertex have the cross product (0,0,-1), which
    // is Back.
    mesh->RecalculateNormals();
    EXPECT_EQ(mesh->Normals()[0], Vector3::Back()) << "clockwise as seen from -Z faces -Z";

    const std::uint64_t version = mesh->Version();
    mesh->SetVertices({{0, 0, 0}, {0, 2, 0}});
    EXPECT_GT(mesh->Version(), version);
    EXPECT_TRUE(mesh->Colors32().empty()) << "attributes of the old vertex count are dropped";
    EXPECT_TRUE(mesh->Triangles().empty()) << "triangles addressing removed vertices are dropped";
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 4u);
}

TEST(MeshTest, SubMeshesAndReadBack) {
    auto mesh = platform::MeshBuilder::Box({2, 4, 6}, {255, 0, 0, 255}, {1, 0, 0});
    EXPECT_EQ(mesh->VertexCount(), 24);
    EXPECT_EQ(mesh->TriangleCount(), 12);
    EXPECT_EQ(mesh->GetBounds().center, Vector3(1, 0, 0));
    EXPECT_EQ(mesh->GetBounds().Size(), Vector3(2, 4, 6));
    EXPECT_EQ(mesh->Colors()[5], platform::Color::Red());

    mesh->SetSubMeshCount(2);
    // Copied into its own vector since the source belongs to the mesh that is changed next. Six
    // indices are two triangles, which take the total from 12 to 14 and the index count from 36 to
    // 42.
    std::vector<int> firstFace(mesh->Triangles(0).begin(), mesh->Triangles(0).begin() + 6);
    EXPECT_TRUE(mesh->SetTriangles(firstFace, 1));
    EXPECT_EQ(mesh->TriangleCount(), 14);
    EXPECT_EQ(mesh->AllTriangles().size(), 42u);
    auto copy = mesh->Clone();
    EXPECT_NE(copy->Id(), mesh->Id());
    EXPECT_EQ(copy->Triangles(1), firstFace);
}

TEST(MeshCombinerTest, MergesIntoWorldSpaceWithOneSubMesh) {
    auto quad = platform::MeshBuilder::Quad({2, 2});
    auto plane = platform::MeshBuilder::PlaneGrid({1, 1}, 2, 1);
    // Adds an empty second sub-mesh to show that the combined mesh still comes out with one.
    plane->SetSubMeshCount(2);
    const Matrix4x4 moved = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1});
    // A negative determinant reverses the winding of the triangles, which the combiner has to make
    // up for.
    const Matrix4x4 mirrored = Matrix4x4::Scale({-1, 1, 1});
    const std::vector<CombineInstance> instances{
        {quad, moved}, {plane, mirrored}, {nullptr, Matrix4x4::Identity()}};

    Mesh combined("Combined mesh");
    const platform::CombineResult result = MeshCombiner::Combine(combined, instances);
    EXPECT_EQ(result.MeshCount, 2);
    EXPECT_EQ(result.VertexCount, 4 + 8);
    // The null entry counts neither as merged nor as skipped; skipping is kept for meshes that
    // don't fit.
    EXPECT_EQ(result.SkippedCount, 0);
    EXPECT_EQ(combined.SubMeshCount(), 1);
    EXPECT_EQ(combined.TriangleCount(), 2 + 4);
    EXPECT_EQ(combined.Vertices()[0], moved.MultiplyPoint3x4(quad->Vertices()[0]));
    EXPECT_EQ(combined.Normals()[0], Vector3::Left()) << "the quad faced -Z and turned a quarter about Y";
    EXPECT_EQ(combined.Triangles()[6], 4) << "second mesh's indices follow the first mesh's vertices";

    // Recalculation works from the winding alone, so it would point down here if the mirrored
    // triangles had not been turned round. Vertex 4 is the plane's first, after the quad's four.
    combined.RecalculateNormals();
    EXPECT_EQ(combined.Normals()[4], Vector3::Up()) << "a mirrored plane must still face up";
}

// VertexCounts lists the input meshes in order; the other numbers are the expected result of
// combining them.
struct LimitCase {
    const char* Name;
    std::vector<int> VertexCounts;
    int Merged;
    int Vertices;
    int Skipped;
};

class CombineLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(CombineLimit, SkipsMeshesThatWouldReach65536Vertices) {
    const LimitCase& c = GetParam();
    std::vector<CombineInstance> instances;
    for (int count : c.VertexCounts) {
        instances.push_back({MeshWithVertices(count), Matrix4x4::Identity()});
    }
    Mesh combined;
    const platform::CombineResult result = MeshCombiner::Combine(combined, instances);
    EXPECT_EQ(result.MeshCount, c.Merged);
    EXPECT_EQ(result.VertexCount, c.Vertices);
    EXPECT_EQ(result.SkippedCount, c.Skipped);
    EXPECT_EQ(combined.VertexCount(), c.Vertices);
    EXPECT_EQ(combined.TriangleCount(), c.Merged);
}

// The combiner takes meshes in order and passes over one that would bring the total to 65536 or
// more. After 40000, a mesh of 30000 would make 70000 and is skipped, yet 20000 still fits and
// gives 60000. 65532 + 3 = 65535 is accepted, while 65533 + 3 = 65536 is not. A mesh of 70000
// fails alone without blocking the 10 that follow.
INSTANTIATE_TEST_SUITE_P(
    Cases, CombineLimit,
    ::testing::Values(LimitCase{"FortyThenThirtyThousand", {40000, 30000}, 1, 40000, 1},
                      LimitCase{"SmallerMeshAfterASkipStillFits", {40000, 30000, 20000}, 2, 60000, 1},
                      LimitCase{"JustBelowTheLimit", {65532, 3}, 2, 65535, 0},
                      LimitCase{"ReachingTheLimitIsTooMany", {65533, 3}, 1, 65533, 1},
                      LimitCase{"OneMeshOverTheLimit", {70000, 10}, 1, 10, 1}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.Name); });

} // namespace
