/*
 * Runs one saucer attack as a chain of routines. Attack resets the saucer, picks a reward and a
 * first building, then starts AttackSequence, which loops over approach, drain and departure and
 * ends in Leave. m_target and m_lastLevelRead carry results from one stage to the next, and a
 * missing target ends the loop. Taps come in through CheckSingleTouch, and m_attacking decides
 * whether they do damage. Defeat and Reset cut the chain short, so they must themselves undo what
 * a stopped routine leaves behind: camera lock, building state, beam contents and panel.
 */
#include "vehicles/Ufo.h"

#include "buildings/Resource.h"
#include "buildings/ResourcesGainedPort.h"
#include "core/GameContext.h"
#include "core/TouchInput.h"
#include "map/Map.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "render/ParticlesManager.h"
#include "services/Analytics.h"
#include "vehicles/DisasterAlertPort.h"
#include "vehicles/DisasterManager.h"
#include "vehicles/UfoPanelPort.h"

#include <algorithm>

using platform::NextFrame;
using platform::Routine;
using platform::Seconds;
using platform::Vector3;

namespace {

constexpr float kArriveDistance = 0.01f;
constexpr float kExitDistance = 0.1f;
constexpr float kExitRise = 10.0f;
// With kBackOffSpeed this gives a recoil of about 0.2 * 7 = 1.4 units before the saucer shoots
// off.
constexpr float kWindUpTime = 0.2f;
constexpr float kBackOffSpeed = 7.0f;
constexpr float kLeaveDelay = 3.0f;

int GameLevel() {
    return GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0;
}

// True implies that the camera controller exists, so callers may use CameraController::Instance
// without another check.
bool CameraFollows(const platform::Transform* transform) {
    return CameraController::Instance != nullptr && CameraController::Instance->IsTrackingTarget(transform);
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* target = object.Get()) {
        target->SetActive(active);
    }
}

} // namespace

// The level indexes the list, clamped at both ends: with {10, 12, 15}, level 1 gives 12, level 7
// gives 15 and a negative level gives 10. An empty list gives 1, which keeps TakeDamage from
// dividing by zero.
int Ufo::MaxTaps() const {
    if (m_maxTapsPerLevel.empty()) {
        return 1;
    }
    const size_t last = m_maxTapsPerLevel.size() - 1;
    const size_t index = m_levelWhenStarted < 0 ? 0 : static_cast<size_t>(m_levelWhenStarted);
    return m_maxTapsPerLevel[std::min(index, last)];
}

void Ufo::Attack(ResourceType resourceType) {
    // A sequence still running from an earlier attack would move the same saucer alongside the new
    // one.
    StopAllRoutines();
    m_takeDamageRoutine = {};
    // The upper bound of the integer range is exclusive. With an empty pool m_reward keeps its
    // last value, at first an amount of 0, which PayReward ignores.
    if (!m_rewardPool.empty()) {
        m_reward = m_rewardPool[static_cast<size_t>(
            platform::Random::Range(0, static_cast<int>(m_rewardPool.size())))];
    }
    UfoPanelPort::Get().Open(*this, m_reward.currencyType, m_reward.amount);
    if (CameraController::Instance != nullptr) {
        CameraController::Instance->SetTrackingTarget(GetTransform(), false);
    }
    // Must come before SetDefaultValues, which keeps this x and z and replaces only the height.
    GetTransform()->SetPosition(GetOffGridPosition());
    GetGameObject()->SetActive(true);
    SetDefaultValues();
    // A new attack never starts at the last attack's building: without a building of this resource the
    // saucer has no target and leaves.
    m_target = nullptr;
    FindTarget(resourceType);
    // Must be set before the sequence starts, since its loop condition calls MaxTaps. Fixing the
    // level here keeps the number of taps constant if the city levels up during the attack.
    m_levelWhenStarted = GameLevel();
    StartRoutine(AttackSequence(resourceType));
    DisasterAlertPort::Get().ShowDangerMessage(m_ufoMessage, m_warningMessageTime);
}

void Ufo::SetDefaultValues() {
    if (platform::TweenAnimation* alien = m_alienAnimations.Get()) {
        alien->Rewind();
    }
    if (platform::TweenAnimation* model = m_modelAnimations.Get()) {
        model->Rewind();
    }
    // The last attack may have ended in ExplosionSequence, which hides the ship, or in the middle
    // of a drain, with the shield down and the beam on.
    SetActive(m_shield, true);
    SetActive(m_shipModel, true);
    if (platform::GameObject* container = m_modelContainer.Get()) {
        container->GetTransform()->SetLocalEulerAngles(Vector3::Zero());
    }
    SetActive(m_beam, false);
    m_currentTaps = 0;
    m_lastDamageTime = 0.0f;
    if (platform::GameObject* alien = m_alienModel.Get()) {
        alien->GetTransform()->SetLocalPosition(m_alienStartingPos);
        alien->GetTransform()->SetLocalEulerAngles(m_alienStartingEulers);
    }
    m_launchedAlien = false;
    Vector3 position = GetTransform()->Position();
    position.y = m_startHeight;
    GetTransform()->SetPosition(position);
    if (platform::TrailRenderer* trail = m_trail.Get()) {
        trail->SetEmitting(false);
        trail->SetEnabled(false);
    }
}

