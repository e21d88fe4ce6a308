/*
 * Tests a component that holds a list of points on a model, taken from a mesh or given to Init,
 * and hands out free indices from it. The tests cover merging of close vertices, reserving and
 * releasing points, and indices outside the list.
 */
#include "buildings/BuildingPoints.h"

#include "platform/math/Random.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>

namespace {

using platform::Vector3;

class BuildingPointsTest : public ::testing::Test {
protected:
    // The object stays inactive until the mesh is assigned, so the component finds its mesh when
    // activation starts it.
    BuildingPoints* WithMesh(std::vector<Vector3> vertices) {
        auto mesh = std::make_shared<platform::Mesh>();
        mesh->SetVertices(std::move(vertices));
        platform::GameObject* object = platform::GameObject::Create("Model");
        object->SetActive(false);
        auto* points = object->AddComponent<BuildingPoints>();
        points->m_pointsMesh = mesh;
        object->SetActive(true);
        return points;
    }

    platform::Engine m_engine;
};

// The first pair is about 0.102 apart and merges, the second is 0.12 apart and does not. The
// merged point takes the smallest value on each axis, giving (1.0, 0, -0.02), which is neither of
// the two inputs.
TEST_F(BuildingPointsTest, MeshVerticesCloserThanTheThresholdMergeAtTheirPerAxisMinimum) {
    BuildingPoints* points =
        WithMesh({{1.0f, 0.0f, 0.0f}, {1.1f, 0.0f, -0.02f}, {3.0f, 0.0f, 0.0f}, {3.12f, 0.0f, 0.0f}});
    ASSERT_EQ(points->NumPoints(), 3);
    EXPECT_EQ(points->Point(0), Vector3(1.0f, 0.0f, -0.02f));
    EXPECT_EQ(points->Point(1), Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(points->Point(2), Vector3(3.12f, 0.0f, 0.0f));
    EXPECT_EQ(WithMesh({})->NumPoints(), 0);
}

TEST_F(BuildingPointsTest, FreePointsAreHandedOutOnceAndFoundFromAnyStart) {
    auto* points = platform::GameObject::Create("Model")->AddComponent<BuildingPoints>();
    points->Init({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        platform::Random::InitState(seed);
        // Init also clears the marks left by the previous seed, which ended with all four points
        // in use.
        points->Init({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
        std::set<int> handed;
        for (int i = 0; i < 4; ++i) {
            handed.insert(points->GetFreeIndex());
        }
        EXPECT_EQ(handed, (std::set<int>{0, 1, 2, 3})) << seed;
        EXPECT_EQ(points->GetFreeIndex(), -1) << "with every point in use nothing changes";
        // With index 2 the sole free point, the search must reach it from whichever start the seed
        // gives.
        points->ReleaseIndex(2);
        EXPECT_EQ(points->GetFreeIndex(), 2) << seed;
    }
    points->Init({});
    EXPECT_EQ(points->GetFreeIndex(), -1);
}

// The model stands at x = 10, so local point (1, 0, 0) becomes (11, 0, 0) in world space. Outside
// the list, PointWorldSpace gives nullopt but Point gives zero.
TEST_F(BuildingPointsTest, IndicesOutsideTheListAreIgnored) {
    platform::GameObject* object = platform::GameObject::Create("Model");
    object->GetTransform()->SetPosition({10.0f, 0.0f, 0.0f});
    auto* points = object->AddComponent<BuildingPoints>();
    points->Init({{0, 0, 1}, {1, 0, 0}});
    points->ReleaseIndex(0);
    EXPECT_FALSE(points->IsInUse(0)) << "releasing a free point leaves it free";
    points->ReleaseIndex(7);
    points->ReleaseIndex(-1);
    EXPECT_EQ(points->PointWorldSpace(1), Vector3(11.0f, 0.0f, 0.0f));
    EXPECT_EQ(points->PointWorldSpace(2), std::nullopt);
    EXPECT_EQ(points->PointWorldSpace(-1), std::nullopt);
    EXPECT_EQ(points->Point(5), Vector3::Zero());
}

} // namespace
