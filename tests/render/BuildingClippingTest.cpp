/*
 * Checks which buildings the clipping pass finds around the camera and asks to be hidden. The pass
 * looks in a small box below the camera and in a column rising from it, keeps colliders tagged as
 * buildings, goes up from each to the building that owns it and lists that building once. Tests
 * place colliders at worked-out distances from the box, call Run and read the list. Later tests
 * move the camera or the buildings between runs, since kept query results and skipped queries must
 * not change the answer.
 */
#include "render/BuildingClipping.h"

#include "buildings/Building.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::Vector3;

// The fixture ties this number to the layer name "Building", and the colliders are put on it.
constexpr int kBuildingLayer = 9;

// Counts the clip requests the pass makes of it.
class CountingBuilding : public platform::Component, public ClippableBuilding {
public:
    void ClipForThisFrame() override { ++Clips; }
    int Clips = 0;
};

// The camera at the origin looks along +Z with near 0.3, 60 degrees and aspect 1: the clipping box is
// centred on (0, -3, 0.3) with half extents (0.273, 0.273, 0.1); the column rises 10 units above it.
class BuildingClippingTest : public testing::Test {
protected:
    BuildingClippingTest() {
        platform::LayerMask::SetLayerName(kBuildingLayer, "Building");
        m_camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
        m_camera->SetNearClipPlane(0.3f);
        // Half of 60 degrees at near 0.3 gives a near plane half height of 0.3 * tan(30) = 0.173;
        // the box's 0.273 is 0.1 more. With aspect 1 the width is the same.
        m_camera->SetFieldOfView(60.0f);
        m_camera->SetAspect(1.0f);
    }

    // A unit box collider at `centre` under a building (or a plain parent), two levels deep when asked.
    static Building* AddBuilding(const std::string& name, Vector3 centre, Vector3 size, bool deep = false,
                                 const char* tag = "Building", bool withBuilding = true) {
        // The Building sits on the root and the collider on a child, or on a grandchild when deep,
        // so the pass has to climb the parents to get from what it hits to the building. Without a
        // building the result is null.
        GameObject* root = GameObject::Create(name);
        Building* building = withBuilding ? root->AddComponent<Building>() : nullptr;
        platform::Transform* parent = root->GetTransform();
        if (deep) {
            parent = GameObject::Create(name + "Model", parent)->GetTransform();
        }
        GameObject* colliderObject = GameObject::Create(name + "Collider", parent);
        colliderObject->SetLayer(kBuildingLayer);
        colliderObject->SetTag(tag);
        // This is a world position while the root stays at the origin, so moving the root later
        // shifts the collider by the same amount.
        colliderObject->GetTransform()->SetPosition(centre);
        colliderObject->AddComponent<platform::BoxCollider>()->SetSize(size);
        return building;
    }

    bool Clipped(const Building* building) const {
        for (const ClippableBuilding* found : m_clipping.ClippedBuildings()) {
            // The list holds interface pointers, so the Building pointer is converted to that base
            // before the addresses are compared.
            if (found == building) {
                return true;
            }
        }
        return false;
    }

    platform::Engine m_engine;
    platform::LogCapture m_log;
    platform::Camera* m_camera = nullptr;
    BuildingClipping m_clipping;
};

