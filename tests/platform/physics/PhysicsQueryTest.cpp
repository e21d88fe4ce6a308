/*
 * Checks the physics queries (ray casts, sphere casts and box overlaps) and the way new colliders
 * size themselves from a mesh. The fixture holds an engine for the length of a test, and the
 * bodies place objects so that every expected distance can be worked out by hand. No test here
 * runs a frame, so a query has to see the positions, layers, flags and shapes as they stand when
 * it is called. Hits come back in buffers owned by the caller, and only the first entries, up to
 * the returned count, belong to the latest call.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr float kTolerance = 1e-4f;

class PhysicsQueryTest : public ::testing::Test {
protected:
    // The size is the full edge length, so a unit box centred at z 5 has its front face at z 4.5.
    // That half unit explains most of the distances expected below.
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::One(),
                     int layer = 0) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        object->SetLayer(layer);
        BoxCollider* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // Reads just the first count entries, because a buffer used for an earlier query can still
    // hold old hits behind them.
    static std::vector<std::string> Names(const RaycastHit* hits, int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back(hits[i].Collider->GetName());
        }
        return names;
    }

    Engine m_engine;
};

// Boxes along +Z, made out of distance order; "tieB" sits at the same distance as "tieA" but was made later.
TEST_F(PhysicsQueryTest, RaycastNonAllocOrdersByDistanceThenCreationAndDropsTheFarthest) {
    Box("far", {0, 0, 30});
    Box("tieA", {0, 0, 20});
    Box("near", {0, 0, 5});
    Box("tieB", {0, 0, 20});
    Box("mid", {0, 0, 10});
    Ray ray({0, 0, 0}, {0, 0, 1});

    std::array<RaycastHit, 8> all{};
    int count = Physics::RaycastNonAlloc(ray, all.data(), static_cast<int>(all.size()));
    EXPECT_EQ(Names(all.data(), count), (std::vector<std::string>{"near", "mid", "tieA", "tieB", "far"}));
    // The distance runs to the surface and not to the centre: 5 - 0.5 = 4.5.
    EXPECT_NEAR(all[0].Distance, 4.5f, kTolerance);
    EXPECT_TRUE(all[0].Point == Vector3(0, 0, 4.5f));
    EXPECT_TRUE(all[0].Normal == Vector3(0, 0, -1));

    // Three slots for five hits: the nearest must be kept whatever order the colliders are visited
    // in, and the last slot goes to "tieA" because it was made before "tieB".
    std::array<RaycastHit, 3> few{};
    count = Physics::RaycastNonAlloc(ray, few.data(), static_cast<int>(few.size()));
    EXPECT_EQ(Names(few.data(), count), (std::vector<std::string>{"near", "mid", "tieA"}));

    // The limit of 15 lies between the front of "mid" at 9.5 and the fronts of the tied boxes at
    // 19.5.
    count = Physics::RaycastNonAlloc(ray, all.data(), static_cast<int>(all.size()), 15.0f);
    EXPECT_EQ(Names(all.data(), count), (std::vector<std::string>{"near", "mid"})) << "bounded distance";
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, all.data(), 0), 0);
}

// Front faces along the ray lie at 0.5 (ignored), 1.5 (trigger), 4.5 (front) and 9.5 (back). Each
// cast changes the mask or the trigger setting, so a different box becomes the nearest one
// allowed.
TEST_F(PhysicsQueryTest, RaycastTakesTheNearestOnTheMaskAndSkipsWhatCannotBeHit) {
    BoxCollider* front = Box("front", {0, 0, 5}, Vector3::One(), 8);
    Box("back", {0, 0, 10}, Vector3::One(), 9);
    BoxCollider* trigger = Box("trigger", {0, 0, 2}, Vector3::One(), 9);
    trigger->SetIsTrigger(true);
    Box("ignored", {0, 0, 1}, Vector3::One(), Physics::kIgnoreRaycastLayer);
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;

    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.Collider, trigger) << "ray casts report triggers by default";
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::kDefaultRaycastLayers,
                                 TriggerInteraction::Ignore));
    EXPECT_EQ(hit.Collider, front);
    // "front" drops out by its layer and "trigger" by the setting, although the latter is on layer
    // 9 too.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, LayerMask::Bit(9), TriggerInteraction::Ignore));
    EXPECT_EQ(hit.Collider->GetName(), "back");
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::kAllLayers));
    EXPECT_EQ(hit.Collider->GetName(), "ignored");

    front->GetGameObject()->SetActive(false);
    trigger->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.Collider->GetName(), "back") << "inactive objects and disabled colliders are skipped";
    // Only "back" is left for the default mask, and its face at 9.5 lies past the limit of 9.
    EXPECT_FALSE(Physics::Raycast(ray, 9.0f));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));
}

TEST_F(PhysicsQueryTest, ShapesFollowTheirTransform) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({0, 0, 10});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    // The local offset is scaled by the parent as well: 10 + 2 * 1 puts the centre at z 12.
    child->GetTransform()->SetLocalPosition({0, 0, 1});
    auto* sphere = child->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    auto* capsule = GameObject::Create("capsule")->AddComponent<CapsuleCollider>();
    // The capsule is moved, turned and resized after the component was added, so the cast fails if
    // the collider keeps the shape it had when created.
    capsule->GetTransform()->SetPosition({5, 0, 0});
    capsule->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 90));
    capsule->SetHeight(4.0f);
    capsule->SetRadius(0.5f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.Collider, sphere);
    EXPECT_NEAR(hit.Distance, 11.0f, kTolerance) << "centre at z 12, radius doubled to 1";
    // Turned onto the X axis, the capsule reaches from x 3 to x 7.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), hit));
    EXPECT_EQ(hit.Collider, capsule);
    EXPECT_NEAR(hit.Distance, 3.0f, kTolerance);
}

TEST_F(PhysicsQueryTest, OverlapBoxReportsCollidersInCreationOrderWithoutTriggers) {
    Box("a", {0, 0, 0});
    BoxCollider* trigger = Box("trigger", {0.5f, 0, 0});
    trigger->SetIsTrigger(true);
    Box("b", {1.4f, 0, 0});
    Box("outside", {3, 0, 0});
    Box("other layer", {0, 0.5f, 0}, Vector3::One(), 5);

    std::array<Collider*, 8> found{};
    // The second argument is half the box's size: the query spans -1 to 1 and so reaches "b",
    // which starts at x 0.9. Taken as a full size it would end at 0.5 and miss it.
    int count = Physics::OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, found.data(), 8, Quaternion::Identity(),
                                            ~LayerMask::Bit(5));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(found[0]->GetName(), "a");
    EXPECT_EQ(found[1]->GetName(), "b");
    // With all layers and triggers let in, "trigger" and "other layer" join "a" and "b"; "outside"
    // starts at x 2.5 and stays out.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, found.data(), 8, Quaternion::Identity(),
                                          Physics::kAllLayers, TriggerInteraction::Collide),
              4);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, found.data(), 1), 1) << "buffer full";
    // Turned 45 degrees about Y, the query's corner reaches x = 1.2 + 1.41 and so touches "outside".
    count =
        Physics::OverlapBoxNonAlloc({1.2f, 0, 0}, {1, 1, 1}, found.data(), 8, Quaternion::Euler(0, 45, 0), 1);
    // Mask 1 is layer 0 alone, which keeps "other layer" out. The opposite corner at 1.2 - 1.41 =
    // -0.21 still reaches "a", so "outside" comes third in creation order.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(found[2]->GetName(), "outside");
}

TEST_F(PhysicsQueryTest, SphereCastSweepsPastEdgesAndReportsStartingOverlap) {
    BoxCollider* side = Box("side", {1.3f, 0, 10});
    Box("start", {0, 0, 0.2f}, {0.2f, 0.2f, 0.2f});
    // 0.3 beside the side box's edge, 0.4 beside the start box.
    Ray ray({0.5f, 0, 0}, {0, 0, 1});
    std::array<RaycastHit, 4> hits{};

    ASSERT_EQ(Physics::RaycastNonAlloc(ray, hits.data(), 4), 0) << "a thin ray passes the side box";
    int count = Physics::SphereCastNonAlloc(ray, 0.5f, hits.data(), 4);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(hits[0].Collider->GetName(), "start");
    // The start box spans z 0.1 to 0.3, so its nearest point is sqrt(0.4^2 + 0.1^2) = 0.41 from
    // the sphere's centre, within the radius of 0.5.
    EXPECT_EQ(hits[0].Distance, 0.0f) << "overlapping at the start";
    EXPECT_EQ(hits[1].Collider, side);
    // The sphere touches the edge when its centre is still sqrt(0.5^2 - 0.3^2) = 0.4 short of z
    // 9.5, so it travels 9.1.
    EXPECT_NEAR(hits[1].Distance, 9.5f - std::sqrt(0.25f - 0.09f), kTolerance);
    EXPECT_NEAR(hits[1].Point.x, 0.8f, kTolerance) << "contact on the box's edge";
    EXPECT_NEAR(hits[1].Point.z, 9.5f, kTolerance);
    EXPECT_EQ(Physics::SphereCastNonAlloc(ray, 0.5f, hits.data(), 4, 5.0f), 1);
    RaycastHit nearest;
    // Starting at z 5 leaves the start box behind the sweep, so the side box is the first hit.
    ASSERT_TRUE(Physics::SphereCast(Ray({0.5f, 0, 5}, {0, 0, 1}), 0.5f, nearest));
    EXPECT_EQ(nearest.Collider, side);
}

// Builds a closed box of size (2, 4, 2) centred at (2, 2, 0). The three different offsets and the
// longer Y side let a test tell a fitted collider from a default one, and one axis from another.
std::shared_ptr<Mesh> OffsetCube() {
    auto mesh = Mesh::Create("cube");
    std::vector<Vector3> vertices;
    for (int i = 0; i < 8; ++i) {
        // The bits of the index pick the corner: bit 0 chooses x, bit 1 y and bit 2 z. Index 5 is
        // binary 101 and gives (3, 0, 1).
        vertices.push_back({(i & 1) ? 3.0f : 1.0f, (i & 2) ? 4.0f : 0.0f, (i & 4) ? 1.0f : -1.0f});
    }
    mesh->SetVertices(vertices);
    // Two triangles for each face, wound so that cross(b - a, c - a) points outwards. For 0, 2, 1
    // that is (0, 4, 0) x (2, 0, 0) = (0, 0, -8), the -Z normal the mesh ray cast expects.
    mesh->SetTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return mesh;
}

TEST_F(PhysicsQueryTest, CollidersFitTheObjectsMesh) {
    auto mesh = OffsetCube();
    // The active state is set first and the mesh is in place before the caller adds a collider, so
    // the collider meets the object in its final state and has something to fit.
    auto withMesh = [&](const char* name, bool active) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(active);
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        return object;
    };
    auto* box = withMesh("box", true)->AddComponent<BoxCollider>();
    EXPECT_TRUE(box->Center() == Vector3(2, 2, 0));
    EXPECT_TRUE(box->Size() == Vector3(2, 4, 2));
    auto* sleepingBox = withMesh("inactive", false)->AddComponent<BoxCollider>();
    EXPECT_TRUE(sleepingBox->Size() == Vector3(2, 4, 2)) << "fits on an object built inactive";
    auto* sphere = withMesh("sphere", true)->AddComponent<SphereCollider>();
    // Half the longest side: 4 / 2 = 2. The sphere does not reach the box's corners.
    EXPECT_NEAR(sphere->Radius(), 2.0f, kTolerance);
    auto* capsule = withMesh("capsule", true)->AddComponent<CapsuleCollider>();
    // Y is the longest side, so it gives the axis and the height of 4; the radius is half of the 2
    // units across.
    EXPECT_EQ(capsule->Direction(), CapsuleDirection::Y);
    EXPECT_NEAR(capsule->Radius(), 1.0f, kTolerance);
    EXPECT_NEAR(capsule->Height(), 4.0f, kTolerance);
    EXPECT_TRUE(capsule->Center() == Vector3(2, 2, 0));
    auto* meshCollider = withMesh("mesh", true)->AddComponent<MeshCollider>();
    EXPECT_EQ(meshCollider->SharedMesh(), mesh);

    GameObject* original = withMesh("template", false);
    original->AddComponent<BoxCollider>();
    // Nothing has read the template's size yet, so a fit put off until the first read must still
    // work on the copy.
    GameObject* copy = Instantiate(original);
    EXPECT_TRUE(copy->GetComponent<BoxCollider>()->Size() == Vector3(2, 4, 2))
        << "a copy made before the first read";

    auto* plain = GameObject::Create("plain")->AddComponent<BoxCollider>();
    EXPECT_TRUE(plain->Size() == Vector3::One()) << "no mesh: the unit box";
    capsule->SetRadius(0.25f);
    EXPECT_NEAR(capsule->Radius(), 0.25f, kTolerance) << "a later change is not refitted";
}

TEST_F(PhysicsQueryTest, MeshColliderHitsItsTrianglesInWorldSpace) {
    GameObject* object = GameObject::Create("mesh");
    object->GetTransform()->SetPosition({0, 0, 10});
    auto* collider = object->AddComponent<MeshCollider>();
    collider->SetSharedMesh(OffsetCube());
    RaycastHit hit;
    // The face at local z -1 stands at world z 9 once the object is moved to z 10.
    ASSERT_TRUE(Physics::Raycast(Ray({2, 2, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.Collider, collider);
    EXPECT_NEAR(hit.Distance, 9.0f, kTolerance);
    EXPECT_TRUE(hit.Normal == Vector3(0, 0, -1));
    EXPECT_FALSE(Physics::Raycast(Ray({0.5f, 2, 0}, {0, 0, 1}), hit)) << "beside the offset cube";
    std::array<Collider*, 2> found{};
    // The query spans z 8.95 to 9.05 and so cuts the face at z 9.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({2, 2, 9}, {0.1f, 0.1f, 0.05f}, found.data(), 2), 1)
        << "touches the face";
    // Every face is at least 0.9 away from this query. A mesh collider is a surface without
    // volume, so being enclosed by it counts as no overlap.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({2, 2, 10}, {0.1f, 0.1f, 0.1f}, found.data(), 2), 0)
        << "inside the hollow surface";
}

} // namespace
} // namespace platform
