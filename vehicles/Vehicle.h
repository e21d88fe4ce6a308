#pragma once

#include "core/EntityType.h"
#include "core/Invalid.h"
#include "core/Vector2i.h"
#include "core/WRPType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/storage/JsonRecord.h"
#include "platform/text/EnumNames.h"
#include "vehicles/VehicleComponent.h"
#include "vehicles/VehicleRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Building;

// A car or truck on the map. The least form: identity, drive type, tile registration, happiness level and
// the message broadcast to behaviour components; driving and the behaviours themselves come later.
class Vehicle : public platform::Component {
public:
    enum class DriveType : int32_t {
        Commute = 1,
        Highway = 2,
        QueueCommute = 3,
        AutoDelivery = 4,
        RewardDelivery = 5,
        LeaveCity = 6,
        AdWatchDelivery = 7,
    };

    using Snapshot = VehicleRecord;

    // A new vehicle with a fresh spawn identifier.
    static Vehicle* Spawn(EntityType entityType, DriveType driveType);
    // A saved commuter; null when the record says it was already due to leave.
    static Vehicle* Spawn(const Snapshot& data);
    // Unknown names log "bad DriveType: <text>" and yield Highway.
    static DriveType GetDriveType(std::string_view text);

    void Init(EntityType entityType, DriveType driveType);
    void SetDriveType(DriveType driveType);
    void Despawn();
    Snapshot TakeSnapshot() const;

    // Runs the action with each behaviour component, in attachment order.
    void ComponentAction(const std::function<void(VehicleComponent&)>& action);
    // Adds a behaviour to the vehicle's object and to Components, then initialises it.
    template <typename T>
    T* AddBehaviour() {
        T* component = GetGameObject()->AddComponent<T>();
        Components.push_back(component);
        component->Init(this);
        return component;
    }

    // The tile of the current lane segment, Invalid.TilePos without one. Moving to another tile keeps the
    // map's per-tile lists in step.
    Vector2i TilePos() const { return m_tilePos; }
    void SetTilePos(Vector2i tilePos);

    void BuildingUpgraded();
    void StartPath(WRPType commuteTarget);
    // A card building landed for the first time: reveals the citizen's likes when it is the favourite thing.
    void NewBuildingPlaced(EntityType buildingType);
    // A commuter opens the citizen-thoughts dialog; other vehicles do nothing.
    void OnSelected();
    // A new citizen entered the city: every commuter gets a happiness boost.
    void VehicleEnteredCity();
    // Above 0 means not hungry.
    float FoodLevel() const { return m_foodLevel; }
    void SetFoodLevelMain(float level) { m_foodLevel = level; }
    // The building at whose bay the vehicle stands now; null while driving.
    Building* ParkedAtBuilding() const;
    void SetParkedAtBuilding(Building* building);
    bool HappinessBoostActive() const { return m_happinessBoostTimer > 0.0f; }
    WRPType LastCommuteTarget() const { return m_lastCommuteTarget; }

    int64_t m_spawnId = 0;
    EntityType m_entityType = EntityType::None;
    DriveType m_driveType = DriveType::Highway;
    // Radius in tiles within which a building upgrade boosts vehicles; read from the vehicle template.
    int32_t m_buildingUpgradeBoostRange = 5;
    float m_happinessBoostLength = 3.0f;
    float m_happinessBoostTimer = 0.0f;
    int64_t m_buildSpawnIdWork = -1;
    int64_t m_buildSpawnIdRest = -1;
    int64_t m_buildSpawnIdPlay = -1;
    int32_t m_lastActiveCount = 0;
    bool LikesRevealed = false;
    float HappinessLevel = 0.0f;
    std::vector<VehicleComponent*> Components;

private:
    Vector2i m_tilePos = Invalid::TilePos;
    WRPType m_lastCommuteTarget = WRPType::None;
    float m_foodLevel = 1.0f;
    platform::Ref<Building> m_parkedAtBuilding;
};

PLATFORM_ENUM_MEMBERS(Vehicle::DriveType, Commute, Highway, QueueCommute, AutoDelivery, RewardDelivery,
                      LeaveCity, AdWatchDelivery);
