/*
 * Runs a random countdown to the next saucer attack and passes a due one to the alert port, which
 * calls back into ScheduledDisaster when the alert fires. Only then is a target picked, from the
 * resources that are full enough at that moment. The countdown stands still while a disaster runs,
 * on the title screen, during the intro and below the minimum level. Fires are kept by the Fire
 * component, and this class forwards requests and questions about them.
 */
#include "vehicles/DisasterManager.h"

#include "buildings/Resource.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "services/Analytics.h"
#include "vehicles/DisasterAlertPort.h"
#include "vehicles/Fire.h"
#include "vehicles/Ufo.h"

#include <array>

namespace {

constexpr std::array<ResourceType, 3> kAttackable = {ResourceType::Food, ResourceType::Power,
                                                     ResourceType::Roads};

int GameLevel() {
    return GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0;
}

} // namespace

void DisasterManager::Awake() {
    SceneSingleton::Awake();
    // A duplicate that did not become the singleton stops here, before it would add a Fire of its
    // own.
    if (Instance != this) {
        return;
    }
    if (!m_fireDisaster) {
        Fire* fire = GetComponent<Fire>();
        m_fireDisaster = fire != nullptr ? fire : GetGameObject()->AddComponent<Fire>();
    }
}

bool DisasterManager::IsUfoDisasterActive() const {
    const Ufo* ufo = m_ufoDisaster.Get();
    // The saucer object can exist while inactive, so the reference alone does not mean an attack
    // is running.
    return ufo != nullptr && ufo->GetGameObject()->ActiveInHierarchy();
}

bool DisasterManager::IsFireDisasterActive() const {
    const Fire* fire = m_fireDisaster.Get();
    return fire != nullptr && fire->IsActive();
}

bool DisasterManager::IsOnFire(const Building* building) const {
    const Fire* fire = m_fireDisaster.Get();
    return fire != nullptr && fire->IsBurning(building);
}

void DisasterManager::Update() {
    if (!TimerMayRun()) {
        return;
    }
    StepTimer(platform::Time::DeltaTime());
    if (platform::Input::GetKeyUp(platform::Key::U)) {
        // Pressing U makes the attack due on the next frame in which the timer may run, as the
        // step for this frame is already done.
        m_disasterSpawnTimer = 0.0f;
    }
}

bool DisasterManager::TimerMayRun() const {
    if (IsAnyDisasterActive()) {
        return false;
    }
    const Session& session = Session::Current();
    if (session.IsTitleScreen() || session.IsGameIntro()) {
        return false;
    }
    return GameLevel() >= m_minSpawnLevel;
}

void DisasterManager::StepTimer(float deltaTime) {
    // The exact comparison works because -1 is only ever assigned: a timer that runs down to 0 or
    // below is redrawn in the same step.
    if (m_disasterSpawnTimer == -1.0f) {
        DrawTimer();
    }
    m_disasterSpawnTimer -= deltaTime;
    if (m_disasterSpawnTimer > 0.0f) {
        return;
    }
    // The attack itself waits for the alert. The timer is redrawn at once so that the following
    // frames do not register again, and ScheduledDisaster draws it once more, which makes the next
    // interval count from the attack.
    DisasterAlertPort::Get().RegisterDisasterTask(*this, m_uiDelay);
    DrawTimer();
}

void DisasterManager::DrawTimer() {
    m_disasterSpawnTimer = platform::Random::Range(m_minSpawnTime, m_maxSpawnTime);
}

void DisasterManager::ScheduledDisaster() {
    CheckDisasterDeploy();
    // Redrawn even when no resource qualified, so a missed attempt costs a full new interval.
    DrawTimer();
}

std::vector<ResourceType> DisasterManager::AttackCandidates() const {
    std::vector<ResourceType> candidates;
    if (Resource::Instance == nullptr) {
        return candidates;
    }
    for (ResourceType type : kAttackable) {
        if (Resource::Instance->IsAboveThreshold(type, m_minReqPercentResource)) {
            candidates.push_back(type);
        }
    }
    return candidates;
}

void DisasterManager::CheckDisasterDeploy() {
    const std::vector<ResourceType> candidates = AttackCandidates();
    // Leaving before the analytics call keeps an attempt without a target from being recorded as a
    // saucer start.
    if (candidates.empty()) {
        return;
    }
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->UfoStart();
    }
    // The index relies on Range leaving out its upper bound: with two candidates it has to be 0 or
    // 1.
    LaunchUfo(
        candidates[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(candidates.size())))]);
}

void DisasterManager::DebugRandomAttack() {
    LaunchUfo(
        kAttackable[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(kAttackable.size())))]);
}

void DisasterManager::LaunchUfo(ResourceType target) {
    if (Ufo* ufo = m_ufoDisaster.Get()) {
        ufo->Attack(target);
    }
}

void DisasterManager::ClearDisaster() {
    if (IsUfoDisasterActive()) {
        m_ufoDisaster.Get()->InstaKill();
    }
}

bool DisasterManager::HasTouched() const {
    // The activity test comes first because it also rules out a null saucer before the reference
    // is used.
    return IsUfoDisasterActive() && m_ufoDisaster.Get()->CheckSingleTouch();
}

void DisasterManager::Reset() {
    // The undrawn mark makes the next permitted step draw a fresh interval instead of continuing
    // the old city's countdown.
    m_disasterSpawnTimer = -1.0f;
    if (Ufo* ufo = m_ufoDisaster.Get()) {
        ufo->Reset();
    }
    if (Fire* fire = m_fireDisaster.Get()) {
        fire->ExtinguishAll();
    }
}

void DisasterManager::SetOnFire(Building* building) {
    if (Fire* fire = m_fireDisaster.Get()) {
        fire->Deploy(building);
    }
}
