/*
 * Flies an airport's plane through whole trips and checks what it collects, how it banks and where
 * it comes to rest. The fixture registers two small templates, a plane and an airport model that
 * names the plane as its prefab, and makes the airport type use that model, so the plane exists
 * once the airport is placed. Tests place the houses first, then the airport, step one frame and
 * follow the plane through its state. Tuning goes through g_tuning, which must be set before the
 * airport is placed.
 */
#include "vehicles/Airplane.h"

#include "DisasterFixture.h"
#include "buildings/AirportFunction.h"
#include "platform/scene/ComponentLookup.h"
#include "platform/scene/TemplateLibrary.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using disaster_test::DisasterFixture;
using platform::GameObject;

constexpr const char* kAirportModel = "TestAirportModel";
constexpr const char* kPlane = "TestAirplane";
constexpr EntityType kAirportType = EntityType::Decoration1;
constexpr EntityType kHouse = EntityType::House2;
// 5400 frames, the limit on the loops that wait for the plane, so one that never comes down fails
// its test instead of hanging it.
constexpr int kMaxFrames = 60 * 90;

// Tuned by the tests below; a plane made from the template reads them.
struct PlaneTuning {
    float TurnSpeed = 3.0f;
    platform::AnimationCurve TakeOff = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.5f);
};
PlaneTuning g_tuning;

class AirplaneTest : public DisasterFixture {
protected:
    void SetUp() override {
        DisasterFixture::SetUp();
        // Undoes what an earlier test left in the global, as the template below reads it whenever
        // a plane is made.
        g_tuning = {};
        platform::TemplateLibrary::Register(kPlane, [] {
            GameObject* root = GameObject::Create(kPlane);
            auto* plane = root->AddComponent<Airplane>();
            plane->m_flightHeight = 1.5f;
            plane->m_maxSpeed = 3.0f;
            plane->m_accelerationRate = 6.0f;
            plane->m_turnSpeed = g_tuning.TurnSpeed;
            plane->m_takeoffCurve = g_tuning.TakeOff;
            plane->m_bankContainer = GameObject::Create("Bank", root->GetTransform())->GetTransform();
            return root;
        });
        platform::TemplateLibrary::Register(kAirportModel, [] {
            GameObject* root = GameObject::Create(kAirportModel);
            auto* airport = root->AddComponent<AirportFunction>();
            airport->m_airplanePrefab = kPlane;
            airport->m_runwayStart = Point("RunwayStart", *root, {-0.4f, 0.06f, 0.2f});
            airport->m_runwayEnd = Point("RunwayEnd", *root, {0.4f, 0.06f, 0.2f});
            return root;
        });
        BuildingLevel::Variant look;
        look.m_buildingPrefab = kAirportModel;
        // The list is replaced, not added to, so the test model is the only look this level
        // offers.
        Level(kAirportType).m_variants = {look};
    }

    void TearDown() override {
        platform::TemplateLibrary::Remove(kAirportModel);
        platform::TemplateLibrary::Remove(kPlane);
        DisasterFixture::TearDown();
    }

    static GameObject* Point(const char* name, GameObject& root, platform::Vector3 position) {
        GameObject* point = GameObject::Create(name, root.GetTransform());
        point->GetTransform()->SetLocalPosition(position);
        return point;
    }

    Vector2i Base() const { return map->PlayGridBottomLeftTile() + Vector2i{30, 20}; }

    // The offset is in tiles from Base(), where the airport goes. The ready flag is set directly,
    // so no time has to pass before the plane has something to collect.
    Building* ReadyHouse(Vector2i offset) {
        Building* house = Place(kHouse, Base() + offset);
        EXPECT_NE(house, nullptr);
        if (house != nullptr) {
            house->m_isReadyToCollectCoins = true;
        }
        return house;
    }

    // The component sits on the model made from kAirportModel, so it is looked for among the
    // building's children. A failed placement is recorded and gives null, which the caller must
    // check before using the result.
    AirportFunction* PlaceAirport() {
        Building* building = Place(kAirportType, Base());
        EXPECT_NE(building, nullptr);
        AirportFunction* airport = building != nullptr
                                       ? building->GetGameObject()->GetComponentInChildren<AirportFunction>()
                                       : nullptr;
        EXPECT_NE(airport != nullptr ? airport->GetAirplane() : nullptr, nullptr);
        return airport;
    }

    static platform::Vector3 Position(const Airplane& plane) { return plane.GetTransform()->Position(); }
};

