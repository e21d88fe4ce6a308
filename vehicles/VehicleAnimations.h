#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"

#include <string>

// On a vehicle's body: bounces and shakes it while it drives over damaged road (frozen while it stands
// still) and plays the one-shot wake-up animation, which takes precedence over the loop.
class VehicleAnimations : public platform::Copyable<VehicleAnimations> {
public:
    platform::Vector3 m_jumpPos;
    platform::Ease m_posEase = platform::Ease::QuadraticEaseOut;
    platform::Vector3 m_rotStrength{4.0f, 2.0f, 6.0f};
    float m_rotRandomness = 45.0f;
    int m_rotVibrato = 10;
    float m_rotDuration = 0.3f;
    platform::Ease m_rotEase = platform::Ease::Linear;
    platform::Ref<platform::TweenAnimation> m_oneShotAnimator;
    std::string m_wakeUpAnimation = "WakeUp";
    // Debug: restarts the loop at the next frame.
    bool testShit = false;

    void EnterDamagedTile();
    void LeaveDamagedTile();
    void UpdateSpeed(float speed);
    void PlayDefaultTween();
    void PlayWakeUp();
    void OneShotComplete();

    bool IsPaused() const { return m_paused; }
    bool IsPlayingDamaged() const { return m_playDamaged; }
    bool IsWakeUpPlaying() const { return m_wakeUpPlaying; }
    bool IsLoopRunning() const { return m_damageTweener.IsActive(); }

    void RemapReferences(const platform::ObjectRemap& remap) override {
        m_oneShotAnimator = remap.Map(m_oneShotAnimator);
    }

protected:
    void Update() override;

private:
    void StopBodyTweens();

    bool m_paused = false;
    bool m_playDamaged = false;
    bool m_wakeUpPlaying = false;
    platform::TweenHandle m_damageTweener;
};
