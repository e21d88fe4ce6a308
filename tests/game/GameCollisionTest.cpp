/*
 * Tests which building, car or expansion marker a screen position picks when several lie behind
 * it, and how a collider leads back to the component that owns it. The helpers place boxes by the
 * z of their front face before a camera at the origin, and Pick goes through the screen centre by
 * default, so contests of depth come down to comparing those z values. Layer names have to be set
 * and the masks of GameCollision reset before a pick. The last tests call the lookup and centre
 * functions directly and read the captured log.
 */
#include "game/GameCollision.h"

#include "buildings/Building.h"
#include "map/ExpansionUnlock.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "vehicles/Vehicle.h"

#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr int kBuildingLayer = 8;
constexpr int kNoEffectsLayer = 9;
constexpr int kVehicleLayer = 10;

// A camera at the origin looking down +z; the screen centre's ray runs along the z axis, so a hit's
// distance is the front face's z.
class GameCollisionTest : public testing::Test {
protected:
    void SetUp() override {
        platform::LayerMask::SetLayerName(kBuildingLayer, "Building");
        platform::LayerMask::SetLayerName(kNoEffectsLayer, "NoEffects");
        platform::LayerMask::SetLayerName(kVehicleLayer, "Vehicle");
        // Comes after the names are set, so the masks are worked out from these layers and not
        // kept from an earlier test.
        GameCollision::ResetLayerMasks();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag(platform::Camera::kMainCameraTag);
        camera->AddComponent<platform::Camera>();
        m_engine.RunFrame();
    }
    // The masks are static and would otherwise carry this fixture's layers into later tests.
    void TearDown() override { GameCollision::ResetLayerMasks(); }

    static Vector2 Centre() {
        return Vector2(static_cast<float>(platform::Screen::Width()) / 2.0f,
                       static_cast<float>(platform::Screen::Height()) / 2.0f);
    }

    // The building object with its collider on a child, as the templates build it.
    static Building* AddBuilding(float frontZ, const char* tag = "Building", int layer = kBuildingLayer) {
        GameObject* root = GameObject::Create("House");
        auto* building = root->AddComponent<Building>();
        GameObject* model = GameObject::Create("Model", root->GetTransform());
        // Four units wide and high around the axis, so the centre ray meets the front face, while
        // a ray near the screen corner passes beside it.
        AddBox(*model, frontZ, tag, layer, Vector3(4.0f, 4.0f, 1.0f));
        return building;
    }

    // A car's collider sits on a grandchild of the vehicle, centred xOffset beside the ray.
    static Vehicle* AddCar(float frontZ, float xOffset = 0.0f) {
        GameObject* root = GameObject::Create("Car");
        auto* vehicle = root->AddComponent<Vehicle>();
        GameObject* body = GameObject::Create("Body", root->GetTransform());
        GameObject* shape = GameObject::Create("Shape", body->GetTransform());
        // Two units wide, so the ray along z still hits it while its centre lies beside the ray.
        AddBox(*shape, frontZ, "Untagged", kVehicleLayer, Vector3(2.0f, 1.0f, 0.4f));
        // AddBox centres the shape on the ray, so the position is set again with the sideways
        // offset. Adding 0.2, half the depth of 0.4, keeps the front face at frontZ. Offsets must
        // stay below 1, half the width, or the ray misses the car.
        shape->GetTransform()->SetPosition(Vector3(xOffset, 0.0f, frontZ + 0.2f));
        return vehicle;
    }

