#pragma once

#include "buildings/BuildingFunction.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

class Airplane;
class Building;

namespace platform {
class GameObject;
}

// The airport's plane service: from a landed airport the plane flies to the nearest commute buildings with
// a full store, collects them and lands again.
class AirportFunction : public platform::Copyable<AirportFunction, BuildingFunction> {
public:
    AirportFunction() = default;
    // A copy (of a level's child object) takes the editor fields; plane, list and state start afresh.
    AirportFunction(const AirportFunction& other);
    AirportFunction& operator=(const AirportFunction&) = delete;

    std::string m_airplanePrefab = "Airplane";
    platform::Ref<platform::GameObject> m_runwayStart;
    platform::Ref<platform::GameObject> m_runwayEnd;
    platform::Ref<platform::GameObject> m_preLandPoint;
    bool activePlane = false;

    void OnInit(int level) override;
    void SetLanded(bool landed) override;
    void OnSelected() override {}
    void OnDeselected() override {}
    void OnUpgrade(int level) override;

    // The first listed building with a store ready to collect; null when none.
    Building* GetNextBuilding() const;

    // Nearest first; buildings despawned since the list was built are gone from it.
    const std::vector<platform::Ref<Building>>& LocalBuildings() const { return m_localBuildings; }
    Airplane* GetAirplane() const;
    bool Ready() const { return m_ready; }
    // The runway ends in world space; the airport's own position without the points.
    platform::Vector3 RunwayStartPosition() const;
    platform::Vector3 RunwayEndPosition() const;

    void RemapReferences(const platform::ObjectRemap& remap) override;

protected:
    void Update() override;

private:
    void SetupAirplane();
    void SetupBuildings();
    void Forget(const Building* building);
    Building* OwnBuilding() const;
    platform::Vector3 AirportPosition() const;
    platform::Vector3 PointPosition(const platform::Ref<platform::GameObject>& point) const;

    platform::Ref<Airplane> m_airplane;
    std::vector<platform::Ref<Building>> m_localBuildings;
    std::vector<platform::EventSubscription> m_despawnSubscriptions;
    bool m_ready = false;
};
