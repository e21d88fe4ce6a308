/*
 * Builds small vehicle databases from game objects and checks how they sort, reject, look up and
 * shuffle their records; two further cases cover truck schedules and the random draws of citizen
 * settings. In the database cases, records are hung under an inactive root with Car() and Truck(),
 * and Wake() then activates it so that the database collects them. Records must therefore be in
 * place before Wake(). A log capture is opened before or after that call, depending on whether
 * loading or a later lookup is being tested.
 */
#include "vehicles/VehicleDatabase.h"

#include "core/EntityType.h"
#include "platform/math/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/CitizenSettings.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/DeliverySpawnData.h"
#include "vehicles/VehicleData.h"

#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A database with a trucks root and four pools, filled by each case before the database wakes.
class VehicleDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        root = platform::GameObject::Create("VehicleDatabase");
        // While the root is inactive its components do not wake, which gives each case time to add
        // its records.
        root->SetActive(false);
        trucks = platform::GameObject::Create("DeliveryTrucks", root->GetTransform());
        for (int i = 0; i < 4; ++i) {
            // The index serves as the pool's rarity too, so pools[2] holds the records of rarity
            // 2.
            pools[i] = platform::GameObject::Create("Pool" + std::to_string(i), root->GetTransform())
                           ->AddComponent<CitizenRarityData>();
            pools[i]->m_entityRarity = static_cast<EntityRarity>(i);
        }
    }
    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    // The object's name matters because the log lines quote it. Without one the type's own name is
    // used; a given name tells two records of the same type apart.
    platform::GameObject* Car(EntityType type, int pool, const std::string& name = "") {
        platform::GameObject* object = platform::GameObject::Create(
            name.empty() ? platform::EnumToString(type) : name, pools[pool]->GetTransform());
        object->AddComponent<VehicleData>()->m_entityType = type;
        object->AddComponent<CitizenData>();
        return object;
    }

    platform::GameObject* Truck(EntityType type) {
        platform::GameObject* object =
            platform::GameObject::Create(platform::EnumToString(type), trucks->GetTransform());
        object->AddComponent<VehicleData>()->m_entityType = type;
        object->AddComponent<DeliveryData>();
        return object;
    }

    // The component is added while the root is still inactive, so the database does its collecting
    // in SetActive(true), when all records exist.
    VehicleDatabase* Wake() {
        auto* database = root->AddComponent<VehicleDatabase>();
        root->SetActive(true);
        return database;
    }

    platform::Engine engine;
    platform::GameObject* root = nullptr;
    platform::GameObject* trucks = nullptr;
    CitizenRarityData* pools[4] = {};
};

// Seven records go in and three survive. The misplaced car and truck are refused by the parent
// they hang under, the second Citizen1_1 loses to the first, and the inactive record is passed
// over.
TEST_F(VehicleDatabaseTest, ContentProblemsAreLoggedAndLeftOut) {
    Truck(EntityType::DeliveryTruckAuto);
    Truck(EntityType::Citizen0_2); // a car among the trucks
    Car(EntityType::Citizen0_1, 0);
    Car(EntityType::DeliveryTruckReward1, 0); // a truck in a pool
    Car(EntityType::Citizen1_1, 1, "FirstCopy");
    Car(EntityType::Citizen1_1, 3, "SecondCopy"); // the same type in a rarer pool
    Car(EntityType::Citizen2_1, 2)->SetActive(false);
    platform::LogCapture log;
    VehicleDatabase* database = Wake();

    struct Expected {
        const char* Line;
    };
    // A refused record can cause two errors: the truck in pool 0 is reported as unexpected there
    // and, since it is registered nowhere else, as missing too.
    for (const Expected& row : std::vector<Expected>{
             {"VehicleDatabase: Delivery Truck has unexpected EntityType [Citizen0_2] (Citizen0_2)"},
             {"VehicleDatabase: Citizen Car has unexpected EntityType [DeliveryTruckReward1] "
              "(DeliveryTruckReward1)"},
             {"VehicleDatabase: duplicate entity type Citizen1_1 (SecondCopy and FirstCopy)"},
             {"missing VehicleData for Citizen2_1"},
             {"missing VehicleData for DeliveryTruckReward1"},
         }) {
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, row.Line)) << row.Line;
    }
    EXPECT_FALSE(log.ContainsPrefix("VehicleDatabase: Citizen Car has unexpected EntityType [Citizen2_1]"))
        << "a record on an inactive object is ignored, not reported as unexpected";
    // The list is ordered by the type's number, not by insertion, and shows object names: 700
    // appears as FirstCopy.
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info,
                             "Vehicle types (3):  [280:DeliveryTruckAuto] [400:Citizen0_1] [700:FirstCopy]"));
    EXPECT_EQ(pools[0]->m_citizenVehicles, std::vector<EntityType>{EntityType::Citizen0_1});
    EXPECT_EQ(pools[1]->m_citizenVehicles, std::vector<EntityType>{EntityType::Citizen1_1});
    // The refused duplicate must not stay in its pool's list either, or the type could be drawn at
    // two rarities.
    EXPECT_TRUE(pools[3]->m_citizenVehicles.empty());
    EXPECT_EQ(database->FindVehicleData(EntityType::Citizen1_1)->GetName(), "FirstCopy");
    EXPECT_NE(database->FindVehicleData(EntityType::Citizen0_1)->GetCitizenData(), nullptr);
    EXPECT_EQ(database->FindVehicleData(EntityType::Citizen0_1)->GetDeliveryData(), nullptr);
    EXPECT_NE(database->FindVehicleData(EntityType::DeliveryTruckAuto)->GetDeliveryData(), nullptr);
    EXPECT_EQ(database->FindVehicleData(EntityType::Citizen0_1)->GetCitizenData()->GetCitizenRarityData(),
              pools[0]);
}

