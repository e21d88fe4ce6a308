/*
 * Creates, runs and removes a vehicle while leaving its particular behaviour to components chosen
 * by drive type. Spawn gets the object from the map and Init gives it a model, widget, sound and
 * map registration, then SetDriveType attaches and initialises the components. In each frame
 * Update moves the car, refreshes mood and model and ticks the components, after which LateUpdate
 * works out the speed. Component calls may swap the component list or despawn the car, so the
 * loops over it compare m_componentsGeneration and stop once it has changed. Despawn undoes the
 * registrations in a fixed order, and OnDestroy covers an object destroyed without it.
 */
#include "vehicles/Vehicle.h"

#include "buildings/Building.h"
#include "buildings/Resource.h"
#include "core/AudioManager.h"
#include "core/Entity.h"
#include "core/Session.h"
#include "map/Map.h"
#include "map/RoadLine.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenMoodPort.h"
#include "vehicles/CitizenThoughtsPort.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleInfoPort.h"
#include "vehicles/VehicleModel.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace {

using Kind = VehicleComponentKind;

// The order inside each array is the order of Init, messages and Tick, so Collect acts before
// Queue, Delivery or AdWatch. The arrays have static storage because ComponentKinds hands out
// spans that point into them.
constexpr Kind kCommute[] = {Kind::Commute};
constexpr Kind kHighway[] = {Kind::Highway};
constexpr Kind kQueue[] = {Kind::Collect, Kind::Queue};
constexpr Kind kDelivery[] = {Kind::Collect, Kind::Delivery};
constexpr Kind kLeaveCity[] = {Kind::LeaveCity};
constexpr Kind kAdWatch[] = {Kind::Collect, Kind::AdWatch};

void UpdateSupplyAndDemand() {
    if (Resource::Instance != nullptr) {
        Resource::Instance->UpdateSupplyAndDemand(false);
    }
}

