/*
 * Checks the delivery behaviour on real trucks: one without a delivery building, and one that is
 * told to leave the city. Both component kinds are registered first, since spawning a truck builds
 * its behaviours from them. Messages act at once, while the missing building is dealt with in the
 * frames that follow.
 */
#include "vehicles/DeliveryComponent.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "vehicles/CollectComponent.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/VehicleFixture.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace {

class DeliveryComponentTest : public vehicle_test::VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        CollectComponent::RegisterKind();
        DeliveryComponent::RegisterKind();
    }
};

// The bare map has no delivery building: the truck must not look for a bay in nothing.
TEST_F(DeliveryComponentTest, ATruckWithoutItsDeliveryBuildingIsLoggedAndDespawned) {
    platform::LogCapture log;
    Vehicle* truck = Vehicle::Spawn(EntityType::DeliveryTruckAuto, Vehicle::DriveType::AutoDelivery);
    // The bay is stored even without a building, so the missing building alone must end the truck.
    truck->SendMessage(VehicleMessage::SetParkingBay, 1);
    // The frames below destroy the truck, so only this reference may be asked about it afterwards.
    const platform::Ref<Vehicle> ref(truck);
    auto* delivery = dynamic_cast<DeliveryComponent*>(truck->DeliveryComp());
    ASSERT_NE(delivery, nullptr);
    EXPECT_EQ(delivery->ParkingBay(), 1);
    EXPECT_EQ(delivery->DeliveryBuilding(), nullptr);
    Engine().RunFrames(3);
    EXPECT_EQ(ref.Get(), nullptr);
    const std::vector<std::string> messages = log.Messages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& line) {
        return line.find("has no delivery building; despawning") != std::string::npos;
    }));
}

TEST_F(DeliveryComponentTest, LeaveCityFreesTheTrucksBayAtOnceAndCollectSeesItFirst) {
    auto* spawner =
        platform::GameObject::Create("SpawnerAutoDeliveries")->AddComponent<SpawnerAutoDeliveries>();
    ASSERT_TRUE(spawner->Spawn(1, false));
    Vehicle* truck = spawner->BayVehicle(1);
    ASSERT_NE(truck, nullptr);
    // Guards the two indexes below, whose order matters: collect stands before delivery and so
    // gets a message first.
    ASSERT_EQ(truck->Components.size(), 2u);
    auto* collect = dynamic_cast<CollectComponent*>(truck->Components[0]);
    auto* delivery = dynamic_cast<DeliveryComponent*>(truck->Components[1]);
    ASSERT_NE(collect, nullptr);
    ASSERT_NE(delivery, nullptr);
    EXPECT_EQ(delivery->ParkingBay(), 1);
    truck->SendMessage(VehicleMessage::LeaveCity);
    // Sent twice on purpose: a repeat must leave the truck leaving and the bay free.
    truck->SendMessage(VehicleMessage::LeaveCity);
    EXPECT_TRUE(delivery->IsLeaving());
    // No frame has run since the message, so the bay is freed by the message itself.
    EXPECT_EQ(spawner->BayVehicle(1), nullptr);
    EXPECT_TRUE(spawner->IsBayFree(1));
    EXPECT_FALSE(collect->ReadyToCollect());
}

} // namespace
