/*
 * Sets up a city for delivery tests, with a clock that can be set, a small vehicle table and a
 * recorder in place of the delivery behaviour. Spawned trucks get the recorder through the
 * component factory, and tests read back from it the bay messages a truck was sent. The session in
 * force is swapped for the fixture's own during a test and put back before the base teardown.
 */
#pragma once

#include "core/GameSlot.h"
#include "core/Session.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "services/GameTime.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenRarityData.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleFixture.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace delivery_test {

// Stands in for the delivery behaviour: keeps the bay messages a truck was sent.
class BayRecorder : public VehicleComponent {
public:
    // Stays -1 until a bay message arrives.
    int Bay = -1;
    bool Snapped = false;
    // A count and not a flag, so that a message sent twice can be told from one sent once.
    int LeaveCityCount = 0;

    void Init(Vehicle* baseVehicle) override { (void)baseVehicle; }
    void Tick() override {}
    void Message(VehicleMessage msg, const std::any& data) override {
        if (msg == VehicleMessage::SetParkingBay) {
            // The payload must hold exactly an int; std::any_cast throws std::bad_any_cast for
            // another type.
            Bay = std::any_cast<int>(data);
        } else if (msg == VehicleMessage::SnapToParkingBay) {
            Snapped = true;
        } else if (msg == VehicleMessage::LeaveCity) {
            ++LeaveCityCount;
        }
    }
    float GetSpeedScale() override { return 1.0f; }
};

// Has the shape the factory expects of a maker: it adds the component to the given object and
// returns it.
inline VehicleComponent* AddBayRecorder(platform::GameObject& object) {
    return object.AddComponent<BayRecorder>();
}

// The truck types the delivery tests use, with their en-route and available seconds.
struct TruckRow {
    EntityType Type;
    float EnRouteSecs;
    float AvailableSecs;
};

// The times run from 2.5 seconds for a tutorial truck to 3600, an hour, for the automatic one.
// Only the first reward truck has an available time above 0.
inline const std::vector<TruckRow> kTrucks = {
    {EntityType::DeliveryTruckReward1, 300.0f, 120.0f}, {EntityType::DeliveryTruckReward2, 900.0f, 0.0f},
    {EntityType::DeliveryTruckReward3, 1800.0f, 0.0f},  {EntityType::DeliveryTruckAuto, 3600.0f, 0.0f},
    {EntityType::DeliveryTruckTutorial2, 2.5f, 0.0f},   {EntityType::DeliveryTruckTutorial3, 3.5f, 0.0f},
};

// A map, a vehicle table with the trucks above and one car, the city clock and a playable city session.
class DeliveryFixture : public vehicle_test::VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        VehicleComponentFactory::Register(VehicleComponentKind::Delivery, &AddBayRecorder);
        // The pointer is saved before the swap. m_city dies with the fixture, so it must not stay
        // the current session after teardown.
        m_previousSession = &Session::Current();
        Session::SetCurrent(&m_city);
        CreateVehicleDatabase();
        m_gameTime = platform::GameObject::Create("GameTime")->AddComponent<GameTime>();
    }

    void TearDown() override {
        Session::SetCurrent(m_previousSession);
        VehicleFixture::TearDown();
    }

    void CreateVehicleDatabase() {
        platform::GameObject* root = platform::GameObject::Create("VehicleDatabase");
        // The tree is built while inactive and switched on last, so the database comes alive with
        // its trucks and pools already beneath it.
        root->SetActive(false);
        platform::Transform* trucks =
            platform::GameObject::Create("DeliveryTrucks", root->GetTransform())->GetTransform();
        for (const TruckRow& row : kTrucks) {
            platform::GameObject* object =
                platform::GameObject::Create(platform::EnumToString(row.Type), trucks);
            // Both data components sit on the same object, one child per truck type.
            object->AddComponent<VehicleData>()->m_entityType = row.Type;
            auto* delivery = object->AddComponent<DeliveryData>();
            delivery->EnRouteTime = {TimeUnits::Seconds, row.EnRouteSecs};
            delivery->AvailableTime = {TimeUnits::Seconds, row.AvailableSecs};
        }
        // One pool for each rarity value from 0 to 3. Only pool 0 holds a car, so the other three
        // are present but empty.
        for (int i = 0; i < 4; ++i) {
            auto* pool = platform::GameObject::Create("Pool" + std::to_string(i), root->GetTransform())
                             ->AddComponent<CitizenRarityData>();
            pool->m_entityRarity = static_cast<EntityRarity>(i);
            if (i == 0) {
                platform::GameObject* car = platform::GameObject::Create("Citizen0_1", pool->GetTransform());
                car->AddComponent<VehicleData>()->m_entityType = EntityType::Citizen0_1;
                car->AddComponent<CitizenData>();
            }
        }
        root->AddComponent<VehicleDatabase>();
        root->SetActive(true);
    }

    // The clock's first frame starts it at 0; later frames add the frame time.
    void SetNow(double cityLifeTime) { m_gameTime->Reset(cityLifeTime, 0.0); }
    double Now() const { return m_gameTime->CityLifeTime(); }

    static BayRecorder* Bays(const Vehicle* truck) {
        // Gives null for a null truck, and also when the truck's delivery component is missing or
        // is not the recorder, so callers must check the result.
        return truck != nullptr ? dynamic_cast<BayRecorder*>(truck->DeliveryComp()) : nullptr;
    }

    Session m_city{false, false, GameSlot::User1, GameSlot::User1, false};
    GameTime* m_gameTime = nullptr;

private:
    // The game's own session record is the current one for the whole program; later tests need it back.
    Session* m_previousSession = nullptr;
};

} // namespace delivery_test
