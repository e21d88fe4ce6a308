/*
 * Swaps tweens on one transform according to two flags, one for damaged road and one for the
 * wake-up animation. Entering damaged road starts the endless bounce and shake, and UpdateSpeed
 * pauses or restarts them as the speed reaches or leaves zero. A wake-up stops them and makes
 * UpdateSpeed return early until OneShotComplete is called, which brings the loop back if the
 * damaged flag is still set.
 */
#include "vehicles/VehicleAnimations.h"

#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenManager.h"

void VehicleAnimations::StopBodyTweens() {
    platform::TweenManager& tweens = platform::TweenManager::Current();
    // Rewinding comes before killing, since a killed tween can no longer carry the body back to
    // its starting pose.
    tweens.Rewind(*GetTransform(), true);
    tweens.Kill(*GetTransform(), false);
}

void VehicleAnimations::PlayDefaultTween() {
    if (platform::TweenAnimation* animator = m_oneShotAnimator.Get()) {
        animator->Rewind();
    }
    StopBodyTweens();
    platform::Transform& body = *GetTransform();
    platform::JumpTween& bounce = platform::Tweens::LocalJump(body, m_jumpPos, 0.2f, 1, 0.3f);
    bounce.SetEase(m_posEase).SetLoops(-1, platform::LoopType::Restart);
    m_damageTweener = platform::TweenHandle(bounce);
    platform::Tweens::ShakeRotation(body, m_rotDuration, m_rotStrength, m_rotVibrato, m_rotRandomness, false)
        .SetEase(m_rotEase)
        .SetLoops(-1, platform::LoopType::Restart);
}

void VehicleAnimations::EnterDamagedTile() {
    if (!m_wakeUpPlaying) {
        PlayDefaultTween();
    }
    m_paused = false;
    m_playDamaged = true;
}

void VehicleAnimations::LeaveDamagedTile() {
    StopBodyTweens();
    m_playDamaged = false;
}

void VehicleAnimations::UpdateSpeed(float speed) {
    if (!m_playDamaged || m_wakeUpPlaying) {
        return;
    }
    platform::TweenManager& tweens = platform::TweenManager::Current();
    if (speed == 0.0f) {
        // m_paused alone is not enough here: OneShotComplete can start new tweens while it is
        // still true, so a playing handle makes a standing vehicle pause again.
        if (!(m_paused && !m_damageTweener.IsPlaying())) {
            tweens.Pause(*GetTransform());
            m_paused = true;
        }
    } else if (m_paused) {
        tweens.Restart(*GetTransform(), true);
        m_paused = false;
    }
}

void VehicleAnimations::PlayWakeUp() {
    m_wakeUpPlaying = true;
    StopBodyTweens();
    if (platform::TweenAnimation* animator = m_oneShotAnimator.Get()) {
        animator->Rewind();
        animator->Restart(m_wakeUpAnimation);
    }
}

void VehicleAnimations::OneShotComplete() {
    m_wakeUpPlaying = false;
    if (m_playDamaged) {
        PlayDefaultTween();
    }
}

void VehicleAnimations::Update() {
    if (testShit) {
        StopBodyTweens();
        testShit = false;
        PlayDefaultTween();
    }
}
