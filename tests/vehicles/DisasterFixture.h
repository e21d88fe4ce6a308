/*
 * Sets up a small city in which disasters can run without the real scheduler, advisor or panel.
 * Two recording ports stand in for those and keep what the disaster code sends them, while the
 * fixture builds the economy, a fire and a saucer with values chosen to leave little to chance.
 * SetUp prepares storage sizes first, then resource and currency, then the disasters, and ends
 * with one frame. Tests then place buildings with Plant, start a disaster and step frames until
 * something holds.
 */
#pragma once

#include "buildings/BuildingFixture.h"
#include "buildings/LoadingController.h"
#include "buildings/Resource.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "progression/Currency.h"
#include "vehicles/DisasterAlertPort.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/Fire.h"
#include "vehicles/Ufo.h"
#include "vehicles/UfoPanelPort.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace disaster_test {

// A controller whose city level the test sets.
class LevelController : public building_test::LoadingController {
public:
    // Read afresh on each call, so a test can change the level between frames.
    int GameLvl() const override { return Level; }
    TouchInput* Touch() const override { return TouchSource; }

    // 3 is the lowest level at which the manager tests expect the disaster timer to run.
    int Level = 3;
    TouchInput* TouchSource = nullptr;
};

// The scheduler and advisor as the disasters reach them.
class RecordingAlerts : public DisasterAlertPort {
public:
    // Registered as the port's instance for exactly its own lifetime. Copying is deleted because a
    // dying copy would clear the pointer while the first object is still in use.
    RecordingAlerts() { Instance = this; }
    ~RecordingAlerts() { Instance = nullptr; }
    RecordingAlerts(const RecordingAlerts&) = delete;
    RecordingAlerts& operator=(const RecordingAlerts&) = delete;

    void RegisterDisasterTask(DisasterManager& manager, float delay) override {
        (void)manager;
        // Only the delay is kept and nothing is started, so a test that wants the attack to follow
        // calls the manager itself.
        Delays.push_back(delay);
    }
    void ShowDangerMessage(std::string_view message, float seconds) override {
        // The view is copied into a string, since the caller's text need not outlive the call.
        Messages.emplace_back(message);
        MessageSeconds = seconds;
    }

    std::vector<float> Delays;
    std::vector<std::string> Messages;
    float MessageSeconds = 0.0f;
};

// The disaster panel as a journal of health values and its open state.
class RecordingPanel : public UfoPanelPort {
public:
    RecordingPanel() { Instance = this; }
    ~RecordingPanel() { Instance = nullptr; }
    RecordingPanel(const RecordingPanel&) = delete;
    RecordingPanel& operator=(const RecordingPanel&) = delete;

    void Open(Ufo& ufo, CurrencyType rewardType, int rewardAmount) override {
        (void)ufo;
        IsOpen = true;
        RewardType = rewardType;
        RewardAmount = rewardAmount;
    }
    void UpdateHealth(float damage) override { Damage.push_back(damage); }
    void EnableActions() override { Actions = true; }
    void DisableActions() override { Actions = false; }
    void Close() override { IsOpen = false; }

    bool IsOpen = false;
    bool Actions = false;
    CurrencyType RewardType = CurrencyType::None;
    int RewardAmount = 0;
    std::vector<float> Damage;
};

// The building fixture at city level 3 with the economy, the currency, and a disaster manager whose fire
// and saucer are plain objects tuned by the test. Power is stored by its plants (120 each), food by its
// workplaces (50 each).
class DisasterFixture : public building_test::BuildingFixture {
protected:
    static constexpr int kPowerStorage = 120;
    static constexpr int kFoodStorage = 50;

