/*
 * Converts both ends to seconds first, then draws between them.
 */
#include "core/TimeRange.h"

#include "platform/math/Random.h"

float TimeRange::SecondsInRange() const {
    return platform::Random::Range(MinSeconds(), MaxSeconds());
}