// Two independent coin flips pick one of the four grid corners. With the centre at x = 10 and the
// bottom left at x = 0, half is 10 and x becomes 0 or 20. The height stays the saucer's own, so
// Leave can add its rise to it.
Vector3 Ufo::GetOffGridPosition() const {
    Vector3 position = GetTransform()->Position();
    if (Map::Instance == nullptr) {
        return position;
    }
    const Vector3 centre = Map::Instance->GameGridCentrePos();
    const Vector3 half = centre - Map::Instance->GameGridBottomLeftPos();
    position.x = platform::Random::Range(0, 2) == 0 ? centre.x - half.x : centre.x + half.x;
    position.z = platform::Random::Range(0, 2) == 0 ? centre.z - half.z : centre.z + half.z;
    return position;
}

// With no building of the resource the previous target stays; a target gone since reads as none.
void Ufo::FindTarget(ResourceType resourceType) {
    if (Map::Instance == nullptr) {
        return;
    }
    std::vector<Building*> buildings = Map::Instance->FindResourceBuildings(resourceType);
    if (buildings.empty()) {
        return;
    }
    Building* previous = m_target.Get();
    // The previous building is dropped only when others remain: from {A, B, C} after B the choice
    // is A or C, but {B} alone gives B again. Without the size check a lone building would leave
    // an empty list to index.
    if (previous != nullptr && buildings.size() > 1) {
        auto it = std::find(buildings.begin(), buildings.end(), previous);
        if (it != buildings.end()) {
            buildings.erase(it);
        }
    }
    m_target = buildings[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(buildings.size())))];
}

// A building already being destroyed counts as gone, even while its reference still resolves.
bool Ufo::TargetAlive() const {
    const Building* target = m_target.Get();
    return target != nullptr && !target->GetGameObject()->IsDestroying();
}

void Ufo::Move(Vector3 delta) {
    GetTransform()->SetPosition(GetTransform()->Position() + delta);
}

Routine Ufo::AttackSequence(ResourceType resourceType) {
    m_currentTaps = 0;
    // Taps that reach the limit normally stop this routine through Defeat, so the usual way out is
    // a target that DepartFromTarget has cleared or that was destroyed.
    while (m_currentTaps < MaxTaps() && TargetAlive()) {
        co_await ApproachTarget();
        // ApproachTarget also returns when the building vanishes on the way, and DrainTarget uses
        // the target without a null check.
        if (!TargetAlive()) {
            break;
        }
        co_await DrainTarget(resourceType);
        co_await DepartFromTarget(resourceType);
    }
    co_await Leave();
}

Routine Ufo::ApproachTarget() {
    while (TargetAlive()) {
        Vector3 aim = m_target.Get()->GetTransform()->Position();
        const Vector3 position = GetTransform()->Position();
        // Aiming at the saucer's own height keeps the flight level and makes the distance purely
        // horizontal.
        aim.y = position.y;
        const float distance = Vector3::Distance(position, aim);
        if (distance <= kArriveDistance) {
            co_return;
        }
        // Full speed until one unit away, then slowing in proportion: with m_speed 4, a distance
        // of 3 gives 4 and a distance of 0.5 gives 2. The step below is capped at the distance, so
        // a long frame cannot overshoot.
        const float speed = platform::Mathf::Clamp(distance * m_speed, 0.0f, m_speed);
        Move((aim - position).Normalized() * std::min(speed * platform::Time::DeltaTime(), distance));
        CheckJump(platform::Time::DeltaTime());
        co_await NextFrame{};
    }
}

