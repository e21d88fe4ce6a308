/*
 * Supplies the test doubles and the fixture that let the economy run without a map or user
 * interface. The fixture installs fake bars, alerts and fly-in through their static Instance
 * pointers, creates the Resource component and points it at the fake city. A test fills the city's
 * public vectors, calls UpdateSupplyAndDemand so the component gathers them, and reads results
 * from the component or from what the fakes recorded. Edits to buildings or citizens reach the
 * component at its next gathering, while roads are returned by reference.
 */
#pragma once

#include "buildings/Resource.h"
#include "buildings/ResourceAlertPort.h"
#include "buildings/ResourceCity.h"
#include "buildings/ResourceHudPort.h"
#include "core/Session.h"
#include "map/Road.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "support/FakeFlyIn.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace resource_test {

// A city of plain entries: what the economy reads, and what it handed back.
class FakeCity : public ResourceCity {
public:
    std::vector<BuildingEntry> Buildings;
    std::vector<CitizenEntry> Citizens;
    std::vector<platform::Ref<Road>> Roads;
    std::vector<float> PowerLevels;
    std::vector<float> FoodLevels;

    // Hands out a copy and resets the levels to -1, a value no allocation produces, so a building
    // that was never given a level stands apart from one given 0. The index in this vector is the
    // id that the two calls below receive; at() throws if it is out of range.
    void GatherBuildings(std::vector<BuildingEntry>& out) override {
        out = Buildings;
        PowerLevels.assign(Buildings.size(), -1.0f);
    }
    bool IsConnectedToPower(size_t building) const override {
        return Buildings.at(building).ConnectedToPower;
    }
    void SetPowerLevel(size_t building, float level) override { PowerLevels.at(building) = level; }
    void GatherCitizens(std::vector<CitizenEntry>& out) override {
        out = Citizens;
        FoodLevels.assign(Citizens.size(), -1.0f);
    }
    void SetFoodLevel(size_t citizen, float level) override { FoodLevels.at(citizen) = level; }
    const std::vector<platform::Ref<Road>>& PlayGridRoads() const override { return Roads; }
};

// The economy's notices to the bars, counted per stock.
class FakeHud : public ResourceHudPort {
public:
    struct Bar {
        int Notices = 0;
        bool Jumped = false;
        int Gains = 0;
        int Warnings = 0;
    };
    std::map<ResourceType, Bar> Bars;
    int StatusNotices = 0;

    // Jumped describes the latest notice alone and is overwritten each time, while the other
    // fields add up over the test. CreditedAtOnce counts as both a jump and a gain.
    void StockChanged(ResourceType type, StockChange change) override {
        Bar& bar = Bars[type];
        ++bar.Notices;
        bar.Jumped = change == StockChange::Jumped || change == StockChange::CreditedAtOnce;
        bar.Gains += change == StockChange::Credited || change == StockChange::CreditedAtOnce ? 1 : 0;
        bar.Warnings += change == StockChange::Debited ? 1 : 0;
    }
    void StatusChanged() override { ++StatusNotices; }
};

// The advisor and scheduler calls, in order, as text.
class FakeAlerts : public ResourceAlertPort {
public:
    std::vector<std::string> Calls;
    bool Registered = false;
    float Delay = 0.0f;

    void OnResourceDipped(Resource::AlertType alert) override {
        Calls.push_back("dipped " + std::string(platform::EnumToString(alert)));
    }
    void ClearAlert(Resource::AlertType alert) override {
        Calls.push_back("clear " + std::string(platform::EnumToString(alert)));
    }
    // Seconds are cut to a whole number in the recorded text, so 2.9 reads as 2. The alert type is
    // not recorded.
    void QueueAlertMessage(std::string_view message, bool warning, Resource::AlertType,
                           float seconds) override {
        Calls.push_back(std::string(warning ? "warning " : "tip ") + std::string(message) + " " +
                        std::to_string(static_cast<int>(seconds)));
    }
    void RegisterAlertCallback(float delay) override {
        Registered = true;
        Delay = delay;
    }
    void RemoveAlertCallback() override { Registered = false; }
};

using FakeFlyIn = support::FakeFlyIn;

// A headless engine in a city session with the economy on a fake city, bars, advisor and fly-in.
class ResourceFixture : public ::testing::Test {
protected:
    // The ports are installed before the component is created, so they are in place for whatever
    // it does from then on. Derived fixtures have to call this first, because resource is null
    // until it has run.
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        Session::SetCurrent(&m_session);
        ResourceHudPort::Instance = &hud;
        ResourceAlertPort::Instance = &alerts;
        ResourcesGainedPort::Instance = &flyIn;
        resource = platform::GameObject::Create("Resource")->AddComponent<Resource>();
        resource->SetCity(&city);
    }

    // The ports and the current session point into this fixture object, so they are cleared or put
    // back before it is destroyed.
    void TearDown() override {
        ResourceHudPort::Instance = nullptr;
        ResourceAlertPort::Instance = nullptr;
        ResourcesGainedPort::Instance = nullptr;
        Session::SetCurrent(m_previousSession);
        platform::Log::SetConsoleEnabled(true);
    }

    static ResourceCity::BuildingEntry Producer(ResourceType type, int storage, float rate,
                                                platform::Vector3 centre = {}) {
        ResourceCity::BuildingEntry entry;
        entry.Produces = type;
        entry.StorageCapacity = storage;
        entry.MaxProductionRate = rate;
        // Must be above 0 for the entry to act as a power source that consumer distances are
        // measured from. Tests set it to 0 to switch a producer off.
        entry.ProductionCapacity = 10;
        entry.ConnectedToPower = true;
        entry.Centre = centre;
        return entry;
    }

    static ResourceCity::BuildingEntry Consumer(int requirement, float usage, platform::Vector3 centre,
                                                bool connected = true) {
        ResourceCity::BuildingEntry entry;
        entry.PowerRequirement = requirement;
        entry.PowerUsagePerSec = usage;
        entry.ConnectedToPower = connected;
        entry.Centre = centre;
        return entry;
    }

    Road* AddRoad(Road::DamageType damage = Road::DamageType::None) {
        Road* road = platform::GameObject::Create("Road")->AddComponent<Road>();
        // The damage state is written straight to the field, so a test can start from a warned or
        // damaged road without waiting for decay. The new road goes to the end of the city list,
        // which fixes its play-grid position.
        road->m_damage = damage;
        city.Roads.emplace_back(road);
        return road;
    }

    platform::Engine engine;
    Session m_session{false, false, GameSlot::User1, GameSlot::User1, false};
    // The session current before this test (the game's own state), put back after it.
    Session* m_previousSession = &Session::Current();
    FakeCity city;
    FakeHud hud;
    FakeAlerts alerts;
    FakeFlyIn flyIn;
    Resource* resource = nullptr;
};

} // namespace resource_test
