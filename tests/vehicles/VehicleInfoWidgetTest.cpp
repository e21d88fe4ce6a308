/*
 * Checks that a vehicle keeps its info widget in step with its own name, position and lifetime.
 * RecordingInfoWidgets installs itself as the static port instance, so the calls a vehicle makes
 * to its view end up in plain fields. The tests then spawn, rename, move or despawn vehicles and
 * read those fields back.
 */
#include "VehicleFixture.h"
#include "platform/scene/GameObject.h"
#include "vehicles/VehicleInfoPort.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vehicle_test {
namespace {

using DriveType = Vehicle::DriveType;

class WidgetStub : public platform::Component {};

// The view's widgets as a record of what each was told.
class RecordingInfoWidgets : public VehicleInfoPort {
public:
    struct Spawned {
        Vehicle* Owner;
        bool Sorted;
        std::string Name;
    };

    // The port is found through the static Instance, which points at this very object; that is why
    // copying is deleted and the destructor resets the pointer.
    RecordingInfoWidgets() { Instance = this; }
    ~RecordingInfoWidgets() { Instance = nullptr; }
    RecordingInfoWidgets(const RecordingInfoWidgets&) = delete;
    RecordingInfoWidgets& operator=(const RecordingInfoWidgets&) = delete;

    platform::Component* SpawnInfoWidget(Vehicle& vehicle, bool sorted, std::string_view name) override {
        // The name is copied into a string, since a string_view need not outlive the call.
        Spawns.push_back({&vehicle, sorted, std::string(name)});
        return platform::GameObject::Create("Widget")->AddComponent<WidgetStub>();
    }
    void DespawnInfoWidget(platform::Component& widget) override {
        ++Despawned;
        platform::Destroy(widget.GetGameObject());
    }
    void RenameInfoWidget(platform::Component& widget, std::string_view name) override {
        (void)widget;
        Names.emplace_back(name);
    }
    void MoveInfoWidget(platform::Component& widget, platform::Vector3 worldPos) override {
        (void)widget;
        LastPosition = worldPos;
    }

    std::vector<Spawned> Spawns;
    std::vector<std::string> Names;
    int Despawned = 0;
    platform::Vector3 LastPosition;
};

class VehicleInfoWidgetTest : public VehicleFixture {
protected:
    // Built with the fixture object, before SetUp, and destroyed after TearDown, so the port is in
    // place for as long as the test has vehicles.
    RecordingInfoWidgets widgets;
};

// Highway traffic gets a widget too, but an unsorted one. The queued car is the second spawn, so
// it carries ID1, while the highway car took ID0.
TEST_F(VehicleInfoWidgetTest, EveryVehicleButHighwayTrafficGetsASortedWidgetNamedAfterIt) {
    Vehicle* highway = Vehicle::Spawn(EntityType::Citizen0_1, DriveType::Highway);
    Vehicle* queued = Vehicle::Spawn(EntityType::Citizen0_1, DriveType::QueueCommute);
    ASSERT_EQ(widgets.Spawns.size(), 2u);
    EXPECT_EQ(widgets.Spawns[0].Owner, highway);
    EXPECT_FALSE(widgets.Spawns[0].Sorted);
    EXPECT_EQ(widgets.Spawns[1].Owner, queued);
    EXPECT_TRUE(widgets.Spawns[1].Sorted);
    EXPECT_NE(highway->InfoWidget(), nullptr);
    EXPECT_NE(queued->InfoWidget(), nullptr);
    EXPECT_EQ(widgets.Names.back(), "ID1 Citizen0_1 (in queue)");

    queued->SetDriveType(DriveType::LeaveCity);
    EXPECT_EQ(widgets.Names.back(), "ID1 Citizen0_1 (leaving)") << "the widget follows the object's name";
}

TEST_F(VehicleInfoWidgetTest, TheWidgetStaysAboveTheCarAndGoesWithIt) {
    RoadLine({40, 50}, {50, 50});
    std::vector<Vector2i> tiles;
    for (int x = 40; x <= 50; ++x) {
        tiles.push_back({x, 50});
    }
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, DriveType::Highway);
    // The leading :: picks the RoadLine class, because the plain name was used above for the
    // road-laying helper. The route covers the 11 tiles from x = 40 to 50, and its end points lie
    // one tile beyond each end.
    car->SetRoadLine(::RoadLine::Create(tiles, {39, 50}, {51, 50}));
    car->SetTransform(*car->GetRoadLine(), 2.0f);
    const platform::Vector3 position = car->Position();
    EXPECT_FLOAT_EQ(widgets.LastPosition.x, position.x);
    EXPECT_FLOAT_EQ(widgets.LastPosition.z, position.z);
    EXPECT_GT(widgets.LastPosition.y, position.y + 0.8f) << "the car's height and 0.8 over it";

    // Despawn drops the widget at once, while the car object itself lasts until the end of the
    // frame and can still be asked for it. The frame run afterwards shows that destroying the car
    // does not despawn the widget a second time.
    car->Despawn();
    EXPECT_EQ(widgets.Despawned, 1);
    EXPECT_EQ(car->InfoWidget(), nullptr);
    Engine().RunFrame();
    EXPECT_EQ(widgets.Despawned, 1);
}

TEST_F(VehicleInfoWidgetTest, WithoutAViewVehiclesRunWithNoWidget) {
    // Takes the port away while the recorder still exists, so its empty Spawns list proves that
    // nothing reached it.
    VehicleInfoPort::Instance = nullptr;
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, DriveType::Commute);
    EXPECT_EQ(car->InfoWidget(), nullptr);
    car->Despawn();
    Engine().RunFrame();
    EXPECT_TRUE(widgets.Spawns.empty());
}

} // namespace
} // namespace vehicle_test