TEST_F(BuildingClippingTest, FindsBuildingsInTheBoxAndTheColumnOnly) {
    const Vector3 unit(1.0f, 1.0f, 1.0f);
    const Vector3 thin(0.1f, 0.1f, 0.1f);
    // A thin collider reaches 0.05 to each side. Here it spans x 0.25 to 0.35 and so crosses the
    // box side at 0.273, although its centre lies outside.
    Building* inBox = AddBuilding("InBox", Vector3(0.3f, -3.0f, 0.3f), thin);
    Building* inColumn = AddBuilding("InColumn", Vector3(0.0f, 4.0f, 0.3f), thin, true);
    // Starts at x 0.40, beyond 0.273.
    Building* besideBox = AddBuilding("BesideBox", Vector3(0.45f, -3.0f, 0.3f), thin);
    // Starts at z 0.45, while the box ends at 0.3 + 0.1 = 0.4.
    Building* behindBox = AddBuilding("BehindBox", Vector3(0.0f, -3.0f, 0.5f), thin);
    // Its underside at 7.25 is 10.25 above the box centre, past the top of the column.
    Building* aboveColumn = AddBuilding("AboveColumn", Vector3(0.0f, 7.3f, 0.3f), thin);
    // Lies in the middle of the box and on the building layer, so only its tag can keep it out.
    Building* untagged = AddBuilding("Untagged", Vector3(0.0f, -3.0f, 0.3f), unit, false, "Road");

    m_clipping.Run(*m_camera);

    EXPECT_TRUE(Clipped(inBox));
    EXPECT_TRUE(Clipped(inColumn));
    EXPECT_FALSE(Clipped(besideBox));
    EXPECT_FALSE(Clipped(behindBox));
    EXPECT_FALSE(Clipped(aboveColumn));
    EXPECT_FALSE(Clipped(untagged));
    EXPECT_EQ(m_clipping.ClippedBuildings().size(), 2u);
}

TEST_F(BuildingClippingTest, ListsABuildingOnceAndForgetsItWhenTheCameraMoves) {
    // Reaches from y -4 to 4 and so passes through the box at -3 and on up the column.
    Building* tall = AddBuilding("Tall", Vector3(0.0f, 0.0f, 0.3f), Vector3(1.0f, 8.0f, 1.0f));
    m_clipping.Run(*m_camera);
    ASSERT_EQ(m_clipping.ClippedBuildings().size(), 1u) << "found by both queries, listed once";
    EXPECT_TRUE(Clipped(tall));

    // Ten units aside, box and column are far from the collider, which spans x -0.5 to 0.5.
    m_camera->GetTransform()->SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    m_clipping.Run(*m_camera);
    EXPECT_TRUE(m_clipping.ClippedBuildings().empty());
}

TEST_F(BuildingClippingTest, SkipsABuildingColliderWithoutABuilding) {
    // Layer and tag fit, but no parent carries a building. The pass logs the collider's name and
    // goes on without listing anything.
    AddBuilding("Orphan", Vector3(0.0f, -3.0f, 0.3f), Vector3(1.0f, 1.0f, 1.0f), false, "Building", false);
    m_clipping.Run(*m_camera);
    EXPECT_TRUE(m_clipping.ClippedBuildings().empty());
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "Building component not found for OrphanCollider"));
}

TEST_F(BuildingClippingTest, AsksEachFoundBuildingOnceAFrameToBeDrawnInvisible) {
    GameObject* root = GameObject::Create("Counted");
    // Built by hand because AddBuilding attaches only a Building. The pass must find this
    // component through the ClippableBuilding interface.
    auto* counted = root->AddComponent<CountingBuilding>();
    GameObject* colliderObject = GameObject::Create("CountedCollider", root->GetTransform());
    colliderObject->SetLayer(kBuildingLayer);
    colliderObject->SetTag("Building");
    colliderObject->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 0.3f));
    colliderObject->AddComponent<platform::BoxCollider>()->SetSize(Vector3(1.0f, 8.0f, 1.0f));

    m_clipping.Run(*m_camera);
    EXPECT_EQ(counted->Clips, 1) << "found by both queries, asked once";
    // Nothing has moved since the last run, yet the request must be repeated, as it holds for one
    // frame only.
    m_clipping.Run(*m_camera);
    EXPECT_EQ(counted->Clips, 2);
    m_camera->GetTransform()->SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    m_clipping.Run(*m_camera);
    EXPECT_EQ(counted->Clips, 2);
}