// A delivery truck that goes frees its bay or slot at once, not when its object is flushed.
void ReleaseDeliverySlot(const Vehicle& vehicle) {
    // Goes by the current drive type, so it must run while m_driveType still names the delivery.
    // Other types, AdWatchDelivery included, pass through without effect.
    if (vehicle.m_driveType == Vehicle::DriveType::RewardDelivery &&
        SpawnerRewardDeliveries::Instance != nullptr) {
        SpawnerRewardDeliveries::Instance->RemoveVehicleFromArrivals(&vehicle);
    } else if (vehicle.m_driveType == Vehicle::DriveType::AutoDelivery &&
               SpawnerAutoDeliveries::Instance != nullptr) {
        SpawnerAutoDeliveries::Instance->RemoveVehicleFromArrivals(&vehicle);
    }
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares RoadLine,
// and the unique_ptr that owns one needs the complete type to delete it.
Vehicle::Vehicle() = default;
Vehicle::~Vehicle() = default;

std::span<const VehicleComponentKind> Vehicle::ComponentKinds(DriveType driveType) {
    switch (driveType) {
    case DriveType::Commute:
        return kCommute;
    case DriveType::Highway:
        return kHighway;
    case DriveType::QueueCommute:
        return kQueue;
    case DriveType::AutoDelivery:
    case DriveType::RewardDelivery:
        return kDelivery;
    case DriveType::LeaveCity:
        return kLeaveCity;
    case DriveType::AdWatchDelivery:
        return kAdWatch;
    }
    // Reached only by a value outside the enumeration; AttachComponents then loops over nothing
    // and the vehicle has no components.
    return {};
}

std::unique_ptr<platform::Component> Vehicle::Clone() const {
    // Only the template's tuning is copied; everything else belongs to one vehicle's life.
    auto copy = std::make_unique<Vehicle>();
    // A tuning field added to the class must be added to this list too, or vehicles cloned from
    // the template silently keep the header's default instead of the tuned value.
    copy->m_maxSpeed = m_maxSpeed;
    copy->m_acceleration = m_acceleration;
    copy->m_collisionLookAheadDistance = m_collisionLookAheadDistance;
    copy->m_collisionRayLength = m_collisionRayLength;
    copy->m_cornerLookAheadDistance = m_cornerLookAheadDistance;
    copy->m_cornerSlowdownFactor = m_cornerSlowdownFactor;
    copy->m_damagedRoadSpeed = m_damagedRoadSpeed;
    copy->m_newCitizenSprite = m_newCitizenSprite;
    copy->m_adWatchSprite = m_adWatchSprite;
    copy->m_newDeliverySprite = m_newDeliverySprite;
    copy->m_unHappyColor = m_unHappyColor;
    copy->m_unHappyLeaveBuffer = m_unHappyLeaveBuffer;
    copy->m_timeBetweenUnhappyCitizens = m_timeBetweenUnhappyCitizens;
    copy->m_extraHappiness = m_extraHappiness;
    copy->m_happinessTargets = m_happinessTargets;
    copy->m_targetWarningTimes = m_targetWarningTimes;
    copy->m_targetLeaveTimes = m_targetLeaveTimes;
    copy->m_unHappyTickDownEmitTime = m_unHappyTickDownEmitTime;
    copy->m_satisfiedEmitTimeMin = m_satisfiedEmitTimeMin;
    copy->m_satisfiedEmitTimeMax = m_satisfiedEmitTimeMax;
    copy->m_needsNotMetEmitTimeMin = m_needsNotMetEmitTimeMin;
    copy->m_needsNotMetEmitTimeMax = m_needsNotMetEmitTimeMax;
    copy->m_happinessTickUpEmitTime = m_happinessTickUpEmitTime;
    copy->m_happinessBoostLength = m_happinessBoostLength;
    copy->m_likeDiscoveredDelay = m_likeDiscoveredDelay;
    copy->m_likesBuildingEmitTimeMin = m_likesBuildingEmitTimeMin;
    copy->m_likesBuildingEmitTimeMax = m_likesBuildingEmitTimeMax;
    copy->m_buildingUpgradeBoostRange = m_buildingUpgradeBoostRange;
    return copy;
}

Vehicle* Vehicle::Spawn(EntityType entityType, DriveType driveType) {
    Map* map = Map::Instance;
    assert(map != nullptr && "vehicles need a map");
    Vehicle* vehicle = map->CreateVehicle(driveType);
    // The identifier must be set before Init, which builds the object's name from it by way of
    // SetDriveType and NameObject.
    vehicle->m_spawnId = map->GetNextSpawnId();
    vehicle->Init(entityType, driveType);
    return vehicle;
}

Vehicle* Vehicle::Spawn(const Snapshot& data) {
    // -1 means the citizen was never warned; any other negative time means it was already due to leave.
    float timeUntilLeave = data.TimeUntilLeave;
    // Zero stands for "no countdown" from here on, so the -1 of a citizen without a warning is
    // folded into it and the timer below stays untouched.
    if (timeUntilLeave == -1.0f) {
        timeUntilLeave = 0.0f;
    }
    const EntityType entityType = Entity::GetEntityType(data.EntityType);
    // Without a database the data test is skipped and the type alone decides.
    const bool noData = VehicleDatabase::Instance != nullptr &&
                        VehicleDatabase::Instance->FindVehicleData(entityType) == nullptr;
    if (!Entity::IsDefined(entityType) || noData) {
        platform::Log::Error(platform::Format(
            "not spawning vehicle [{0}-{1}] because type is no longer valid", data.SpawnId, data.EntityType));
        return nullptr;
    }
    Map* map = Map::Instance;
    assert(map != nullptr && "vehicles need a map");
    const DriveType driveType = GetDriveType(data.DriveType);
    Vehicle* vehicle = map->CreateVehicle(driveType);
    // Identity, building identifiers and last count go in before Init, so the components
    // initialised there already see the saved values.
    vehicle->m_spawnId = data.SpawnId;
    vehicle->m_buildSpawnIdWork = data.BuildingSpawnIdWork;
    vehicle->m_buildSpawnIdRest = data.BuildingSpawnIdRest;
    vehicle->m_buildSpawnIdPlay = data.BuildingSpawnIdPlay;
    // The count indexes four-entry arrays such as m_targetLeaveTimes, so a damaged record must not
    // bring in a value outside 0 to 3.
    vehicle->m_lastActiveCount = std::clamp(data.LastActiveCount, 0, 3);
    vehicle->Init(entityType, driveType);
    // The level that Init leaves acts as a floor and 1 + m_extraHappiness as the ceiling. With the
    // default 0.2, a saved 1.5 becomes 1.2, and a saved 0.3 becomes 0.5 if Init left 0.5.
    vehicle->HappinessLevel =
        std::clamp(std::max(data.Happiness, vehicle->HappinessLevel), 0.0f, 1.0f + vehicle->m_extraHappiness);
    vehicle->LikesRevealed = data.LikesRevealed;
    // Turns the time left back into time elapsed. With the default times, a last count of 2 and 30
    // seconds left give 150 - 30 = 120 on the timer; an overdue -5 gives 155, already past the
    // limit.
    if (timeUntilLeave != 0.0f) {
        vehicle->m_unHappyTimer =
            vehicle->m_targetLeaveTimes[static_cast<size_t>(vehicle->m_lastActiveCount)] - timeUntilLeave;
    }
    // Already due to leave when saved: it leaves through the normal way (the event, the level refresh) once
    // the city runs, instead of vanishing from the save unseen.
    vehicle->m_leaveOnLoad = timeUntilLeave < 0.0f;
    return vehicle;
}

Vehicle::DriveType Vehicle::GetDriveType(std::string_view text) {
    if (std::optional<DriveType> parsed = platform::EnumParse<DriveType>(text)) {
        return *parsed;
    }
    platform::Log::Error("bad DriveType: " + std::string(text));
    // An unreadable drive type does not stop a load: the saved vehicle comes back as highway
    // traffic.
    return DriveType::Highway;
}

void Vehicle::Init(EntityType entityType, DriveType driveType) {
    m_map = Map::Instance;
    IsDriving = false;
    m_speed = 0.0f;
    m_entityType = entityType;
    m_driveType = driveType;
    m_vehicleData = VehicleDatabase::Instance != nullptr
                        ? VehicleDatabase::Instance->GetVehicleData(entityType)
                        : nullptr;
    m_vehicleModel = VehicleModel::Create(*this);
    m_vehicleAnimation = m_vehicleModel->GetAnimations();
    // Highway traffic's widgets are not depth-sorted.
    m_uiInfo = VehicleInfoPort::Get().SpawnInfoWidget(*this, driveType != DriveType::Highway,
                                                      GetGameObject()->GetName());
    m_audioSource = GetComponent<platform::AudioSource>();
    if (m_audioSource != nullptr) {
        // The clip is picked once per vehicle and only prepared here; UpdateIdleSound starts and
        // stops it.
        m_audioSource->SetClip(AudioManager::GetRandomClip(AudioType::CarIdle));
        m_audioSource->SetLoop(true);
    }
    SetTransformInvalid();
    m_map->RegisterVehicle(this);
    // Only empties the list and destroys nothing, so Init is meant for a vehicle that has no
    // components yet; SetDriveType is the way to replace them later.
    Components.clear();
    // Comes last because component Init may use the model, widget, sound and map registration set
    // up above. It also renames the widget, which was created under the object's earlier name.
    SetDriveType(driveType);
}

void Vehicle::SetDriveType(DriveType driveType) {
    // Only a commuter may keep the city's single leaving slot; any other type has to free it for
    // the next citizen.
    if (driveType != DriveType::Commute) {
        ReleaseLeavingSlot();
    }
    for (VehicleComponent* component : Components) {
        platform::Destroy(component);
    }
    Components.clear();
    m_typedComponents.fill(nullptr);
    // Raised before the new components are attached, so a loop further up the call stack sees that
    // its list is gone and stops.
    ++m_componentsGeneration;
    m_driveType = driveType;
    NameObject();
    // All components are attached before the first Init runs, so one can find another through
    // GetComponentOfKind whatever their order.
    AttachComponents(driveType);
    const uint32_t generation = m_componentsGeneration;
    // An Init may itself call SetDriveType. The inner call then initialises the newer list, and
    // this loop must not go on over it and initialise those components a second time.
    for (size_t i = 0; i < Components.size() && generation == m_componentsGeneration; ++i) {
        Components[i]->Init(this);
    }
    // These two types mark a citizen joining or quitting the commuters, so supply and demand are
    // worked out again.
    if (driveType == DriveType::LeaveCity || driveType == DriveType::Commute) {
        UpdateSupplyAndDemand();
    }
}

void Vehicle::AttachComponents(DriveType driveType) {
    for (VehicleComponentKind kind : ComponentKinds(driveType)) {
        VehicleComponentFactory::Factory factory = VehicleComponentFactory::Get(kind);
        VehicleComponent* component = factory != nullptr ? factory(*GetGameObject()) : nullptr;
        // A kind without a factory, or whose factory makes nothing, is skipped; its typed slot
        // stays null, so callers of CollectComp and the like must expect null.
        if (component == nullptr) {
            continue;
        }
        Components.push_back(component);
        m_typedComponents[static_cast<size_t>(kind)] = component;
    }
}

// Runs at every change of drive type so that the suffix follows it: spawn identifier 12 gives a
// name that starts with "ID12" and ends in "(in queue)" while the citizen waits. The widget, if
// there is one, gets the same name.
void Vehicle::NameObject() {
    const char* pattern = "ID{0} {1}";
    if (m_driveType == DriveType::LeaveCity) {
        pattern = "ID{0} {1} (leaving)";
    } else if (m_driveType == DriveType::QueueCommute) {
        pattern = "ID{0} {1} (in queue)";
    }
    GetGameObject()->SetName(platform::Format(pattern, m_spawnId, m_entityType));
    if (platform::Component* widget = m_uiInfo.Get(); widget != nullptr) {
        VehicleInfoPort::Get().RenameInfoWidget(*widget, GetGameObject()->GetName());
    }
}

void Vehicle::Despawn() {
    if (m_despawned || GetGameObject()->IsDestroying()) {
        return;
    }
    StopAllRoutines();
    ReleaseLeavingSlot();
    if (m_leaveShown) {
        CitizenMoodPort::Get().RemoveLeaving(*this);
    }
    // Must be sent before m_despawned is set, because SendMessage delivers nothing to a despawned
    // vehicle.
    SendMessage(VehicleMessage::OnDespawn);
    if (platform::Component* widget = m_uiInfo.Get(); widget != nullptr) {
        VehicleInfoPort::Get().DespawnInfoWidget(*widget);
    }
    m_uiInfo = nullptr;
    ReleaseDeliverySlot(*this);
    // Set ahead of the clean-up below so that component loops still running further up stop, and
    // so that OnDestroy does not repeat the tile removal.
    m_despawned = true;
    SetRoadLineSegment(nullptr, 0.0f);
    SetTilePos(Invalid::TilePos);
    if (m_entityType != EntityType::None && m_map != nullptr) {
        m_map->DeregisterVehicle(this);
    }
    // Covers a commuter removed directly; for a car that is leaving, SetDriveType already
    // refreshed the figures when it switched to LeaveCity.
    if (m_driveType == DriveType::Commute) {
        UpdateSupplyAndDemand();
    }
    if (m_vehicleModel != nullptr) {
        m_vehicleModel->Destroy();
        m_vehicleModel = nullptr;
        // The animations were obtained from the model, so the pointer is dropped together with it.
        m_vehicleAnimation = nullptr;
    }
    platform::Destroy(GetGameObject());
}

// The map may go before the vehicle when a scene ends. The stored pointer is therefore only
// compared with the current instance, and the tile lists are left alone if they differ.
void Vehicle::OnDestroy() {
    // Destroyed without a despawn (the whole scene going): the registry must not keep a dead entry.
    if (!m_despawned && m_map != nullptr && Map::Instance == m_map) {
        m_despawned = true;
        SetTilePos(Invalid::TilePos);
    }
}

// Route, position, speed and food level are not saved: a restored vehicle starts from Init,
// standing still and without a place. Types are stored as names, which Spawn parses again.
Vehicle::Snapshot Vehicle::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.SpawnId = m_spawnId;
    snapshot.EntityType = platform::EnumToString(m_entityType);
    snapshot.DriveType = platform::EnumToString(m_driveType);
    snapshot.BuildingSpawnIdWork = m_buildSpawnIdWork;
    snapshot.BuildingSpawnIdRest = m_buildSpawnIdRest;
    snapshot.BuildingSpawnIdPlay = m_buildSpawnIdPlay;
    snapshot.Happiness = HappinessLevel;
    snapshot.TimeUntilLeave = GetTimeUntilLeave();
    snapshot.LastActiveCount = m_lastActiveCount;
    snapshot.LikesRevealed = LikesRevealed;
    return snapshot;
}

