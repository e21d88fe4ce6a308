#pragma once

#include "core/EntityType.h"
#include "core/Invalid.h"
#include "core/Vector2i.h"
#include "core/WRPType.h"
#include "map/RoadLineSegment.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/storage/JsonRecord.h"
#include "platform/text/EnumNames.h"
#include "platform/ui/Sprite.h"
#include "vehicles/VehicleComponent.h"
#include "vehicles/VehicleRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Building;
class Map;
class RoadLine;
class VehicleAnimations;
class VehicleData;
class VehicleModel;

namespace platform {
class AudioSource;
class GameObject;
} // namespace platform

// A car or truck on the map. Its behaviour lives in the components its drive type attaches; the vehicle
// owns what they share (identity, route and position, commute buildings, food, happiness, model, sound)
// and drives them: a frame step that ends in their Tick, messages broadcast in attachment order, and a
// late step that sets the speed from their speed factors. Tuning comes from the map's vehicle template.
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

    enum class CommuteStatus : int32_t {
        Ok = 0,
        NoBuilding = 1,
        NoRoadToBuilding = 2,
        NoPowerAtBuilding = 3,
        DisasterAtBuilding = 4,
    };

    using Snapshot = VehicleRecord;

    Vehicle();
    ~Vehicle() override;

    static constexpr float RoadSurfaceY = 0.0625f;
    static constexpr float DebugLineHeight = 0.5f;

    // The behaviour kinds a drive type attaches, in attachment order; empty outside 1 to 7.
    static std::span<const VehicleComponentKind> ComponentKinds(DriveType driveType);

    // A new vehicle with a fresh spawn identifier.
    static Vehicle* Spawn(EntityType entityType, DriveType driveType);
    // A saved commuter; null when the record says it was already due to leave, or names a type that does
    // not parse or has no data (logged).
    static Vehicle* Spawn(const Snapshot& data);
    // Unknown names log "bad DriveType: <text>" and yield Highway.
    static DriveType GetDriveType(std::string_view text);

    void Init(EntityType entityType, DriveType driveType);
    // Replaces every behaviour, also for the same drive type. Safe from inside a broadcast or a Tick: the
    // old components are destroyed at the end of the frame and the running broadcast stops.
    void SetDriveType(DriveType driveType);
    void Despawn();
    bool IsDespawned() const { return m_despawned; }
    Snapshot TakeSnapshot() const;

    // Runs the action with each behaviour in attachment order. Stops when the list is replaced or the
    // vehicle despawned part way.
    void ComponentAction(const std::function<void(VehicleComponent&)>& action);
    void SendMessage(VehicleMessage msg, const std::any& data = {});
    // Adds a behaviour to the vehicle's object and to Components, then initialises it.
    template <typename T>
    T* AddBehaviour() {
        T* component = GetGameObject()->AddComponent<T>();
        Components.push_back(component);
        component->Init(this);
        return component;
    }
    VehicleComponent* GetComponentOfKind(VehicleComponentKind kind) const {
        return m_typedComponents[static_cast<size_t>(kind)];
    }
    VehicleComponent* CollectComp() const { return GetComponentOfKind(VehicleComponentKind::Collect); }
    VehicleComponent* CommuteComp() const { return GetComponentOfKind(VehicleComponentKind::Commute); }
    VehicleComponent* HighwayComp() const { return GetComponentOfKind(VehicleComponentKind::Highway); }
    VehicleComponent* QueueComp() const { return GetComponentOfKind(VehicleComponentKind::Queue); }
    VehicleComponent* DeliveryComp() const { return GetComponentOfKind(VehicleComponentKind::Delivery); }
    VehicleComponent* LeaveCityComp() const { return GetComponentOfKind(VehicleComponentKind::LeaveCity); }
    VehicleComponent* AdWatchComp() const { return GetComponentOfKind(VehicleComponentKind::AdWatch); }

    // The tile the map lists the vehicle on, Invalid.TilePos without one. Moving to another tile keeps
    // the map's per-tile lists in step.
    Vector2i TilePos() const { return m_tilePos; }
    void SetTilePos(Vector2i tilePos);
    Vector2i TilePosBefore() const { return m_hasSegment ? m_segment.TilePosBefore() : Invalid::TilePos; }
    Vector2i TilePosAfter() const { return m_hasSegment ? m_segment.TilePosAfter() : Invalid::TilePos; }
    bool HasSegment() const { return m_hasSegment; }
    const RoadLineSegment* Segment() const { return m_hasSegment ? &m_segment : nullptr; }
    platform::Vector3 Position() const;
    void SetPosition(platform::Vector3 position);
    platform::Quaternion Rotation() const;
    void SetRotation(platform::Quaternion rotation);
    bool IsPlacedInWorld() const;
    bool IsInPlayGrid() const;
    bool IsOnHighway() const;

    void OnSelected();
    // The info widget's collect button.
    void OnCollect();
    void SetStatus_Commute(CommuteStatus status, WRPType wrpType) {
        (void)status;
        (void)wrpType;
    }

    // Happiness, likes and leaving.
    void BuildingUpgraded();
    void VehicleEnteredCity();
    void HappinessBoost();
    void NewBuildingPlaced(EntityType buildingType);
    // When the citizen is accepted: reveals its likes once if a favourite already stands on the map.
    void CheckLikedBuildings();
    // With the segment the vehicle moves to, before it is stored.
    void CheckLikedBuildings(const RoadLineSegment* segment);
    void ShowLikeDiscovered();
    // The scheduler's leaving alert has come up.
    void LeaveCallback();
    void ResetUnHappyTimer();
    // The player sends the citizen away.
    void Evict();
    bool IsLeaving() const { return m_leaveShown; }
    // The usable assigned buildings (1 or 0 when hungry); a rise resets the unhappy timer.
    int GetActiveBuildingCount();
    float GetExtraHappinessMax();
    // -1 until the unhappy timer passes the warning time, else the time left until the citizen leaves; a
    // count that has risen since the last evaluation counts as a reset timer.
    float GetTimeUntilLeave() const;
    float GetTargetWarningTime();
    float GetTargetLeaveTime();
    // The citizen that holds the one leaving slot of the city, or null.
    static Vehicle* LeavingCar() { return s_leavingCar.Get(); }
    // Above 0 means not hungry.
    float FoodLevel() const { return m_foodLevelMain; }
    void SetFoodLevelMain(float level) { m_foodLevelMain = level; }
    bool HappinessBoostActive() const { return m_happinessBoostTimer > 0.0f; }

    // The building at whose bay the vehicle stands now; null while driving.
    Building* ParkedAtBuilding() const;
    void SetParkedAtBuilding(Building* building);

    // Driving.
    void StartPath(WRPType commuteTarget);
    WRPType LastCommuteTarget() const { return m_lastCommuteTarget; }
    bool IsRoadOccupied() const;
    // A departure routine is still looking for a route or waiting to drive off.
    bool IsDeparting() const { return m_departureRoutine.IsValid() && IsRoutineRunning(m_departureRoutine); }
    // How long a departure waits for the road ahead before it drives off anyway.
    static constexpr float kDepartureWaitLimit = 10.0f;
    // Whether a route failure is also added in red to the on-screen debug text.
    enum class RouteFailureNotice : uint8_t { LogOnly, OnScreen };
    // A behaviour found no route: logs "vehicle [<spawn id>] <reason>" (the departure retries). Debug builds
    // with BreakOnRouteFailure set stop in the debugger; release builds compile the break away.
    void OnRouteFailure(std::string_view reason,
                        RouteFailureNotice notice = RouteFailureNotice::LogOnly) const;
    static inline bool BreakOnRouteFailure = false;
    void SetTransform(RoadLine& roadLine, float distanceAlongLine);
    void SetTransformInvalid();
    void SetRoadLineSegment(const RoadLineSegment* segment, float distanceAlongSegment);
    float CornerSpeedScale() const;
    // Which cars the collision test yields to: all, or only those moving this car's way (within 60
    // degrees), as while a give-way lets it on past a car that holds it from across or stands in its way:
    // it still never drives into the moving car ahead in its lane.
    enum class Yield : uint8_t { ToAll, ToSameWay };
    float CollisionSpeedScale(Yield yield = Yield::ToAll);
    float DamageSpeedScale() const { return OnDamagedRoad ? m_damagedRoadSpeed : 1.0f; }
    void CheckDamagedRoad(const RoadLineSegment* segment);
    void ResetDamage();
    void EnablePathMesh(bool state);
    // The route and the distance along it; the behaviours set both when they generate a path.
    RoadLine* GetRoadLine() const { return m_roadLine.get(); }
    void SetRoadLine(std::unique_ptr<RoadLine> roadLine);
    const std::array<platform::Vector2, 4>& BoxPoints2D() const { return m_boxPoints2D; }
    const std::array<platform::Vector2, 4>& Faces2D() const { return m_faces2D; }
    // The model's (min, max) extents along its right, up and forward axes.
    platform::Vector2 ExtentsX() const;
    platform::Vector2 ExtentsY() const;
    platform::Vector2 ExtentsZ() const;

    VehicleData* GetVehicleData() const { return m_vehicleData; }
    VehicleModel* GetVehicleModel() const { return m_vehicleModel; }
    // The in-world info widget (VehicleInfoPort), or null when the view made none.
    platform::Component* InfoWidget() const { return m_uiInfo.Get(); }
    VehicleAnimations* GetVehicleAnimations() const { return m_vehicleAnimation; }
    platform::AudioSource* GetAudioSource() const { return m_audioSource; }

    int64_t m_spawnId = 0;
    EntityType m_entityType = EntityType::None;
    float m_maxSpeed = 6.0f;
    float m_acceleration = 5.0f;
    float m_collisionLookAheadDistance = 0.5f;
    float m_collisionRayLength = 3.0f;
    float m_cornerLookAheadDistance = 4.0f;
    float m_cornerSlowdownFactor = 0.8f;
    float m_damagedRoadSpeed = 0.1f;
    bool m_testLeave = false;
    // The collect icons: a queued citizen, an advert-watch truck, any other truck.
    platform::SpritePtr m_newCitizenSprite;
    platform::SpritePtr m_adWatchSprite;
    platform::SpritePtr m_newDeliverySprite;
    // The pulse of an unhappy citizen's car; its alpha is driven by the model.
    platform::Color m_unHappyColor{0.92f, 0.16f, 0.14f, 1.0f};
    std::vector<VehicleComponent*> Components;
    DriveType m_driveType = DriveType::Highway;
    float m_speed = 0.0f;
    float m_distanceAlongLine = 0.0f;
    float m_distanceAlongSegment = 0.0f;
    platform::Ref<platform::GameObject> m_lineMeshObj;
    platform::Ref<Building> m_buildingWork;
    platform::Ref<Building> m_buildingRest;
    platform::Ref<Building> m_buildingPlay;
    int64_t m_buildSpawnIdWork = -1;
    int64_t m_buildSpawnIdRest = -1;
    int64_t m_buildSpawnIdPlay = -1;
    int m_happinessDirection = 0;
    float m_unHappyTimer = 0.0f;
    float m_unHappyLeaveBuffer = 10.0f;
    float m_timeBetweenUnhappyCitizens = 30.0f;
    float m_extraHappiness = 0.2f;
    int LikesCount = 0;
    int LikesMax = 0;
    bool m_leaveShown = false;
    platform::Vector3 CornerLookAheadPos;
    platform::Vector3 CollisionLookAheadPos;
    bool IsDriving = false;
    bool LikesAchieved = false;
    bool LikesRevealed = false;
    bool OnDamagedRoad = false;
    bool ShowPath = false;
    float HappinessLevel = 0.0f;
    float HappinessTarget = 0.0f;
    bool EnableDebugHighlightThisFrame = false;
    // By active building count 0 to 3.
    std::array<float, 4> m_happinessTargets{0.0f, 0.3f, 0.6f, 0.8f};
    std::array<float, 4> m_targetWarningTimes{60.0f, 90.0f, 120.0f, 150.0f};
    std::array<float, 4> m_targetLeaveTimes{90.0f, 120.0f, 150.0f, 180.0f};
    int32_t m_lastActiveCount = 0;
    float m_unHappyTickDownEmitTime = 5.0f;
    float m_satisfiedEmitTimeMin = 10.0f;
    float m_satisfiedEmitTimeMax = 17.0f;
    float m_needsNotMetEmitTimeMin = 4.0f;
    float m_needsNotMetEmitTimeMax = 8.0f;
    float m_happinessTickUpEmitTime = 5.0f;
    float m_happinessBoostLength = 3.0f;
    float m_likeDiscoveredDelay = 2.0f;
    float m_likesBuildingEmitTimeMin = 3.0f;
    float m_likesBuildingEmitTimeMax = 7.0f;
    // Radius in tiles within which a building upgrade boosts vehicles; read from the vehicle template.
    int32_t m_buildingUpgradeBoostRange = 5;
    float m_happinessFeedbackTimer = 0.0f;
    float m_happinessBoostTimer = 0.0f;
    bool m_parkedNearLikedBuilding = false;

    std::unique_ptr<platform::Component> Clone() const override;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class VehicleTestAccess;

    void AttachComponents(DriveType driveType);
    void NameObject();
    void UpdateIdleSound(bool wanted, float deltaTime);
    void UpdateSpeed(float deltaTime);
    void AdvanceAlongRoute(float deltaTime);
    void RebuildCollisionBox(platform::Vector2 forward, platform::Vector2 right);
    bool GoesSameWay(const Vehicle& other) const;
    // The lowest and highest tile a collision ray from `start` to `end` can find a vehicle on.
    std::pair<Vector2i, Vector2i> ReachableTiles(platform::Vector2 start, platform::Vector2 end) const;
    bool WithinReach(const Vehicle& other, platform::Vector2 start, platform::Vector2 end) const;
    bool PushedBackBy(const Vehicle& other, platform::Vector2 start, platform::Vector2 end, float& factor);
    // SetTransform in two halves: the segment at the distance (with its side effects) and the look-ahead
    // points, then the car's transform, box and widget; a placement left pending is made first when the
    // segment's side effects may read it.
    void FollowLine(RoadLine& roadLine, float distanceAlongLine);
    bool MayShowLikeAt(const RoadLineSegment& segment) const;
    void PlaceOnLine();
    // Places the car where the push backs of one collision check left it.
    void FinishPushBack();
    platform::Routine StartPathDelayed(WRPType commuteTarget);
    bool HeldAtDeparture() const;
    // Who stands where this car would join the road: a driving car, or an older car also waiting there.
    enum class StartSpot : uint8_t { Free, Driving, Waiting };
    StartSpot StartSpotTaken() const;
    bool Overlaps(const Vehicle& other) const;
    void DrawCollisionBox() const;
    void DestroyPathMesh();
    void PlaceInfoWidget();
    // Happiness.
    int ActiveBuildingCountNow() const;
    void UpdateHappiness(float deltaTime);
    void CheckHappinessLeave(float deltaTime);
    void LeaveNow();
    void ReleaseLeavingSlot();
    void UpdateHappinessFeedback(int direction, float deltaTime);
    void UpdateWarningBubble();
    void SetBubble(platform::Component& widget, platform::SpritePtr sprite, platform::SpritePtr sub,
                   bool shown = false);
    bool CheckLikedDriving(Vector2i tile);
    bool CheckLikedParked(const Building& parked);
    void OnLikedBuildingMet(bool parked);
    EntityType FavouriteThing() const;

    Map* m_map = nullptr;
    VehicleData* m_vehicleData = nullptr;
    VehicleModel* m_vehicleModel = nullptr;
    VehicleAnimations* m_vehicleAnimation = nullptr;
    platform::Ref<platform::Component> m_uiInfo;
    platform::AudioSource* m_audioSource = nullptr;
    std::array<VehicleComponent*, kVehicleComponentKindCount> m_typedComponents{};
    // Counts list replacements, so a broadcast notices one made by a component it called.
    uint32_t m_componentsGeneration = 0;
    std::unique_ptr<RoadLine> m_roadLine;
    RoadLineSegment m_segment;
    bool m_hasSegment = false;
    platform::Vector3 m_linePosition;
    platform::Quaternion m_lineRotation;
    bool m_placementPending = false;
    // What the last placement on the route put on the transform, while nothing else has moved it since.
    bool m_placedOnLine = false;
    platform::Vector3 m_placedPosition;
    platform::Quaternion m_placedRotation;
    std::array<platform::Vector2, 4> m_boxPoints2D{};
    std::array<platform::Vector2, 4> m_faces2D{};
    float m_foodLevelMain = 1.0f;
    platform::RoutineHandle m_departureRoutine;
    platform::Ref<Building> m_parkedAtBuilding;
    Vector2i m_tilePos = Invalid::TilePos;
    WRPType m_lastCommuteTarget = WRPType::None;
    bool m_despawned = false;
    // The thought bubble last put on the info widget.
    struct Bubble {
        bool Shown = false;
        platform::SpritePtr Sprite;
        platform::SpritePtr Sub;
    };
    Bubble m_bubble;
    // Saved past its leave time: leaves at its first frame step.
    bool m_leaveOnLoad = false;

    // The leaving slot: one citizen of the whole city at a time goes through the leaving warning.
    static inline platform::Ref<Vehicle> s_leavingCar;
};

PLATFORM_ENUM_MEMBERS(Vehicle::DriveType, Commute, Highway, QueueCommute, AutoDelivery, RewardDelivery,
                      LeaveCity, AdWatchDelivery);