// The queries are kept while nothing moves, so whatever moves must be seen: a building moved in or out, one
// that comes, one that is switched off.
TEST_F(BuildingClippingTest, ABuildingThatMovesComesOrGoesIsFoundWithoutACameraMove) {
    const Vector3 thin(0.1f, 0.1f, 0.1f);
    Building* moving = AddBuilding("Moving", Vector3(5.0f, -3.0f, 0.3f), thin);
    m_clipping.Run(*m_camera);
    EXPECT_TRUE(m_clipping.ClippedBuildings().empty());

    // Only the root is moved. It carries the collider from x 5 to x 0, into the centre of the box.
    moving->GetTransform()->SetPosition(Vector3(-5.0f, 0.0f, 0.0f));
    m_clipping.Run(*m_camera);
    EXPECT_TRUE(Clipped(moving)) << "moved through its root into the box";

    Building* arrived = AddBuilding("Arrived", Vector3(0.0f, 4.0f, 0.3f), thin);
    m_clipping.Run(*m_camera);
    EXPECT_TRUE(Clipped(moving));
    EXPECT_TRUE(Clipped(arrived));

    // Switching one building off must drop it alone; the other one, in the column, stays listed.
    moving->GetGameObject()->SetActive(false);
    m_clipping.Run(*m_camera);
    EXPECT_FALSE(Clipped(moving));
    EXPECT_TRUE(Clipped(arrived));

    // The root's shift adds to the collider's height, 4 + 20 = 24, well above the column.
    arrived->GetTransform()->SetPosition(Vector3(0.0f, 20.0f, 0.0f));
    m_clipping.Run(*m_camera);
    EXPECT_TRUE(m_clipping.ClippedBuildings().empty());
}

// A moving camera skips the physics while no building collider is near; a building at the very corner of a
// turned camera's box, or at the top of its column, must still be found.
TEST_F(BuildingClippingTest, AMovingCameraStillFindsABuildingAtTheEdgeOfItsBox) {
    struct Pose {
        Vector3 Position;
        Vector3 Euler;
    };
    // The first pose is unturned and the rest add pitch and yaw, the last one roll as well, so
    // that the box's corners leave the world axes.
    const Pose poses[] = {
        {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f)},
        {Vector3(3.0f, 9.0f, -2.0f), Vector3(35.0f, 45.0f, 0.0f)},
        {Vector3(-7.0f, 12.0f, 4.0f), Vector3(60.0f, 200.0f, 0.0f)},
        {Vector3(1.5f, 6.0f, 8.0f), Vector3(20.0f, 310.0f, 10.0f)},
    };
    const Vector3 tiny(0.01f, 0.01f, 0.01f);
    platform::Transform* eye = m_camera->GetTransform();
    for (const Pose& pose : poses) {
        eye->SetPosition(pose.Position);
        eye->SetEulerAngles(pose.Euler);
        // The box centre lies 0.3 along the view and 3 straight down in the world, whatever the
        // pitch. Unturned at the origin this gives (0, -3, 0.3).
        const Vector3 centre = pose.Position + eye->Forward() * 0.3f + Vector3(0.0f, -3.0f, 0.0f);
        // The first edge is just inside the half extents (0.273, 0.273, 0.1) and turns with the
        // camera. The second is near the column's top and is not rotated, as the column rises
        // along world Y.
        const Vector3 edges[] = {centre + eye->Rotation() * Vector3(0.26f, -0.26f, 0.09f),
                                 centre + Vector3(0.0f, 10.05f, 0.0f)};
        for (const Vector3& edge : edges) {
            Building* atEdge = AddBuilding("AtEdge", edge, tiny);
            m_clipping.Run(*m_camera);
            EXPECT_TRUE(Clipped(atEdge)) << pose.Euler.y << " at " << edge.y;
            // Removed before the next edge is tried, so each building has to be found on its own.
            platform::DestroyImmediate(atEdge->GetGameObject());
        }
        // Half way up the column but 0.5 beside its axis, so it is close to the camera and still
        // must not be listed.
        Building* aside = AddBuilding("Aside", centre + Vector3(0.0f, 5.0f, 0.5f), tiny);
        m_clipping.Run(*m_camera);
        EXPECT_FALSE(Clipped(aside)) << pose.Euler.y;
        platform::DestroyImmediate(aside->GetGameObject());
        // Going far away empties the list, so the next pose cannot pass on results kept from this
        // one.
        eye->SetPosition(pose.Position + Vector3(50.0f, 0.0f, 0.0f));
        m_clipping.Run(*m_camera);
        EXPECT_TRUE(m_clipping.ClippedBuildings().empty());
    }
}

} // namespace
