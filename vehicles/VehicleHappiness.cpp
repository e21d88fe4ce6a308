/*
 * Moves a vehicle's happiness toward the target its commute component gives and turns the result
 * into particles, a thought bubble and, in the end, a departure from the city. UpdateHappiness is
 * the per-step entry: it picks a direction, lets UpdateHappinessFeedback emit, moves the level and
 * then runs the leave countdown. That countdown shares the static s_leavingCar among vehicles, so
 * one car at a time can be on its way to leaving. Meeting a favourite building feeds back through
 * HappinessBoost, and the feedback timer also decides how long such a meeting counts.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "map/Map.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "progression/GoalManager.h"
#include "render/ParticlesManager.h"
#include "services/Analytics.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenMoodPort.h"
#include "vehicles/CommuteComponent.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleInfoPort.h"
#include "vehicles/VehicleModel.h"

#include <algorithm>

namespace {

constexpr float kLeavingAlertDelay = 3.0f;
constexpr float kEnteredCityBoostDelay = 0.4f;

bool IsTitleScreen() {
    return Session::Current().IsTitleScreen();
}

bool IsTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

ParticlesManager* Particles() {
    return ParticlesManager::Instance;
}

// Keeps a building count within 0 to 3, so the warning and leave time tables need an entry for
// each of those four counts.
size_t Index(int count) {
    return static_cast<size_t>(std::clamp(count, 0, 3));
}

// Stricter than the test in ActiveBuildingCountNow, which looks at power but not at the road
// connection.
bool Accessible(const Building* building) {
    return building != nullptr && building->IsConnectedToCity && building->PowerLevel() > 0.0f;
}

} // namespace

EntityType Vehicle::FavouriteThing() const {
    const CitizenData* citizen = m_vehicleData != nullptr ? m_vehicleData->GetCitizenData() : nullptr;
    return citizen != nullptr ? citizen->m_favouriteThing : EntityType::None;
}

// Without food only the home counts, powered or not, so the result is 0 or 1. With food, play,
// rest and work each add one if assigned and powered: a powered home and a powered workplace
// without leisure give 2.
int Vehicle::ActiveBuildingCountNow() const {
    if (m_foodLevelMain <= 0.0f) {
        return m_buildingRest.Get() != nullptr ? 1 : 0;
    }
    int count = 0;
    for (const platform::Ref<Building>* role : {&m_buildingPlay, &m_buildingRest, &m_buildingWork}) {
        const Building* building = role->Get();
        count += building != nullptr && building->PowerLevel() > 0.0f ? 1 : 0;
    }
    return count;
}

// Reading the count has a side effect: a rise above the last stored count clears the unhappy
// timer, so going from 1 to 2 restarts the patience while going from 2 to 1 only stores the lower
// value. The starving case returns early and leaves m_lastActiveCount alone. Const callers must
// use ActiveBuildingCountNow.
int Vehicle::GetActiveBuildingCount() {
    const int count = ActiveBuildingCountNow();
    if (m_foodLevelMain <= 0.0f) {
        return count;
    }
    if (count > m_lastActiveCount) {
        ResetUnHappyTimer();
    }
    m_lastActiveCount = count;
    return count;
}

// During a boost the full bonus applies. Afterwards it follows the share of favourite buildings on
// the map: with 2 placed and 4 required, half of m_extraHappiness. LikesCount and LikesMax are
// refreshed only when the code gets past both early returns.
float Vehicle::GetExtraHappinessMax() {
    if (m_happinessBoostTimer > 0.0f) {
        return m_extraHappiness;
    }
    const EntityType favourite = FavouriteThing();
    if (favourite == EntityType::None) {
        return 0.0f;
    }
    const CitizenData* citizen = m_vehicleData->GetCitizenData();
    LikesCount = m_map != nullptr ? m_map->GetBuildingCount(favourite) : 0;
    LikesMax = citizen->m_favouritesRequired;
    // A citizen that requires no favourites would otherwise cause a division by zero.
    return LikesMax != 0 ? m_extraHappiness * static_cast<float>(LikesCount) / static_cast<float>(LikesMax)
                         : 0.0f;
}

float Vehicle::GetTargetWarningTime() {
    return m_targetWarningTimes[Index(GetActiveBuildingCount())];
}

float Vehicle::GetTargetLeaveTime() {
    return m_targetLeaveTimes[Index(GetActiveBuildingCount())];
}

// Gives -1 while no countdown is running. Being const, it cannot reset the timer, so it treats a
// risen count as the reset GetActiveBuildingCount would make. With a warning time of 60, a leave
// time of 90 and a timer at 70, the result is 20.
float Vehicle::GetTimeUntilLeave() const {
    const int count = ActiveBuildingCountNow();
    if (m_foodLevelMain > 0.0f && count > m_lastActiveCount) {
        return -1.0f;
    }
    if (m_unHappyTimer <= m_targetWarningTimes[Index(count)]) {
        return -1.0f;
    }
    return m_targetLeaveTimes[Index(count)] - m_unHappyTimer;
}

void Vehicle::UpdateHappiness(float deltaTime) {
    const auto* commute = dynamic_cast<const CommuteComponent*>(CommuteComp());
    if (commute == nullptr) {
        return;
    }
    // A departure flagged with m_leaveOnLoad is held back until loading has finished, and then
    // replaces the normal update for that step.
    if (m_leaveOnLoad) {
        if (GameContext::Instance != nullptr && GameContext::Instance->IsLoading()) {
            return;
        }
        m_leaveOnLoad = false;
        LeaveNow();
        return;
    }
    HappinessTarget = commute->HappinessTarget();
    m_happinessBoostTimer -= deltaTime;
    const CommuteManager* manager = CommuteManager::Instance;
    // The bonus lets happiness exceed 1, so the upper bound here is 1 plus m_extraHappiness, not
    // 1.
    const float level = std::clamp(HappinessLevel, 0.0f, 1.0f + m_extraHappiness);
    float rate = 0.0f;
    int direction = 0;
    if (level < HappinessTarget) {
        // The rate is per unit of deltaTime. With the fallback of 0.05, climbing from 0.4 to 0.5
        // takes 2 seconds.
        rate = manager != nullptr ? manager->m_happinessIncreaseRate : 0.05f;
        direction = 1;
    } else if (level > HappinessTarget) {
        rate = manager != nullptr ? manager->m_happinessDecreaseRate : 0.05f;
        direction = -1;
    }
    // Runs before the level moves, so the particles reflect the level at the start of this step.
    UpdateHappinessFeedback(direction, deltaTime);
    if (rate != 0.0f) {
        HappinessLevel = std::clamp(platform::Mathf::MoveTowards(level, HappinessTarget, rate * deltaTime),
                                    0.0f, 1.0f + m_extraHappiness);
    }
    if (!IsTutorial()) {
        CheckHappinessLeave(deltaTime);
    }
}

// Adds to the unhappy timer while fewer than three buildings are active. Past the warning time the
// car tries to take the leaving slot, and past the leave time it goes.
void Vehicle::CheckHappinessLeave(float deltaTime) {
    if (m_driveType != DriveType::Commute) {
        return;
    }
    // Must come before the timer is advanced, because a risen count resets the timer here.
    const int count = GetActiveBuildingCount();
    if (count >= 3) {
        return;
    }
    m_unHappyTimer += deltaTime;
    const float warning = m_targetWarningTimes[Index(count)];
    if (m_unHappyTimer <= warning) {
        return;
    }
    const Vehicle* holder = LeavingCar();
    if (holder != nullptr && holder != this) {
        // Another car holds the slot, so this one steps back and tries again later. With a warning
        // time of 60 and a gap of 10 the timer drops to 50, which means a little over 10 more
        // seconds of unhappiness before the next attempt.
        m_unHappyTimer = warning - m_timeBetweenUnhappyCitizens;
        return;
    }
    if (m_vehicleModel != nullptr) {
        m_vehicleModel->UnhappyEffect = true;
    }
    if (holder == nullptr) {
        s_leavingCar = this;
        CitizenMoodPort::Get().RegisterLeavingAlert(*this, kLeavingAlertDelay);
        if (Analytics::Instance != nullptr) {
            Analytics::Instance->CitizenUnhappy();
        }
    }
    // Time alone is not enough: LeaveCallback must have set m_leaveShown, so the car does not go
    // before its leaving notice was shown.
    if (m_unHappyTimer > m_targetLeaveTimes[Index(count)] && m_leaveShown) {
        LeaveNow();
    }
}

// Changing the drive type also ends the countdown, since CheckHappinessLeave ignores cars that are
// not commuting. The slot is given up so that another unhappy car can take it.
void Vehicle::LeaveNow() {
    SetDriveType(DriveType::LeaveCity);
    if (CommuteManager::Instance != nullptr) {
        CommuteManager::Instance->CommuterLeaving(this);
    }
    ReleaseLeavingSlot();
}

void Vehicle::Evict() {
    LeaveNow();
}

// Does nothing unless this car holds the slot, so callers need not check first and cannot free
// another car's slot.
void Vehicle::ReleaseLeavingSlot() {
    if (s_leavingCar.Get() != this) {
        return;
    }
    s_leavingCar = nullptr;
    CitizenMoodPort::Get().RemoveLeavingAlert(*this);
}

void Vehicle::LeaveCallback() {
    m_leaveShown = true;
    CitizenMoodPort::Get().ShowLeaving(*this);
}

// Also gives up the leaving slot and withdraws the notice, if one was shown, so a later countdown
// has to show it again before the car may leave.
void Vehicle::ResetUnHappyTimer() {
    m_unHappyTimer = 0.0f;
    ReleaseLeavingSlot();
    if (m_leaveShown) {
        CitizenMoodPort::Get().RemoveLeaving(*this);
    }
    m_leaveShown = false;
}

void Vehicle::BuildingUpgraded() {
    HappinessBoost();
}

// The feedback call with direction 1 gives an upward burst at once if the direction changed or the
// emit timer ran out. It is skipped while a like is active, because that has its own particles.
void Vehicle::HappinessBoost() {
    m_happinessBoostTimer = m_happinessBoostLength;
    if (!LikesAchieved) {
        UpdateHappinessFeedback(1, platform::Time::DeltaTime());
    }
}

void Vehicle::VehicleEnteredCity() {
    Invoke(this, &Vehicle::HappinessBoost, kEnteredCityBoostDelay);
}

void Vehicle::NewBuildingPlaced(EntityType buildingType) {
    const EntityType favourite = FavouriteThing();
    if (LikesRevealed || favourite == EntityType::None || buildingType != favourite) {
        return;
    }
    // Set before the delayed call, so a second favourite placed during the delay does not announce
    // the discovery again.
    LikesRevealed = true;
    Invoke(this, &Vehicle::ShowLikeDiscovered, m_likeDiscoveredDelay);
}

void Vehicle::CheckLikedBuildings() {
    const EntityType favourite = FavouriteThing();
    if (LikesRevealed || favourite == EntityType::None || m_map == nullptr) {
        return;
    }
    const BuildingList& all = m_map->AllBuildings();
    const bool onMap = std::any_of(all.begin(), all.end(), [&](const platform::Ref<Building>& building) {
        return building != nullptr && building->m_entityType == favourite;
    });
    if (onMap) {
        LikesRevealed = true;
        Invoke(this, &Vehicle::ShowLikeDiscovered, m_likeDiscoveredDelay);
    }
}

void Vehicle::ShowLikeDiscovered() {
    CitizenMoodPort::Get().ShowLikeDiscovered(*this);
}

// Compares the given segment with the stored m_segment, so it has to run before m_segment is
// replaced; otherwise no move is seen. A car that neither moved nor is parked keeps its like
// state.
void Vehicle::CheckLikedBuildings(const RoadLineSegment* segment) {
    if (IsTitleScreen() || m_map == nullptr) {
        return;
    }
    if (FavouriteThing() == EntityType::None) {
        LikesAchieved = false;
        return;
    }
    const bool moved = segment != nullptr && (!m_hasSegment || !(segment->TilePos() == m_segment.TilePos()) ||
                                              segment->InPoint() != m_segment.InPoint() ||
                                              segment->OutPoint() != m_segment.OutPoint());
    if (moved) {
        CheckLikedDriving(segment->TilePos());
    } else if (const Building* parked = ParkedAtBuilding()) {
        CheckLikedParked(*parked);
    }
}

bool Vehicle::CheckLikedDriving(Vector2i tile) {
    for (const platform::Ref<Building>& liked : m_map->GetBuildings(FavouriteThing())) {
        if (liked != nullptr && liked->AdjacentToBuilding(tile)) {
            OnLikedBuildingMet(false);
            return true;
        }
    }
    // A like outlasts the tile it was met on: OnLikedBuildingMet sets this timer to the boost
    // length, and the like is dropped only once it has fallen below zero.
    if (m_happinessFeedbackTimer < 0.0f) {
        LikesAchieved = false;
        m_parkedNearLikedBuilding = false;
    }
    return false;
}

bool Vehicle::CheckLikedParked(const Building& parked) {
    for (const platform::Ref<Building>& liked : m_map->GetBuildings(FavouriteThing())) {
        if (liked != nullptr && parked.BuildingAdjacentToBuilding(*liked)) {
            OnLikedBuildingMet(true);
            return true;
        }
    }
    if (m_happinessFeedbackTimer < 0.0f) {
        LikesAchieved = false;
        m_parkedNearLikedBuilding = false;
    }
    return false;
}

void Vehicle::OnLikedBuildingMet(bool parked) {
    if (!LikesAchieved) {
        if (ParticlesManager* particles = Particles()) {
            particles->PlaySingleLikesParticles(GetTransform());
        }
        // Called while LikesAchieved is still false, because HappinessBoost skips its burst once
        // the flag is set. The feedback timer is written last since the boost may change it.
        HappinessBoost();
    }
    m_parkedNearLikedBuilding = parked;
    LikesAchieved = true;
    m_happinessFeedbackTimer = m_happinessBoostLength;
}

void Vehicle::UpdateHappinessFeedback(int direction, float deltaTime) {
    if (IsTitleScreen()) {
        return;
    }
    const bool changed = direction != m_happinessDirection;
    m_happinessDirection = direction;
    m_happinessFeedbackTimer -= deltaTime;
    // Emits on a change of direction at once, otherwise only when the timer has run out.
    if (!changed && m_happinessFeedbackTimer >= 0.0f) {
        return;
    }
    ParticlesManager* particles = Particles();
    platform::Transform* self = GetTransform();
    const float level = std::clamp(HappinessLevel, 0.0f, 1.0f + m_extraHappiness);
    if (LikesAchieved) {
        if (ParkedAtBuilding() != nullptr && m_parkedNearLikedBuilding) {
            m_happinessFeedbackTimer =
                platform::Random::Range(m_likesBuildingEmitTimeMin, m_likesBuildingEmitTimeMax);
            if (particles != nullptr) {
                particles->PlaySingleLikesParticles(self);
            }
        }
        // A driving car does not restart the timer here, so it runs below zero and lets
        // CheckLikedDriving end the like.
        return;
    }
    if (direction == 0 && level < 1.0f) {
        m_happinessFeedbackTimer =
            platform::Random::Range(m_needsNotMetEmitTimeMin, m_needsNotMetEmitTimeMax);
        if (particles != nullptr) {
            particles->PlaySingleUnHappyParticles(self);
        }
    } else if (direction == 0) {
        m_happinessFeedbackTimer = platform::Random::Range(m_satisfiedEmitTimeMin, m_satisfiedEmitTimeMax);
        if (particles != nullptr) {
            particles->PlaySingleHappyParticles(self);
        }
    } else if (direction > 0) {
        m_happinessFeedbackTimer = m_happinessTickUpEmitTime;
        if (particles != nullptr) {
            particles->PlayHappyParticles(self);
        }
    } else if (level < 1.0f) {
        m_happinessFeedbackTimer = m_unHappyTickDownEmitTime;
        if (particles != nullptr) {
            particles->PlayUnHappyParticles(self);
        }
    }
}

// The widget is told only when the bubble changes.
void Vehicle::SetBubble(platform::Component& widget, platform::SpritePtr sprite, platform::SpritePtr sub,
                        bool shown) {
    // Sprites are compared by pointer.
    if (shown == m_bubble.Shown && sprite == m_bubble.Sprite && sub == m_bubble.Sub) {
        return;
    }
    m_bubble = {shown, sprite, sub};
    if (shown) {
        VehicleInfoPort::Get().ShowThoughtBubble(widget, sprite, sub);
    } else {
        VehicleInfoPort::Get().HideCollect(widget);
    }
}

void Vehicle::UpdateWarningBubble() {
    platform::Component* widget = m_uiInfo.Get();
    if (widget == nullptr) {
        return;
    }
    VehicleInfoPort& info = VehicleInfoPort::Get();
    const platform::GameObject* citizen =
        m_vehicleModel != nullptr ? m_vehicleModel->m_goCitizen.Get() : nullptr;
    const bool citizenShown = citizen != nullptr && citizen->ActiveSelf();
    const bool editing = BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsEditMode();
    const CommuteManager* manager = CommuteManager::Instance;
    // A parked car shows no bubble until its citizen has appeared, since the bubble then belongs
    // above the figure.
    if (m_driveType != DriveType::Commute || editing || CitizenMoodPort::Get().IsCitizenDialogOpen() ||
        manager == nullptr || (ParkedAtBuilding() != nullptr && !citizenShown)) {
        SetBubble(*widget, nullptr, nullptr);
        return;
    }
    const CommuteManager::StatusSprites& sprites = manager->m_statusSprites;
    const Building* building = nullptr;
    platform::SpritePtr sprite;
    bool checksBuilding = true;
    switch (manager->GlobalCommuteTarget()) {
    case WRPType::Work:
        building = m_buildingWork.Get();
        sprite = sprites.NeedWork;
        break;
    case WRPType::Rest:
        building = m_buildingRest.Get();
        sprite = sprites.NeedHouse;
        break;
    case WRPType::Play:
        building = m_buildingPlay.Get();
        sprite = sprites.NeedLeisure;
        break;
    default:
        checksBuilding = false;
        break;
    }
    // Trouble with the current commute target takes priority over hunger. A building without road
    // and power shows the broken road, as the connection is tested first; with no building
    // assigned there is no second sprite.
    if (checksBuilding && !Accessible(building)) {
        platform::SpritePtr sub;
        if (building != nullptr) {
            sub = !building->IsConnectedToCity ? sprites.BrokenRoad : sprites.NoPowerAtTarget;
        }
        SetBubble(*widget, sprite, sub, true);
    } else if (m_foodLevelMain <= 0.0f) {
        SetBubble(*widget, sprites.NoFood, nullptr, true);
    } else {
        SetBubble(*widget, nullptr, nullptr);
    }
    if (citizenShown) {
        const platform::Vector2 height = ExtentsY();
        // Lifts the widget by the car's height plus 0.8: extents of 0.1 and 1.3 put it 2.0 above
        // the figure's position.
        info.MoveInfoWidget(*widget, citizen->GetTransform()->Position() +
                                         platform::Vector3::Up() * (height.y - height.x + 0.8f));
    }
}