    static platform::BoxCollider* AddBox(GameObject& object, float frontZ, const char* tag, int layer,
                                         Vector3 size) {
        object.SetTag(tag);
        object.SetLayer(layer);
        // The box is centred on its object, so half its depth is added: a front at 10 with depth 1
        // puts the centre at 10.5.
        object.GetTransform()->SetPosition(Vector3(0.0f, 0.0f, frontZ + size.z / 2.0f));
        auto* box = object.AddComponent<platform::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // Members share the names of their types, hence the leading :: on those types. The pointers
    // start out null, and a test reads a null as nothing of that kind picked.
    struct Picked {
        ::Building* Building = nullptr;
        ::Vehicle* Vehicle = nullptr;
        ExpansionUnlock* Unlock = nullptr;
        Vector3 Point;
    };

    static Picked Pick(Vector2 screenPos = Centre()) {
        Picked picked;
        picked.Point =
            GameCollision::GetWorldObject(screenPos, picked.Building, picked.Vehicle, picked.Unlock, false);
        return picked;
    }

    platform::Engine m_engine;
    platform::LogCapture m_log;
};

struct DepthCase {
    float CarFrontZ;
    bool CarWins;
};

TEST_F(GameCollisionTest, ACarUpToOneUnitBehindTheBuildingFrontIsPickedInsteadOfIt) {
    // With the building's front at 10, the limit lies at 11; 10.95 and 11.05 sit just on either
    // side of it.
    for (const DepthCase& c : {DepthCase{8.0f, true}, DepthCase{10.5f, true}, DepthCase{10.95f, true},
                               DepthCase{11.05f, false}, DepthCase{14.0f, false}}) {
        SCOPED_TRACE(c.CarFrontZ);
        Building* building = AddBuilding(10.0f);
        Vehicle* car = AddCar(c.CarFrontZ);
        const Picked picked = Pick();
        if (c.CarWins) {
            EXPECT_EQ(picked.Vehicle, car);
            EXPECT_EQ(picked.Building, nullptr);
            // The point belongs to the object that was picked, not to the nearest surface: a car
            // at 10.5 gives 10.5 even though the building's front is at 10.
            EXPECT_NEAR(picked.Point.z, c.CarFrontZ, 1e-3f);
        } else {
            EXPECT_EQ(picked.Building, building);
            EXPECT_EQ(picked.Vehicle, nullptr);
            EXPECT_NEAR(picked.Point.z, 10.0f, 1e-3f);
        }
        // Both objects go before the next round, since leftovers on the ray would compete with the
        // new pair.
        platform::DestroyImmediate(building->GetGameObject());
        platform::DestroyImmediate(car->GetGameObject());
    }
}

TEST_F(GameCollisionTest, OnlyCarsWithinOneUnitOfTheNearestCompeteAndTheNearestOnScreenWins) {
    // The nearest car's centre is furthest from the finger; the third is on the ray but too deep.
    AddCar(10.0f, 0.9f);
    // Its front is 0.8 behind the nearest car, so it may compete, and its centre is 0.3 off the
    // ray against 0.9. The car at 11.5 is 1.5 behind and drops out, although it lies exactly on
    // the ray.
    Vehicle* second = AddCar(10.8f, 0.3f);
    AddCar(11.5f, 0.0f);
    const Picked picked = Pick();
    EXPECT_EQ(picked.Vehicle, second);
    EXPECT_NEAR(picked.Point.z, 10.8f, 1e-3f);
}

// Tag and layer must both fit: the tag has to be Building, and the layer either Building or
// NoEffects. The last two cases each break one of these conditions.
TEST_F(GameCollisionTest, TagsDecideWhatABuildingLayerHitPicks) {
    struct Case {
        const char* Tag;
        int Layer;
        bool PicksBuilding;
    };
    for (const Case& c : {Case{"Building", kBuildingLayer, true}, Case{"Building", kNoEffectsLayer, true},
                          Case{"Untagged", kBuildingLayer, false}, Case{"Building", 0, false}}) {
        SCOPED_TRACE(std::string(c.Tag) + " on layer " + std::to_string(c.Layer));
        Building* building = AddBuilding(10.0f, c.Tag, c.Layer);
        const Picked picked = Pick();
        EXPECT_EQ(picked.Building, c.PicksBuilding ? building : nullptr);
        EXPECT_EQ(picked.Vehicle, nullptr);
        EXPECT_EQ(picked.Unlock, nullptr);
        if (!c.PicksBuilding) {
            // With nothing picked the point is zero, so callers have to look at the pointers
            // before using it.
            EXPECT_EQ(picked.Point, Vector3::Zero());
        }
        platform::DestroyImmediate(building->GetGameObject());
    }
}

TEST_F(GameCollisionTest, AnUntaggedBuildingLayerHitStillLetsACarBehindItWin) {
    // Without its tag the building cannot be picked, yet its hit at 10 must not hide the car half
    // a unit behind.
    AddBuilding(10.0f, "Untagged");
    Vehicle* car = AddCar(10.5f);
    EXPECT_EQ(Pick().Vehicle, car);
}

TEST_F(GameCollisionTest, AnExpansionMarkerIsPickedFromItsOwnObject) {
    GameObject* marker = GameObject::Create("Unlock");
    auto* unlock = marker->AddComponent<ExpansionUnlock>();
    // The collider sits on the same object as the component, unlike for buildings and cars, and
    // its front at 6 is well ahead of the building at 10.
    AddBox(*marker, 6.0f, "ExpansionUnlock", kBuildingLayer, Vector3::One());
    AddBuilding(10.0f);
    const Picked picked = Pick();
    EXPECT_EQ(picked.Unlock, unlock);
    EXPECT_EQ(picked.Building, nullptr);
    EXPECT_NEAR(picked.Point.z, 6.0f, 1e-3f);
}

TEST_F(GameCollisionTest, EmptyGroundPicksNothing) {
    AddBuilding(10.0f);
    // A few pixels from the corner of the screen, where the ray passes the building by.
    const Picked picked = Pick(Vector2(5.0f, 5.0f));
    EXPECT_EQ(picked.Building, nullptr);
    EXPECT_EQ(picked.Vehicle, nullptr);
    EXPECT_EQ(picked.Unlock, nullptr);
    EXPECT_EQ(picked.Point, Vector3::Zero());
}

TEST_F(GameCollisionTest, LookupsThatMissTheirComponentLogAndGiveNull) {
    GameObject* loose = GameObject::Create("Loose");
    auto* box = loose->AddComponent<platform::BoxCollider>();
    // A failed lookup returns null and logs an error with the object's name, which the checks
    // below look for.
    EXPECT_EQ(GameCollision::GetBuildingFromCollider(box), nullptr);
    EXPECT_EQ(GameCollision::GetVehicleFromCollider(box), nullptr);
    EXPECT_EQ(GameCollision::GetExpansionUnlockFromCollider(box), nullptr);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "Building component not found for Loose"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "Vehicle component not found for Loose"));
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "ExpansionUnlock component not found for Loose"));
}