Routine Ufo::DrainTarget(ResourceType resourceType) {
    SetActive(m_shield, false);
    SetActive(m_beam, true);
    m_target.Get()->SetDisaster(true);
    UfoPanelPort::Get().EnableActions();
    // From here until DepartFromTarget clears it, a tap does damage instead of a bump.
    m_attacking = true;
    Resource* resource = Resource::Instance;
    int capacity = resource != nullptr ? resource->GetCapacity(resourceType) : 0;
    m_lastLevelRead = resource != nullptr ? resource->GetLevel(resourceType) : 0;
    float drainTimer = 0.0f;
    // A level above zero also means that resource is not null, as the level reads 0 without it.
    // The time is checked before each chunk: with a limit of 25 and an interval of 2, the last
    // chunk starts at 24, so a full stay has 13 chunks.
    while (m_lastLevelRead > 0 && drainTimer < m_maxTimeAtBuilding) {
        const float share = static_cast<float>(capacity) * m_resourceChunkPercent *
                            resource->GetAdjustedConsumeRate(resourceType);
        // Rounding up makes a small positive share still take one unit: a capacity of 30 at 0.02
        // and a rate of 1 gives 0.6, so 1 is removed.
        resource->Remove(resourceType, platform::Mathf::CeilToInt(share), GetTransform()->Position());
        SpawnContent();
        drainTimer += m_chunkInterval;
        co_await Seconds{m_chunkInterval};
        // The resource object may have changed or gone during the wait, so it is fetched again.
        // The level read here also tells DepartFromTarget whether anything is left to drain.
        resource = Resource::Instance;
        capacity = resource != nullptr ? resource->GetCapacity(resourceType) : 0;
        m_lastLevelRead = resource != nullptr ? resource->GetLevel(resourceType) : 0;
        CheckJump(1.0f);
    }
}

// The last contents rise out of the beam before the saucer moves on; taps still do damage meanwhile.
Routine Ufo::DepartFromTarget(ResourceType resourceType) {
    float waited = 0.0f;
    // The time limit keeps the saucer from hanging here if a content never gets above the beam's
    // end. Whatever is still rising afterwards is parked by ClearContent.
    while (m_beamContents.ActiveCount() > 0 && waited < m_maxDepartureWait) {
        waited += platform::Time::DeltaTime();
        co_await NextFrame{};
    }
    ClearContent();
    UfoPanelPort::Get().DisableActions();
    m_attacking = false;
    // Must run before m_target changes below, or the drained building would stay in disaster mode.
    ReleaseTarget();
    if (m_lastLevelRead > 0) {
        FindTarget(resourceType);
    } else {
        // Nothing is left to drain, so clearing the target ends the loop in AttackSequence and
        // leads to Leave.
        m_target = nullptr;
    }
    SetActive(m_beam, false);
    SetActive(m_shield, true);
    co_await NextFrame{};
}

Routine Ufo::Leave() {
    UfoPanelPort::Get().Close();
    Vector3 exit = GetOffGridPosition();
    exit.y += kExitRise;
    float windUp = kWindUpTime;
    // Points from the exit towards the saucer, so the wind-up moves it away from the exit before
    // the dash.
    const Vector3 backOff = (GetTransform()->Position() - exit).Normalized();
    if (platform::TweenAnimation* model = m_modelAnimations.Get()) {
        model->Restart("Shake");
    }
    if (CameraFollows(GetTransform())) {
        CameraController::Instance->ClearTrackingTarget();
        CameraController::Instance->Lock();
        // Remembered so that ReleaseCamera can undo the lock if Defeat or Reset stops this routine
        // before its end.
        m_lockedCamera = true;
    }
    co_await Seconds{kLeaveDelay};
    while (windUp > 0.0f) {
        windUp -= platform::Time::DeltaTime();
        Move(backOff * kBackOffSpeed * platform::Time::DeltaTime());
        co_await NextFrame{};
    }
    float distance = Vector3::Distance(GetTransform()->Position(), exit);
    if (platform::TrailRenderer* trail = m_trail.Get()) {
        trail->SetEnabled(true);
        trail->SetEmitting(true);
        // Old trail points are dropped, so no streak is drawn from where the trail was last used.
        trail->Clear();
    }
    while (distance > kExitDistance) {
        // The same easing as in ApproachTarget. As the speed falls with the distance, the exit is
        // approached ever more slowly, and kExitDistance ends the flight.
        const float speed = platform::Mathf::Clamp(distance * m_leaveSpeed, 0.0f, m_leaveSpeed);
        const Vector3 position = GetTransform()->Position();
        Move((exit - position).Normalized() * std::min(speed * platform::Time::DeltaTime(), distance));
        distance = Vector3::Distance(GetTransform()->Position(), exit);
        CheckJump(platform::Time::DeltaTime());
        co_await NextFrame{};
    }
    if (CameraController::Instance != nullptr) {
        CameraController::Instance->UnLock();
    }
    m_lockedCamera = false;
    UfoPanelPort::Get().Close();
    if (platform::TrailRenderer* trail = m_trail.Get()) {
        trail->Clear();
        trail->SetEmitting(false);
        trail->SetEnabled(false);
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->UfoEnd(false);
    }
    GetGameObject()->SetActive(false);
}

