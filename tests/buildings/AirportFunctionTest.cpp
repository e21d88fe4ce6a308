/*
 * Places an airport and houses on a real map and steps frames to watch the airplane collect from
 * them. The airport lists nearby buildings when it lands, picks the nearest one that is ready, and
 * launches its airplane from a frame update. The tests steer this through three inputs: each
 * house's ready flag, whether the airport is landed, and whether a disaster is active. House
 * positions are offsets from the airport's tile, so distances can be read straight from the calls.
 */
#include "buildings/AirportFunction.h"

#include "BuildingFixture.h"
#include "platform/scene/ComponentLookup.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "vehicles/Airplane.h"
#include "vehicles/DisasterManager.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

using building_test::BuildingFixture;

BuildingLevel::Variant Look(const char* templateName) {
    BuildingLevel::Variant look;
    look.m_buildingPrefab = templateName;
    return look;
}
using platform::GameObject;

constexpr const char* kAirportModel = "TestAirportModel";
constexpr const char* kPlane = "TestAirplane";
constexpr EntityType kAirportType = EntityType::Decoration1;
constexpr EntityType kHouse = EntityType::House2;
// Caps the flight loops, so a plane that never arrives fails the test instead of hanging it.
constexpr int kMaxFrames = 900;

class AirportFunctionTest : public BuildingFixture {
protected:
    void SetUp() override {
        BuildingFixture::SetUp();
        // The templates are registered before the airport type is pointed at one, and the airport
        // finds its plane by the template name stored in m_airplanePrefab.
        platform::TemplateLibrary::Register(kPlane, [] {
            GameObject* plane = GameObject::Create(kPlane);
            auto* airplane = plane->AddComponent<Airplane>();
            airplane->m_maxSpeed = 6.0f;
            airplane->m_accelerationRate = 12.0f;
            airplane->m_turnSpeed = 6.0f;
            return plane;
        });
        platform::TemplateLibrary::Register(kAirportModel, [] {
            GameObject* root = GameObject::Create(kAirportModel);
            auto* airport = root->AddComponent<AirportFunction>();
            airport->m_airplanePrefab = kPlane;
            // The runway ends are children of the model with local positions, so they move along
            // when the building is moved.
            airport->m_runwayStart = Point("RunwayStart", *root, {-0.4f, 0.06f, 0.2f});
            airport->m_runwayEnd = Point("RunwayEnd", *root, {0.4f, 0.06f, 0.2f});
            return root;
        });
        Level(kAirportType).m_variants = {Look(kAirportModel)};
    }

    void TearDown() override {
        platform::TemplateLibrary::Remove(kAirportModel);
        platform::TemplateLibrary::Remove(kPlane);
        BuildingFixture::TearDown();
    }

    static GameObject* Point(const char* name, GameObject& root, platform::Vector3 position) {
        GameObject* point = GameObject::Create(name, root.GetTransform());
        point->GetTransform()->SetLocalPosition(position);
        return point;
    }

    Vector2i Base() const { return map->PlayGridBottomLeftTile() + Vector2i{30, 20}; }

    // A house with ready set has coins to collect and can become a flight target; the default is
    // one the airport must skip.
    Building* House(Vector2i offset, bool ready = false) {
        Building* house = Place(kHouse, Base() + offset);
        // A non-fatal check, since gtest's ASSERT macros cannot be used in a function that returns
        // a value. The null test after it keeps a failed placement from being dereferenced.
        EXPECT_NE(house, nullptr) << offset.x << ", " << offset.y;
        if (house != nullptr) {
            house->m_isReadyToCollectCoins = ready;
        }
        return house;
    }

    // Houses placed before this call are in the airport's list from the start; later ones wait for
    // another landing. Callers must still check the result, as the expectations here do not stop
    // the test.
    AirportFunction* PlaceAirport() {
        airportBuilding = Place(kAirportType, Base());
        EXPECT_NE(airportBuilding, nullptr);
        AirportFunction* airport =
            airportBuilding != nullptr
                ? airportBuilding->GetGameObject()->GetComponentInChildren<AirportFunction>()
                : nullptr;
        EXPECT_NE(airport, nullptr);
        EXPECT_NE(airport != nullptr ? airport->GetAirplane() : nullptr, nullptr);
        return airport;
    }

    // Unwraps the references into plain pointers in list order, so a whole list can be compared at
    // once.
    static std::vector<Building*> Listed(const AirportFunction& airport) {
        std::vector<Building*> listed;
        for (const platform::Ref<Building>& building : airport.LocalBuildings()) {
            listed.push_back(building.Get());
        }
        return listed;
    }

    static bool Contains(const AirportFunction& airport, const Building* building) {
        const std::vector<Building*> listed = Listed(airport);
        return std::find(listed.begin(), listed.end(), building) != listed.end();
    }

    static platform::Vector3 PlanePosition(const AirportFunction& airport) {
        return airport.GetAirplane()->GetTransform()->Position();
    }

    Building* airportBuilding = nullptr;
};

TEST_F(AirportFunctionTest, TheListRunsFromNearestToFarthestAndTiesKeepTheMapsOrder) {
    // West and east are both 6 tiles away and west is placed first, so the expected order is 3,
    // then the tied pair as placed, then 9.
    Building* west = House({-6, 0});
    Building* east = House({6, 0});
    Building* near = House({3, 0});
    Building* far = House({0, 9});
    AirportFunction* airport = PlaceAirport();
    ASSERT_NE(airport, nullptr);
    EXPECT_EQ(Listed(*airport), (std::vector<Building*>{near, west, east, far}));
    EXPECT_FALSE(Contains(*airport, airportBuilding));
    EXPECT_EQ(airport->GetNextBuilding(), nullptr) << "nothing ready";
    EXPECT_EQ(PlanePosition(*airport), airport->RunwayStartPosition());
}