void Vehicle::ComponentAction(const std::function<void(VehicleComponent&)>& action) {
    const uint32_t generation = m_componentsGeneration;
    // The size is read again on each round, so a component appended by AddBehaviour during the
    // walk is visited too; appending does not change the generation.
    for (size_t i = 0; i < Components.size(); ++i) {
        if (generation != m_componentsGeneration || m_despawned) {
            return;
        }
        action(*Components[i]);
    }
}

void Vehicle::SendMessage(VehicleMessage msg, const std::any& data) {
    const uint32_t generation = m_componentsGeneration;
    for (size_t i = 0; i < Components.size(); ++i) {
        // Tested before each call, since the component just called may have replaced the list or
        // despawned the vehicle.
        if (generation != m_componentsGeneration || m_despawned) {
            return;
        }
        Components[i]->Message(msg, data);
    }
}

void Vehicle::SetTilePos(Vector2i tilePos) {
    const Vector2i old = m_tilePos;
    // Stored before the map is told, so code that asks for TilePos during UpdateTiles gets the new
    // tile; the old one is passed separately.
    m_tilePos = tilePos;
    if (Map::Instance != nullptr) {
        Map::Instance->UpdateTiles(this, old, tilePos);
    }
}

platform::Vector3 Vehicle::Position() const {
    return GetTransform()->Position();
}