// Only the first touch is tested. A hit returns true even when it is just a bump or falls within
// the damage cooldown, so the caller can treat the touch as used.
bool Ufo::CheckSingleTouch() {
    TouchInput* touch = GameContext::Instance != nullptr ? GameContext::Instance->Touch() : nullptr;
    if (touch == nullptr || touch->Data().empty()) {
        return false;
    }
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(touch->Data().front().WorldRay, hit) ||
        hit.GetTransform() != GetTransform()) {
        return false;
    }
    if (m_attacking) {
        TakeDamage(hit.Point);
    } else {
        PlayBump();
    }
    return true;
}

void Ufo::TakeDamage(Vector3 point) {
    const float now = platform::Time::RealtimeSinceStartup();
    // With a cooldown of 0.1, a tap at 5.00 counts, one at 5.05 is ignored and one at 5.12 counts.
    // An ignored tap does not restart the cooldown.
    if (now - m_lastDamageTime < m_timeBetweenDamage) {
        return;
    }
    m_lastDamageTime = now;
    // Damage and bump tilts share one handle, so at most one of them turns the model container at
    // a time.
    StopRoutine(m_takeDamageRoutine);
    m_takeDamageRoutine = StartRoutine(TakeDamageSequence(m_damageMinTilt, m_damageMaxTilt));
    ++m_currentTaps;
    if (ParticlesManager::Instance != nullptr) {
        ParticlesManager::Instance->PlaySmallExplosion(point);
    }
    // The value passed is the share of damage taken, not the health left: 3 of 10 taps gives 0.3.
    UfoPanelPort::Get().UpdateHealth(static_cast<float>(m_currentTaps) / static_cast<float>(MaxTaps()));
    if (m_currentTaps >= MaxTaps()) {
        Defeat();
    }
}

void Ufo::PlayBump() {
    StopRoutine(m_takeDamageRoutine);
    m_takeDamageRoutine = StartRoutine(TakeDamageSequence(m_bumpMinTilt, m_bumpMaxTilt));
}

void Ufo::InstaKill() {
    // An inactive saucer has no attack to win, so no reward may be paid.
    if (!GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    m_currentTaps = MaxTaps();
    Defeat();
}

// A leave cut short must not leave the camera locked, nor following a saucer that is gone.
void Ufo::ReleaseCamera(bool stopFollowing) {
    if (CameraController::Instance == nullptr) {
        return;
    }
    if (m_lockedCamera) {
        CameraController::Instance->UnLock();
        m_lockedCamera = false;
    }
    if (stopFollowing && CameraFollows(GetTransform())) {
        CameraController::Instance->ClearTrackingTarget();
    }
}

void Ufo::Defeat() {
    // The camera goes on following the saucer through the explosions; ExplosionSequence ends that.
    ReleaseCamera(false);
    UfoPanelPort::Get().Close();
    ReleaseTarget();
    m_target = nullptr;
    // Must come before ExplosionSequence starts, or the explosions would be stopped too. The tilt
    // routine dies here as well, so its handle is cleared.
    StopAllRoutines();
    m_takeDamageRoutine = {};
    StartRoutine(ExplosionSequence());
    ClearContent();
    m_attacking = false;
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnDefeatUFO();
    }
    PayReward();
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->UfoEnd(true);
    }
}

// The reward the panel showed flies to the HUD and is credited when it lands (at once without a fly-in).
void Ufo::PayReward() {
    if (Currency::Instance == nullptr || m_reward.amount <= 0) {
        return;
    }
    const Vector3 position = GetTransform()->Position();
    switch (m_reward.currencyType) {
    case CurrencyType::Coins:
        Currency::Instance->WorldAddCoins(m_reward.amount, position);
        break;
    case CurrencyType::Gems:
        Currency::Instance->WorldAddGems(m_reward.amount, position);
        break;
    case CurrencyType::ExpansionCards:
        // Cards take no world position, unlike coins and gems.
        Currency::Instance->AddExpansionCards(m_reward.amount);
        break;
    case CurrencyType::None:
        break;
    }
}

// A building whose fire still burns stays in disaster mode; its fire ends that.
void Ufo::ReleaseTarget() {
    Building* target = m_target.Get();
    if (target == nullptr) {
        return;
    }
    const DisasterManager* disasters = DisasterManager::Instance;
    if (disasters != nullptr && disasters->IsOnFire(target)) {
        return;
    }
    target->SetDisasterActive(false);
}

void Ufo::Reset() {
    ReleaseCamera(true);
    m_currentTaps = MaxTaps();
    UfoPanelPort::Get().Close();
    // While the city unloads the building may already be on its way out, and then its state is
    // left alone.
    if (TargetAlive()) {
        ReleaseTarget();
    }
    m_target = nullptr;
    StopAllRoutines();
    m_takeDamageRoutine = {};
    ClearContent();
    m_attacking = false;
    GetGameObject()->SetActive(false);
}