TEST_F(AirportFunctionTest, ThePlaneVisitsTheNearestReadyBuildingSkippingEmptyOnesThenLands) {
    House({2, 0});
    // The house at distance 2 is nearer but not ready, and the ready one at 12 is farther, so the
    // one at 8 must be chosen.
    Building* ready = House({0, 8}, true);
    House({12, 0}, true);
    AirportFunction* airport = PlaceAirport();
    ASSERT_NE(airport, nullptr);
    ASSERT_EQ(airport->GetNextBuilding(), ready);

    StepFrames(1);
    Airplane* plane = airport->GetAirplane();
    ASSERT_TRUE(plane->Active());
    EXPECT_EQ(plane->Target(), ready);
    int frames = 0;
    // The ready flag drops when the plane collects. If that never happens, the counter ends above
    // the cap and the assertion after the loop fails.
    while (ready->ReadyToCollect() && frames++ < kMaxFrames) {
        StepFrames(1);
    }
    ASSERT_LT(frames, kMaxFrames) << "collects at the building's info panel";
    EXPECT_LT((PlanePosition(*airport) - ready->GetBubblePos()).Magnitude(), 1.0f);

    // Clears the remaining ready flags, including the house at 12, so the plane has no further
    // target and must return.
    for (const platform::Ref<Building>& listed : airport->LocalBuildings()) {
        listed.Get()->m_isReadyToCollectCoins = false;
    }
    frames = 0;
    while (plane->Active() && frames++ < kMaxFrames) {
        StepFrames(1);
    }
    EXPECT_FALSE(plane->Active()) << "nothing left: it lands";
    EXPECT_LT((PlanePosition(*airport) - airport->RunwayStartPosition()).Magnitude(), 1.0f)
        << "rolled out to the runway start";
    StepFrames(1);
    EXPECT_FALSE(airport->activePlane) << "the airport's copy follows the next frame";
}

TEST_F(AirportFunctionTest, ABuildingPlacedLaterOrWhileLiftedWaitsForTheNextLanding) {
    House({3, 0});
    AirportFunction* airport = PlaceAirport();
    ASSERT_NE(airport, nullptr);
    // This house is ready, so its absence from the list is the one thing that keeps the plane on
    // the ground.
    Building* later = House({0, 6}, true);
    StepFrames(3);
    EXPECT_FALSE(Contains(*airport, later));
    EXPECT_FALSE(airport->GetAirplane()->Active()) << "not in the list yet";

    airportBuilding->SetLanded(Landing::Lifted, Motion::Instant);
    EXPECT_FALSE(airport->Ready());
    airportBuilding->Move(Base() + Vector2i{0, -3});
    StepFrames(3);
    EXPECT_FALSE(airport->GetAirplane()->Active()) << "a lifted airport does not launch";

    // Landing rebuilds the list and puts the plane back within the call itself: both are checked
    // before another frame runs. The launch then takes one frame.
    airportBuilding->SetLanded(Landing::Landed, Motion::Instant);
    ASSERT_TRUE(airportBuilding->Landed());
    EXPECT_TRUE(Contains(*airport, later));
    EXPECT_EQ(PlanePosition(*airport), airport->RunwayStartPosition()) << "back on the runway";
    StepFrames(1);
    EXPECT_EQ(airport->GetAirplane()->Target(), later);
}

TEST_F(AirportFunctionTest, NoFlightStartsWhileADisasterIsActive) {
    auto* disasters = GameObject::Create("Disasters")->AddComponent<DisasterManager>();
    Building* burning = House({-4, 0});
    House({4, 0}, true);
    AirportFunction* airport = PlaceAirport();
    ASSERT_NE(airport, nullptr);
    // The fire is on a house other than the ready one, which shows that a disaster anywhere holds
    // back the flight.
    disasters->SetOnFire(burning);
    StepFrames(3);
    EXPECT_FALSE(airport->GetAirplane()->Active());

    // Immediate destruction removes the manager before the next frame, so that single frame is
    // enough for the launch.
    platform::DestroyImmediate(disasters->GetGameObject());
    StepFrames(1);
    EXPECT_TRUE(airport->GetAirplane()->Active());
}

TEST_F(AirportFunctionTest, ADespawnedBuildingLeavesTheListAtOnceAndIsNeverTargeted) {
    Building* near = House({3, 0}, true);
    Building* far = House({0, 9}, true);
    AirportFunction* airport = PlaceAirport();
    ASSERT_NE(airport, nullptr);
    StepFrames(1);
    Airplane* plane = airport->GetAirplane();
    ASSERT_EQ(plane->Target(), near);

    // The plane is already on its way to this house, so the test covers losing a target in flight
    // as well as an entry in the list. The list is read without stepping a frame.
    near->Despawn();
    EXPECT_EQ(Listed(*airport), std::vector<Building*>{far}) << "pruned in the same frame";
    EXPECT_EQ(airport->GetNextBuilding(), far);
    int frames = 0;
    // A launching plane does not pick a new target yet, so the loop waits out the launch and one
    // more frame gives it time to turn.
    while (plane->Launching() && frames++ < kMaxFrames) {
        StepFrames(1);
    }
    StepFrames(1);
    EXPECT_EQ(plane->Target(), far) << "once airborne the flight turns to the next building";

    // With both houses gone there is nothing to fall back on: the target becomes null and the
    // plane flies home and lands.
    far->Despawn();
    StepFrames(2);
    EXPECT_TRUE(Listed(*airport).empty());
    EXPECT_EQ(plane->Target(), nullptr);
    frames = 0;
    while (plane->Active() && frames++ < kMaxFrames) {
        StepFrames(1);
    }
    EXPECT_FALSE(plane->Active());
}

} // namespace
