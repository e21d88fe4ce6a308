/*
 * Turns a time into a weight from 0 to 1 by folding it into one cycle and testing it against the
 * cumulative end of each stage in turn.
 */
#pragma once

#include "platform/math/Mathf.h"

#include <cmath>

// The stateless form of the pause/attack/sustain/release envelope, repeating every total time.
struct PasrEasing {
    static float GetValue(float value, float pauseTime, float attackTime, float sustainTime,
                          float releaseTime) {
        const float attackEnd = pauseTime + attackTime;
        const float sustainEnd = attackEnd + sustainTime;
        const float totalTime = sustainEnd + releaseTime;
        if (totalTime <= 0.0f) {
            return 0.0f;
        }
        // With stages 1, 2, 1 and 2 the cycle is 6, so time 8 folds to 2 and gives (2 - 1) / 2 =
        // 0.5 in the attack. A negative time stays negative and reads as pause.
        const float v = std::fmod(value, totalTime);
        if (v <= pauseTime) {
            return 0.0f;
        }
        if (v <= attackEnd) {
            return attackTime > 0.0f ? platform::Mathf::Clamp01((v - pauseTime) / attackTime) : 0.0f;
        }
        if (v <= sustainEnd) {
            return 1.0f;
        }
        if (v <= sustainEnd + releaseTime) {
            return releaseTime > 0.0f ? platform::Mathf::Clamp01(1.0f - (v - sustainEnd) / releaseTime)
                                      : 0.0f;
        }
        return 0.0f;
    }
};