void Vehicle::SetPosition(platform::Vector3 position) {
    // A move from outside the route makes the remembered route placement stale, so the flag must
    // fall with every direct change of position or rotation.
    m_placedOnLine = false;
    GetTransform()->SetPosition(position);
}

platform::Quaternion Vehicle::Rotation() const {
    return GetTransform()->Rotation();
}

void Vehicle::SetRotation(platform::Quaternion rotation) {
    m_placedOnLine = false;
    GetTransform()->SetRotation(rotation);
}

bool Vehicle::IsPlacedInWorld() const {
    return !(Position() == Invalid::WorldPos);
}

bool Vehicle::IsInPlayGrid() const {
    return m_map != nullptr && m_map->IsInPlayGrid(TilePos());
}

bool Vehicle::IsOnHighway() const {
    return m_map != nullptr && m_map->IsOnHighway(TilePos());
}

void Vehicle::OnSelected() {
    if (m_driveType == DriveType::Commute) {
        CitizenThoughtsPort::Get().Show(this);
    }
}

void Vehicle::OnCollect() {
    SendMessage(VehicleMessage::AskToCollect);
}

Building* Vehicle::ParkedAtBuilding() const {
    return m_parkedAtBuilding.Get();
}

void Vehicle::SetParkedAtBuilding(Building* building) {
    m_parkedAtBuilding = building;
}