    void SetUp() override {
        BuildingFixture::SetUp();
        // Set before Plant places anything. Both power types store the same, so a test may use
        // either: one plant gives 120, two give 240.
        Level(EntityType::WorkplacePower1).m_resourceSupply.m_storageCapacity = kPowerStorage;
        Level(EntityType::WorkplacePower2).m_resourceSupply.m_storageCapacity = kPowerStorage;
        Level(EntityType::WorkplaceFood1).m_resourceSupply.m_storageCapacity = kFoodStorage;
        resource = platform::GameObject::Create("Resource")->AddComponent<Resource>();
        resource->ResetForNewGame();
        currency = platform::GameObject::Create("Currency")->AddComponent<Currency>();
        CreateDisasters();
        StepFrames(1);
    }

    void CreateDisasters() {
        // Lives until the function returns, so it also spans CreateUfo and the links between
        // manager, fire and saucer.
        platform::ConstructionScope scope;
        platform::GameObject* root = platform::GameObject::Create("Disasters");
        fire = root->AddComponent<Fire>();
        // Equal bounds fix the burning time at 10 seconds, which is 600 frames at 60 a second.
        fire->m_minFireTime = 10.0f;
        fire->m_maxFireTime = 10.0f;
        disasters = root->AddComponent<DisasterManager>();
        disasters->m_fireDisaster = fire;
        ufo = CreateUfo(root->GetTransform());
        disasters->m_ufoDisaster = ufo;
    }

    static Ufo* CreateUfo(platform::Transform* parent) {
        platform::GameObject* object = platform::GameObject::Create("Ufo", parent);
        // Starts switched off, because UfoActive takes the object's active state as the sign of an
        // attack.
        object->SetActive(false);
        auto* created = object->AddComponent<Ufo>();
        object->AddComponent<platform::SphereCollider>()->SetRadius(1.0f);
        created->m_maxTapsPerLevel = {2, 3, 4};
        // A single entry leaves only one possible reward.
        created->m_rewardPool = {{CurrencyType::Coins, 300}};
        created->m_lightColors1 = {platform::Color::White()};
        created->m_lightColors2 = {platform::Color::White()};
        platform::GameObject* beam = platform::GameObject::Create("Beam", object->GetTransform());
        created->m_beam = beam;
        // Both points hang below the beam's own origin, the start at 3 units and the end at 0.2,
        // so the start is the lower one.
        created->m_beamStart = Point("BeamStart", beam, -3.0f);
        created->m_beamEnd = Point("BeamEnd", beam, -0.2f);
        return created;
    }

    static platform::Transform* Point(const char* name, platform::GameObject* parent, float height) {
        platform::GameObject* point = platform::GameObject::Create(name, parent->GetTransform());
        point->GetTransform()->SetLocalPosition({0.0f, height, 0.0f});
        return point->GetTransform();
    }

    // The offset counts from a tile 20 columns and 10 rows into the play grid, so {3, 0} lands on
    // column 23. Buildings in one test need different offsets to find room. A failed placement is
    // reported but still returned as null, so callers check it before use.
    Building* Plant(Vector2i offset, EntityType type = EntityType::WorkplacePower2) {
        Building* building = Place(type, map->PlayGridBottomLeftTile() + Vector2i{20, 10} + offset);
        EXPECT_NE(building, nullptr);
        // Makes the capacity include the new building at once, without waiting for a frame.
        resource->UpdateSupplyAndDemand(false);
        return building;
    }

    // Frames until the condition holds; false after the limit.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // test after the loop covers the last frame stepped.
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            StepFrames(1);
        }
        return condition();
    }

    // Counts messages equal to the whole text; one that merely contains it does not count.
    static long CountOf(const platform::LogCapture& log, const std::string& message) {
        const std::vector<std::string> messages = log.Messages();
        return std::count(messages.begin(), messages.end(), message);
    }

    bool UfoActive() const { return ufo->GetGameObject()->ActiveInHierarchy(); }

    // These three are plain members, so the ports are registered before SetUp creates the
    // disasters that use them.
    LevelController controller;
    RecordingAlerts alerts;
    RecordingPanel panel;
    Resource* resource = nullptr;
    Currency* currency = nullptr;
    Fire* fire = nullptr;
    DisasterManager* disasters = nullptr;
    Ufo* ufo = nullptr;
};

} // namespace disaster_test
