#include "VehicleFixture.h"
#include "map/Road.h"
#include "platform/math/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "vehicles/CommuteRoutes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

// Traffic that gives way as the citizens do: held at a stand-still for 2 s, it drives on for a second.
class GiveWayTraffic : public VehicleComponent {
public:
    static inline std::function<std::unique_ptr<::RoadLine>()> Route;

    void Init(Vehicle* baseVehicle) override { m_vehicle = baseVehicle; }
    void Tick() override {
        if (m_vehicle->IsDriving) {
            m_giveWay.Tick(platform::Time::DeltaTime());
        }
    }
    // A departure's route: the loop, from its start.
    void Message(VehicleMessage msg, const std::any& data) override {
        (void)data;
        if (msg == VehicleMessage::GeneratePath && Route) {
            m_vehicle->SetRoadLine(Route());
            m_vehicle->m_distanceAlongLine = 0.0f;
        }
    }
    float GetSpeedScale() override {
        return std::min(m_vehicle->CornerSpeedScale(),
                        m_giveWay.CollisionSpeedScale(*m_vehicle, platform::Time::DeltaTime()));
    }

private:
    Vehicle* m_vehicle = nullptr;
    CommuteRoutes::GiveWay m_giveWay;
};

VehicleComponent* AddGiveWayTraffic(platform::GameObject& object) {
    return object.AddComponent<GiveWayTraffic>();
}

// A car is 0.84 long; one that keeps its distance leaves at least that much to the car ahead in its lane.
constexpr float kCarLength = 0.84f;
constexpr float kCarWidth = 0.44f;

// A straight road of 30 tiles along row 50, and cars on a loop up one lane and back down the other.
class TrafficFlowTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        VehicleComponentFactory::Register(VehicleComponentKind::Commute, &AddGiveWayTraffic);
        platform::Random::InitState(70);
        RoadLine({40, 50}, {69, 50});
        for (int x = 40; x <= 69; ++x) {
            m_tiles.push_back({x, 50});
        }
        GiveWayTraffic::Route = [this] {
            return ::RoadLine::CreateLoop(m_tiles);
        };
    }

    void TearDown() override {
        GiveWayTraffic::Route = {};
        VehicleFixture::TearDown();
    }

    // Two driving cars on the ground inside each other: the centres nearer along and across the first
    // car than its length and width, less a little for the cars' turns.
    int OverlappingPairs() const {
        constexpr float kSlack = 0.05f;
        int pairs = 0;
        for (size_t i = 0; i < m_cars.size(); ++i) {
            for (size_t j = i + 1; j < m_cars.size(); ++j) {
                const Vehicle& a = *m_cars[i];
                const Vehicle& b = *m_cars[j];
                if (!a.IsDriving || !b.IsDriving) {
                    continue;
                }
                const platform::Vector2 offset = (b.BoxPoints2D()[0] + b.BoxPoints2D()[2]) * 0.5f -
                                                 (a.BoxPoints2D()[0] + a.BoxPoints2D()[2]) * 0.5f;
                const float along = std::fabs(platform::Vector2::Dot(offset, a.Faces2D()[0]));
                const float across = std::fabs(platform::Vector2::Dot(offset, a.Faces2D()[1]));
                pairs += along < kCarLength - kSlack && across < kCarWidth - kSlack ? 1 : 0;
            }
        }
        return pairs;
    }

    int MostOnOneTile() const {
        std::map<std::pair<int, int>, int> perTile;
        int most = 0;
        for (const Vehicle* car : m_cars) {
            if (car->IsDriving) {
                most = std::max(most, ++perTile[{car->TilePos().x, car->TilePos().y}]);
            }
        }
        return most;
    }

    void Clear() {
        for (Vehicle* car : m_cars) {
            car->Despawn();
        }
        m_cars.clear();
        Engine().RunFrame();
    }

    std::vector<Vector2i> m_tiles;
    std::vector<Vehicle*> m_cars;
};

// Citizens that join the road on one spot in the same frame (a row let into the city at once) wait their
// turn there, and drive off one behind the other.
TEST_F(TrafficFlowTest, CommutersJoiningTheRoadOnOneSpotTakeTurns) {
    for (const int count : {2, 8}) {
        for (int i = 0; i < count; ++i) {
            Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
            m_cars.push_back(car);
            car->StartPath(WRPType::Work);
            ASSERT_NE(car->GetRoadLine(), nullptr);
        }
        int overlapping = 0;
        int most = 0;
        for (int frame = 0; frame < 20 * 60; ++frame) {
            Engine().RunFrame();
            overlapping += OverlappingPairs();
            most = std::max(most, MostOnOneTile());
        }
        const auto driving = std::count_if(m_cars.begin(), m_cars.end(), [](const Vehicle* car) {
            return car->IsDriving && car->m_speed > 0.0f;
        });
        EXPECT_EQ(driving, count) << "all on their way";
        EXPECT_EQ(overlapping, 0) << count << " cars: none drives through another";
        EXPECT_LE(most, 2) << count << " cars: they join in single file";
        Clear();
    }
}

} // namespace
} // namespace vehicle_test