void Vehicle::Update() {
    if (m_despawned) {
        return;
    }
    const float deltaTime = platform::Time::DeltaTime();
    // A one-shot switch: it is cleared first, so the change to LeaveCity happens once.
    if (m_testLeave) {
        m_testLeave = false;
        SetDriveType(DriveType::LeaveCity);
    }
    // ShowPath is a request for a single frame. It is used and cleared here, so whoever wants the
    // path visible must set it again every frame, and a request made in a Tick shows in the next
    // frame.
    EnablePathMesh(ShowPath);
    ShowPath = false;
    if (IsDriving) {
        AdvanceAlongRoute(deltaTime);
    }
    UpdateIdleSound(IsDriving && m_vehicleModel != nullptr && m_vehicleModel->VehicleVisible(), deltaTime);
    if (m_vehicleModel != nullptr) {
        // Only a commuter that is not driving has its lights off.
        m_vehicleModel->LightsOn = m_driveType != DriveType::Commute || IsDriving;
        const Session& session = Session::Current();
        // On the title screen and during the intro happiness stands still, so no citizen's unhappy
        // timer is advanced from here; a pending highlight request also waits.
        if (!session.IsTitleScreen() && !session.IsGameIntro()) {
            // Cleared each frame, so the effect lasts only while something sets it again before
            // ApplySettings.
            m_vehicleModel->UnhappyEffect = false;
            if (m_driveType == DriveType::Commute) {
                UpdateHappiness(deltaTime);
            }
            m_vehicleModel->Highlighted = EnableDebugHighlightThisFrame;
            EnableDebugHighlightThisFrame = false;
            // The type is tested afresh, so a change made inside UpdateHappiness is respected.
            if (m_driveType == DriveType::Commute) {
                UpdateWarningBubble();
            }
        }
        m_vehicleModel->ApplySettings();
    }
    // Taken only now, after the steps above that may switch the drive type, so that the Ticks go
    // to the current components; a despawn up there is caught by m_despawned.
    const uint32_t generation = m_componentsGeneration;
    for (size_t i = 0; i < Components.size(); ++i) {
        if (generation != m_componentsGeneration || m_despawned) {
            return;
        }
        Components[i]->Tick();
    }
}

// Fades the engine sound at one volume unit per second, so silence to full takes a second. A car
// that sets off again during a fade-out climbs from the volume it had reached instead of
// restarting.
void Vehicle::UpdateIdleSound(bool wanted, float deltaTime) {
    platform::AudioSource* source = m_audioSource;
    if (source == nullptr) {
        return;
    }
    const bool playing = source->IsPlaying();
    if (wanted && !playing) {
        source->SetVolume(0.0f);
        source->Play();
    } else if (wanted && source->Volume() < 1.0f) {
        source->SetVolume(std::min(source->Volume() + deltaTime, 1.0f));
    } else if (!wanted && playing) {
        // Stopping takes one more frame after silence: at volume 0.05 and a step of 0.1 this call
        // sets 0, and the next one stops the source.
        if (source->Volume() <= 0.0f) {
            source->Stop();
        } else {
            source->SetVolume(std::max(source->Volume() - deltaTime, 0.0f));
        }
    }
}

void Vehicle::LateUpdate() {
    if (m_despawned || !IsDriving) {
        return;
    }
    // Runs after the frame's movement, so a new speed can first move the car in the next Update. A
    // car that is not driving keeps its last m_speed here.
    UpdateSpeed(platform::Time::DeltaTime());
}
