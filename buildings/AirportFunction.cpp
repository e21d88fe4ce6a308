/*
 * Keeps one plane per airport and launches it at nearby commute buildings that have something to
 * collect. Initialisation and upgrades make sure the plane exists; landing builds a
 * distance-sorted target list and sets the ready flag. Each frame Update starts a flight only when
 * the airport is ready, the plane is idle and no disaster is running. The list is filled at
 * landing or upgrade, and between those moments entries only leave it, through the buildings'
 * despawn events.
 */
#include "buildings/AirportFunction.h"

#include "buildings/Building.h"
#include "map/Map.h"
#include "platform/scene/ComponentLookup.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "vehicles/Airplane.h"
#include "vehicles/DisasterManager.h"

#include <algorithm>

namespace {

// Tests both stages of removal: a reference that no longer resolves, and an object marked for
// destruction that still does.
bool IsGone(const Building* building) {
    return building == nullptr || building->GetGameObject()->IsDestroying();
}

// A scene without a disaster manager counts as calm, so flights go on there.
bool AnyDisasterActive() {
    return DisasterManager::Instance != nullptr && DisasterManager::Instance->IsAnyDisasterActive();
}

} // namespace

// The despawn handlers capture `this`, so the subscriptions belong to one instance and are left
// out of the copy along with the list they maintain.
AirportFunction::AirportFunction(const AirportFunction& other)
    : Copyable(other), m_airplanePrefab(other.m_airplanePrefab), m_runwayStart(other.m_runwayStart),
      m_runwayEnd(other.m_runwayEnd), m_preLandPoint(other.m_preLandPoint) {}

void AirportFunction::RemapReferences(const platform::ObjectRemap& remap) {
    m_runwayStart = remap.Map(m_runwayStart);
    m_runwayEnd = remap.Map(m_runwayEnd);
    m_preLandPoint = remap.Map(m_preLandPoint);
}

void AirportFunction::OnInit(int level) {
    (void)level;
    SetupAirplane();
}

// Lifting keeps the old list but clears m_ready, so Update ignores it until the next landing
// rebuilds it.
void AirportFunction::SetLanded(bool landed) {
    if (Airplane* airplane = m_airplane.Get()) {
        airplane->Setup(this);
    }
    if (landed) {
        SetupBuildings();
    }
    m_ready = landed;
}

// Treated like a fresh landing, so the target list is rebuilt too. SetupAirplane does nothing if
// the plane exists, and otherwise tries again.
void AirportFunction::OnUpgrade(int level) {
    (void)level;
    SetupAirplane();
    SetLanded(true);
}

// Nearer buildings that are not ready are passed over: with squared distances 4 (not ready), 9 and
// 16 (both ready), the one at 9 is returned.
Building* AirportFunction::GetNextBuilding() const {
    for (const platform::Ref<Building>& entry : m_localBuildings) {
        Building* building = entry.Get();
        if (!IsGone(building) && building->ReadyToCollect()) {
            return building;
        }
    }
    return nullptr;
}

Airplane* AirportFunction::GetAirplane() const {
    return m_airplane.Get();
}

platform::Vector3 AirportFunction::RunwayStartPosition() const {
    return PointPosition(m_runwayStart);
}

platform::Vector3 AirportFunction::RunwayEndPosition() const {
    return PointPosition(m_runwayEnd);
}

void AirportFunction::Update() {
    Airplane* airplane = m_airplane.Get();
    // Refreshed ahead of the early return, so the flag follows the plane even while the airport is
    // not ready.
    activePlane = airplane != nullptr && airplane->Active();
    if (!m_ready || airplane == nullptr || airplane->Active() || AnyDisasterActive()) {
        return;
    }
    if (Building* target = GetNextBuilding()) {
        airplane->Launch(target);
    }
}

void AirportFunction::SetupAirplane() {
    if (m_airplane.Get() != nullptr) {
        return;
    }
    platform::GameObject* object = platform::Instantiate(m_airplanePrefab, GetTransform());
    if (object == nullptr) {
        return;
    }
    Airplane* airplane = object->GetComponent<Airplane>();
    if (airplane == nullptr) {
        platform::Log::Error("Airport: template " + m_airplanePrefab +
                             " has no Airplane; the airport stays idle");
        // Without this, the useless object would stay in the scene and each later attempt would
        // add another.
        platform::Destroy(object);
        return;
    }
    m_airplane = airplane;
    airplane->Setup(this);
}

// Nearest first; equal distances keep the map's order. Each entry drops out when its building despawns,
// so the plane is never sent to a building that is gone.
void AirportFunction::SetupBuildings() {
    // List and subscriptions are rebuilt in step, one subscription per entry; without a map both
    // stay empty.
    m_localBuildings.clear();
    m_despawnSubscriptions.clear();
    if (Map::Instance == nullptr) {
        return;
    }
    const platform::Vector3 origin = AirportPosition();
    // Squared distance gives the same order without a square root: an offset of (3, 0, 4) counts
    // as 25.
    const auto distanceSq = [origin](const Building& building) {
        return (building.GetTransform()->Position() - origin).SqrMagnitude();
    };
    const Building* self = OwnBuilding();
    for (const platform::Ref<Building>& entry : Map::Instance->CommuteBuildings()) {
        Building* building = entry.Get();
        if (IsGone(building) || building == self) {
            continue;
        }
        const float distance = distanceSq(*building);
        // The strict comparison puts a newcomer behind its equals: a 4 joining 4, 9 goes between
        // them.
        const auto farther = std::find_if(
            m_localBuildings.begin(), m_localBuildings.end(),
            [&](const platform::Ref<Building>& listed) { return distanceSq(*listed.Get()) > distance; });
        m_localBuildings.insert(farther, building);
        m_despawnSubscriptions.emplace_back(building->m_despawnCallback,
                                            [this, building] { Forget(building); });
    }
}

// The pointer is only compared, never followed. The subscription stays until the next rebuild,
// since this runs from inside its own event.
void AirportFunction::Forget(const Building* building) {
    std::erase_if(m_localBuildings, [building](const platform::Ref<Building>& listed) {
        return listed.Get() == nullptr || listed.Get() == building;
    });
}

Building* AirportFunction::OwnBuilding() const {
    return GetComponentInParent<Building>(true);
}

// Distances start at the enclosing building; this object's own position serves only when there is
// none.
platform::Vector3 AirportFunction::AirportPosition() const {
    const Building* building = OwnBuilding();
    return building != nullptr ? building->GetTransform()->Position() : GetTransform()->Position();
}

platform::Vector3 AirportFunction::PointPosition(const platform::Ref<platform::GameObject>& point) const {
    const platform::GameObject* object = point.Get();
    return object != nullptr ? object->GetTransform()->Position() : GetTransform()->Position();
}
