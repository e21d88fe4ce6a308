/*
 * Lets vehicle tests see which calls reach a vehicle's behaviours, and in what order. SetUp
 * registers one AddJournal instance per kind with the factory, so a spawned vehicle gets journals
 * in place of working behaviours. Each journal appends its calls to one static list and then runs
 * the static hook, through which a test can act on the vehicle from inside a call. List, hook and
 * speed scale are shared by all vehicles, so SetUp resets them for each test.
 */
#pragma once

#include "map/MapFixture.h"
#include "map/RoadLine.h"
#include "platform/scene/Time.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleComponent.h"

#include <functional>
#include <string>
#include <vector>

namespace vehicle_test {

// A behaviour of every kind that journals what reaches it and can run a hook from inside a call.
class JournalBehaviour : public VehicleComponent {
public:
    static inline std::vector<std::string> Journal;
    static inline std::function<void(Vehicle&, const std::string&)> Hook;
    static inline float SpeedScale = 1.0f;

    VehicleComponentKind Kind = VehicleComponentKind::Collect;

    void Init(Vehicle* baseVehicle) override {
        // Must be stored before Record, which passes the vehicle to the hook by reference.
        m_vehicle = baseVehicle;
        Record("Init");
    }
    void Tick() override { Record("Tick"); }
    void Message(VehicleMessage msg, const std::any& data) override {
        (void)data;
        Record("Message" + std::to_string(static_cast<int>(msg)));
    }
    float GetSpeedScale() override { return SpeedScale; }

private:
    void Record(const std::string& what) {
        // A local copy, because a hook may cause further entries and so reallocate Journal while
        // it still reads this string.
        const std::string entry = std::to_string(static_cast<int>(Kind)) + ":" + what;
        Journal.push_back(entry);
        if (Hook) {
            Hook(*m_vehicle, entry);
        }
    }

    Vehicle* m_vehicle = nullptr;
};

template <VehicleComponentKind K>
VehicleComponent* AddJournal(platform::GameObject& object) {
    auto* component = object.AddComponent<JournalBehaviour>();
    // Set before the component is returned, so the vehicle's later Init call is already recorded
    // under the right kind.
    component->Kind = K;
    return component;
}

// The map fixture with every behaviour kind registered as a journal.
class VehicleFixture : public map_test::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        Register<VehicleComponentKind::Collect>();
        Register<VehicleComponentKind::Commute>();
        Register<VehicleComponentKind::Highway>();
        Register<VehicleComponentKind::Queue>();
        Register<VehicleComponentKind::Delivery>();
        Register<VehicleComponentKind::LeaveCity>();
        Register<VehicleComponentKind::AdWatch>();
        JournalBehaviour::Journal.clear();
        JournalBehaviour::Hook = {};
        JournalBehaviour::SpeedScale = 1.0f;
    }

    void TearDown() override {
        // Registrations are static and outlive the test, so each kind is cleared here.
        for (size_t i = 0; i < kVehicleComponentKindCount; ++i) {
            VehicleComponentFactory::Register(static_cast<VehicleComponentKind>(i), nullptr);
        }
        JournalBehaviour::Hook = {};
        MapFixture::TearDown();
    }

    template <VehicleComponentKind K>
    static void Register() {
        VehicleComponentFactory::Register(K, &AddJournal<K>);
    }

    static std::vector<std::string>& Journal() { return JournalBehaviour::Journal; }

    platform::Engine& Engine() { return engine; }
};

} // namespace vehicle_test