// The far house is placed first, 9 tiles away against 5 for the near one, so the expected order
// cannot come from the order of placing.
TEST_F(AirplaneTest, ThePlaneTakesOffCollectsTheNearerReadyBuildingFirstThenTheOtherAndLands) {
    Building* far = ReadyHouse({0, 9});
    Building* near = ReadyHouse({5, 0});
    AirportFunction* airport = PlaceAirport();
    ASSERT_NE(airport, nullptr);
    StepFrames(1);
    Airplane* plane = airport->GetAirplane();
    ASSERT_TRUE(plane->Active());
    ASSERT_TRUE(plane->Launching());

    std::vector<Building*> collected;
    float maxBank = 0.0f;
    bool airborne = false;
    int frames = 0;
    while (plane->Active() && frames++ < kMaxFrames) {
        StepFrames(1);
        // True just once, on the first frame after launching ends, so the height is read at the
        // end of the take-off and not later in the flight.
        if (!airborne && !plane->Launching()) {
            airborne = true;
            EXPECT_GE(Position(*plane).y, 1.4f) << "the take-off ends at cruising height";
        }
        // A house joins the list once, when it stops being ready, so the list records the order of
        // collecting. Two that change in the same frame are listed near first.
        for (Building* house : {near, far}) {
            if (!house->ReadyToCollect() &&
                std::find(collected.begin(), collected.end(), house) == collected.end()) {
                collected.push_back(house);
            }
        }
        maxBank = std::max(maxBank, std::fabs(plane->BankAngle()));
    }
    ASSERT_FALSE(plane->Active()) << "landed";
    EXPECT_EQ(collected, (std::vector<Building*>{near, far}));
    EXPECT_GT(maxBank, 1.0f) << "it banks into its turns";
    EXPECT_LE(maxBank, 30.001f);
    const platform::Vector3 rest = Position(*plane);
    const platform::Vector3 start = airport->RunwayStartPosition();
    EXPECT_LT(std::hypot(rest.x - start.x, rest.z - start.z), 0.01f) << "rolled out to the runway start";
    EXPECT_FLOAT_EQ(rest.y, start.y);
    EXPECT_FLOAT_EQ(plane->BankAngle(), 0.0f);
}

TEST_F(AirplaneTest, ADisasterOnTheFarLegSendsThePlaneHomeWithoutCollecting) {
    Building* burning = Place(EntityType::WorkplacePower2, Base() + Vector2i{-4, 0});
    ASSERT_NE(burning, nullptr);
    // At 12 tiles out, the house must still be uncollected ten frames after the take-off, when the
    // fire starts; the target check below confirms it.
    Building* far = ReadyHouse({0, 12});
    AirportFunction* airport = PlaceAirport();
    ASSERT_NE(airport, nullptr);
    StepFrames(1);
    Airplane* plane = airport->GetAirplane();
    ASSERT_TRUE(RunUntil([&] { return plane->Active() && !plane->Launching(); }, kMaxFrames));
    StepFrames(10);
    ASSERT_EQ(plane->Target(), far);

    // Equal bounds leave no spread in the fire time. The fire has to outlast the flight home and
    // the 60 frames after it, or the last check would not show a grounded plane.
    fire->m_minFireTime = 1000.0f;
    fire->m_maxFireTime = 1000.0f;
    disasters->SetOnFire(burning);
    StepFrames(1);
    EXPECT_EQ(plane->Target(), nullptr);
    EXPECT_TRUE(plane->Landing());
    ASSERT_TRUE(RunUntil([&] { return !plane->Active(); }, kMaxFrames));
    EXPECT_TRUE(far->ReadyToCollect());
    StepFrames(60);
    EXPECT_FALSE(plane->Active()) << "grounded while the fire burns";
}

TEST_F(AirplaneTest, EveryFlightEndsInBoundedTimeEvenWhenItsAimIsOutOfReach) {
    struct Case {
        const char* Name;
        float TurnSpeed;
        platform::AnimationCurve TakeOff;
        bool Collects;
    };
    const Case cases[] = {
        // Turning this slowly, the plane circles its building for ever; it gives up and comes home.
        {"a turn too slow to reach the building", 0.05f,
         platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.5f), false},
        // A take-off curve that never lifts it: the climb happens on the way.
        {"a take-off curve that stays on the ground", 3.0f,
         platform::AnimationCurve::Constant(0.0f, 1.0f, 0.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before PlaceAirport, since the plane copies the tuning when it is made and a later
        // change would not reach it.
        g_tuning.TurnSpeed = c.TurnSpeed;
        g_tuning.TakeOff = c.TakeOff;
        Building* house = ReadyHouse({0, 2});
        AirportFunction* airport = PlaceAirport();
        ASSERT_NE(airport, nullptr);
        StepFrames(1);
        Airplane* plane = airport->GetAirplane();
        ASSERT_TRUE(plane->Active());
        EXPECT_TRUE(RunUntil([&] { return !plane->Active(); }, kMaxFrames));
        EXPECT_EQ(!house->ReadyToCollect(), c.Collects);
        // Both cases build on the same tiles, so the airport and the house have to go before the
        // next round places its own.
        airport->GetGameObject()->GetComponentInParent<Building>()->Despawn();
        house->Despawn();
        StepFrames(1);
    }
}

} // namespace