TEST_F(GameCollisionTest, ABuildingIsFoundOnTheColliderGrandparentToo) {
    GameObject* root = GameObject::Create("House");
    auto* building = root->AddComponent<Building>();
    GameObject* model = GameObject::Create("Model", root->GetTransform());
    // The collider is two levels below the Building, Roof to Model to House, so looking at the
    // direct parent alone would not find it.
    GameObject* part = GameObject::Create("Roof", model->GetTransform());
    auto* box = part->AddComponent<platform::BoxCollider>();
    EXPECT_EQ(GameCollision::GetBuildingFromCollider(box), building);
}

TEST_F(GameCollisionTest, CentresComeFromPrimitiveCollidersOnlyAndMapToWorldAndScreen) {
    GameObject* object = GameObject::Create("Shape");
    object->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    auto* box = object->AddComponent<platform::BoxCollider>();
    // The centre is relative to the object: 2 in local space, and 10 + 2 = 12 in the world.
    box->SetCenter(Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(GameCollision::GetLocalCentre(box), Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(GameCollision::GetWorldPosition(box), Vector3(0.0f, 0.0f, 12.0f));
    const Vector2 screen = GameCollision::GetScreenPosition(box);
    // The point lies on the camera's axis, so it maps to the middle of the screen whatever its
    // depth.
    EXPECT_NEAR(screen.x, Centre().x, 0.01f);
    EXPECT_NEAR(screen.y, Centre().y, 0.01f);

    auto* mesh = GameObject::Create("Hull")->AddComponent<platform::MeshCollider>();
    EXPECT_EQ(GameCollision::GetLocalCentre(mesh), Vector3::Zero());
    EXPECT_EQ(GameCollision::GetLocalCentre(nullptr), Vector3::Zero());
    // One error for the mesh and one for null. The exact count also shows that the box calls
    // before them logged none.
    EXPECT_EQ(m_log.Count(platform::LogLevel::Error), 2u);
    EXPECT_TRUE(m_log.Contains(platform::LogLevel::Error, "collider not handled"));
}

} // namespace