TEST_F(VehicleDatabaseTest, AnUnregisteredLookupLogsAndYieldsNull) {
    VehicleDatabase* database = Wake();
    // Opened after Wake(), so the capture holds only what the lookup logs, not the errors about
    // absent types.
    platform::LogCapture log;
    EXPECT_EQ(database->GetVehicleData(EntityType::None), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no VehicleData found for None"));
}

TEST_F(VehicleDatabaseTest, APoolIsShuffledIntoANewPermutationEachTime) {
    for (int i = 0; i < 10; ++i) {
        // 400 is Citizen0_1, so this fills pool 0 with ten consecutive types.
        Car(static_cast<EntityType>(400 + i), 0);
    }
    Car(EntityType::Citizen3_1, 3);
    Wake();
    // A fixed seed makes the two orders repeatable; without it, two equal shuffles would be
    // possible, if very unlikely.
    platform::Random::InitState(7);
    const std::vector<EntityType> first = pools[0]->CitizenVehiclesRandomised();
    const std::vector<EntityType> second = pools[0]->CitizenVehiclesRandomised();
    // Ten distinct entries, and the same set both times, show that a shuffle neither drops nor
    // repeats a type. The pools with one and no entry cover the edges.
    EXPECT_EQ(std::set<EntityType>(first.begin(), first.end()).size(), 10u);
    EXPECT_EQ(std::set<EntityType>(first.begin(), first.end()),
              std::set<EntityType>(second.begin(), second.end()));
    EXPECT_NE(first, second);
    EXPECT_EQ(pools[3]->CitizenVehiclesRandomised(), std::vector<EntityType>{EntityType::Citizen3_1});
    EXPECT_TRUE(pools[2]->CitizenVehiclesRandomised().empty());
}

// An unscheduled truck shows 24 x 3600 = 86400 s. The default schedule takes 10 minutes en route,
// 600 s, and departs after a further 120 s, at 720.
TEST_F(VehicleDatabaseTest, ATruckScheduleCountsDownOnTheCityClockAndShowsADayWhenUnscheduled) {
    auto* delivery = Truck(EntityType::DeliveryTruckAuto)->GetComponent<DeliveryData>();
    delivery->EnRouteTime = {TimeUnits::Minutes, 10.0f};
    delivery->AvailableTime = {TimeUnits::Seconds, 120.0f};
    Wake();
    DeliverySpawnData truck(EntityType::DeliveryTruckAuto);
    EXPECT_FALSE(truck.IsScheduledToArrive());
    EXPECT_FLOAT_EQ(truck.SecsUntilArrival(), 86400.0f);
    EXPECT_FLOAT_EQ(truck.SecsUntilDeparture(), 86400.0f);
    truck.SetDefaultSecsUntilArrival(true);
    EXPECT_FLOAT_EQ(truck.SecsUntilArrival(), 600.0f);
    EXPECT_FLOAT_EQ(truck.SecsUntilDeparture(), 720.0f);
    // With false only the arrival is set and no departure is scheduled. The whole-second count
    // shows 2.5 as 3.
    truck.SetSecsUntilArrival(2.5f, false);
    EXPECT_EQ(truck.SecsUntilArrival_Int(), 3);
    EXPECT_FALSE(truck.IsScheduledToDepart());
    // Zero times mean unscheduled, so the count goes back to a full day rather than to 0.
    truck.Reset(0.0, 0.0);
    EXPECT_EQ(truck.SecsUntilArrival_Int(), 86400);
    // A saved time far ahead stands at the largest count instead of wrapping to a negative one.
    for (const double far : {3e9, 1e20, 1e300}) {
        // The smallest of these, 3e9, already exceeds the int maximum of 2147483647. Converting
        // such a double to int is undefined in C++, so the value has to be limited before the
        // conversion.
        truck.Reset(far, far);
        EXPECT_EQ(truck.SecsUntilArrival_Int(), std::numeric_limits<int>::max()) << far;
        EXPECT_EQ(truck.SecsUntilDeparture_Int(), std::numeric_limits<int>::max()) << far;
    }
}

TEST(CitizenSettingsTest, DrawsStayInTheirRangesAndFollowTheWeights) {
    platform::Engine engine;
    auto* settings = platform::GameObject::Create("CitizenSettings")->AddComponent<CitizenSettings>();
    ASSERT_EQ(CitizenSettings::Instance, settings);
    platform::Random::InitState(3);
    int positive = 0;
    int hops = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        const float degrees = settings->GetTurnDegrees();
        // Turns go either way but never by less than 45 degrees, so the valid range has a gap
        // around zero.
        EXPECT_TRUE((degrees >= 45.0f && degrees <= 100.0f) || (degrees >= -100.0f && degrees <= -45.0f))
            << degrees;
        positive += degrees > 0.0f ? 1 : 0;
        hops += settings->GetActionType() == CitizenSettings::ActionType::Hop ? 1 : 0;
        const float height = settings->GetHopHeight();
        EXPECT_TRUE(height >= 0.4f && height <= 0.7f);
    }
    // The tolerance is 200 draws: about 2000 positive turns and 1000 hops are expected. Chance
    // spreads these counts by only about 30, so the margin is wide, and the seed fixes the result
    // anyway.
    EXPECT_NEAR(positive, kDraws / 2, kDraws / 20);
    EXPECT_NEAR(hops, kDraws / 4, kDraws / 20);
    // With both weights at zero the draw must still yield a valid action, and it settles on Turn.
    settings->actionWeightHop = 0.0f;
    settings->actionWeightTurn = 0.0f;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(settings->GetActionType(), CitizenSettings::ActionType::Turn);
    }
}

} // namespace
