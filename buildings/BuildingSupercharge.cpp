/*
 * Runs a supercharge on two clocks: a countdown for its whole duration and a looping stretch timer
 * for the single pulses. Trigger starts the countdown, and Tick, called once per frame, starts or
 * retunes the stretch loop and returns the model's height. The stretch timer's callback reaches
 * Explode, which ends the loop once the countdown has run out. The success roll comes when the
 * last stretch stops, or at once through Finish. Init must come first, since it sets the building
 * and the callback.
 */
#include "buildings/BuildingSupercharge.h"

#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/tween/Ease.h"
#include "progression/GoalManager.h"
#include "render/ParticlesManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The explosion leads the top of each stretch by this much.
constexpr float kExplodeLead = 0.2f;

platform::Ease SuperchargeEasing() {
    return BuildingPlacement::Instance != nullptr ? BuildingPlacement::Instance->m_superchargeEasing
                                                  : platform::Ease::QuadraticEaseOut;
}

platform::Ease StretchEasing() {
    return BuildingPlacement::Instance != nullptr ? BuildingPlacement::Instance->m_stretchEasing
                                                  : platform::Ease::SineEaseInOut;
}

bool IsTutorial() {
    return GoalManager::Instance != nullptr && GoalManager::Instance->IsTutorial();
}

bool Usable(float value) {
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

// The subscription's lambda captures this, so the object must stay at the same address while
// subscribed.
void BuildingSupercharge::Init(Building* building) {
    m_building = building;
    m_superchargeTimer = 0.0f;
    m_stretchTimer.StopAndReset();
    m_explodeSubscription = platform::EventSubscription(m_stretchTimer.CustomCallback, [this] { Explode(); });
}

// The countdown can reach 0 while the last stretch still plays, so both clocks must be idle before
// a new supercharge may start.
bool BuildingSupercharge::InProgress() const {
    return m_superchargeTimer > 0.0f || !m_stretchTimer.IsStopped();
}

void BuildingSupercharge::Trigger(float duration, float stretchHeightAtStart, float stretchHeightAtEnd,
                                  float stretchRateAtStart, float stretchRateAtEnd) {
    if (m_building == nullptr || InProgress()) {
        platform::Log::Warning("Supercharge ignored: not initialised or already running");
        return;
    }
    // Rates are divided into 1 below and the duration divides in SetStretch, so zero, negative,
    // infinite or NaN values are turned away before any field changes.
    if (!Usable(duration) || !Usable(stretchRateAtStart) || !Usable(stretchRateAtEnd)) {
        platform::Log::Error("Supercharge ignored: duration and stretch rates must be above 0");
        return;
    }
    m_stretchHeightStart = stretchHeightAtStart;
    m_stretchHeightEnd = stretchHeightAtEnd;
    // Rates become periods: 2 stretches per second gives 0.5 s per stretch.
    m_stretchPeriodStart = 1.0f / stretchRateAtStart;
    m_stretchPeriodEnd = 1.0f / stretchRateAtEnd;
    m_superchargeDuration = duration;
    m_superchargeTimer = duration;
    // The risk is copied now, so later changes to the building's value do not affect this run's
    // roll.
    m_riskOfFailurePercentage = m_building->SuperchargeRiskOfFailure;
    m_building->OnSuperchargeTriggered();
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnSuperchargeStarted(m_building);
    }
    // Earlier production is handed out first, so the reward is not mixed with it.
    m_building->OnCollectCoins();
    m_building->OnCollectResources();
}

float BuildingSupercharge::Tick() {
    const float deltaTime = platform::Time::DeltaTime();
    if (m_superchargeTimer > 0.0f) {
        m_superchargeTimer -= deltaTime;
        // A supercharge shorter than its first frame still gets one stretch, so it always ends.
        if (m_superchargeTimer > 0.0f || m_stretchTimer.IsStopped()) {
            SetStretch();
        }
        m_superchargeTimer = std::max(m_superchargeTimer, 0.0f);
    }
    if (m_stretchTimer.IsStopped()) {
        return 0.0f;
    }
    // Advancing the timer can raise the callback into Explode, which reads the countdown already
    // reduced for this frame.
    const float output = m_stretchTimer.Tick(deltaTime);
    // The loop has just ended, so the outcome is reported once: later calls leave at the idle
    // check above.
    if (m_stretchTimer.IsStopped()) {
        m_building->OnSuperchargeComplete(RollSuccess());
        return 0.0f;
    }
    // CustomValue carries the height given in SetStretch, and the eased output scales it.
    return m_stretchTimer.CustomValue() * platform::Easing::Evaluate(StretchEasing(), output);
}

void BuildingSupercharge::Finish() {
    if (m_building == nullptr || !InProgress()) {
        return;
    }
    // Both clocks are cleared before the building is told, so InProgress is already false inside
    // OnSuperchargeComplete.
    m_superchargeTimer = 0.0f;
    m_stretchTimer.StopAndReset();
    m_building->OnSuperchargeComplete(RollSuccess());
}

void BuildingSupercharge::SetStretch() {
    const float progress = platform::Mathf::Clamp01(1.0f - m_superchargeTimer / m_superchargeDuration);
    const float height = platform::Mathf::Lerp(m_stretchHeightStart, m_stretchHeightEnd, progress);
    // The two halves of a stretch are rise and fall. With rates 1 and 2 the period goes from 1 s
    // to 0.5 s, so half goes from 0.5 s to 0.25 s.
    const float half = platform::Mathf::Lerp(m_stretchPeriodStart, m_stretchPeriodEnd,
                                             platform::Easing::Evaluate(SuperchargeEasing(), progress)) *
                       0.5f;
    // A half of 0.5 s explodes at 0.3 s; one shorter than the lead would give a negative time, so
    // it is held at 0.
    const float callbackTime = std::max(half - kExplodeLead, 0.0f);
    if (m_stretchTimer.IsStopped()) {
        m_stretchTimer.Init(0.0f, half, 0.0f, half, height, callbackTime);
        m_stretchTimer.PlayLooped();
    } else {
        // A running stretch keeps its shape and the new values wait for the next loop, which
        // avoids a jump in height mid-stretch.
        m_stretchTimer.InitAtNextLoop(0.0f, half, 0.0f, half, height, callbackTime);
    }
}

bool BuildingSupercharge::RollSuccess() const {
    if (IsTutorial()) {
        return true;
    }
    // A risk of 30 succeeds when the draw is above 0.3; a risk of 100 cannot succeed, as the draw
    // does not exceed 1. The tutorial skips the roll.
    return platform::Random::Value() * 100.0f > m_riskOfFailurePercentage;
}

void BuildingSupercharge::Explode() {
    if (ParticlesManager::Instance != nullptr && m_building != nullptr) {
        ParticlesManager::Instance->PlayLargeExplosion(m_building->TopPosition + platform::Vector3::Up());
    }
    // The loop is stopped at its next end, not here, so the model finishes coming down after the
    // last explosion.
    if (m_superchargeTimer <= 0.0f) {
        m_stretchTimer.StopAtNextLoop();
    }
}
