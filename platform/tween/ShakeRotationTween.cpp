/*
 * Shakes a rotation through offsets prepared in advance. Startup stores the start rotation and
 * draws a list of Euler offsets with alternating signs and zero at both ends. Apply blends two
 * neighbouring offsets and combines the result with the start rotation, so errors do not build up
 * from step to step.
 */
#include "platform/tween/ShakeRotationTween.h"

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>

namespace platform {

ShakeRotationTween::ShakeRotationTween(Getter getter, Setter setter, float duration, Vector3 strength,
                                       int vibrato, float randomness, bool fadeOut)
    : Tween(duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_strength(strength),
      m_vibrato(std::max(1, vibrato)), m_randomness(std::clamp(randomness, 0.0f, 180.0f)),
      m_fadeOut(fadeOut) {}

void ShakeRotationTween::Startup() {
    m_origin = m_getter();
    // Counts the intervals between keys; at least two are needed for one non-zero key in the
    // middle. Vibrato 10 with a duration of 0.5 gives 5 intervals and 6 keys.
    const int swings =
        std::max(2, static_cast<int>(std::ceil(static_cast<float>(m_vibrato) * Duration(false))));
    m_keys.assign(1, Vector3::Zero());
    for (int i = 1; i < swings; ++i) {
        // With 5 swings the four inner keys fade by 0.8, 0.6, 0.4 and 0.2.
        const float fade = m_fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
        const float sign = i % 2 == 1 ? 1.0f : -1.0f;
        Vector3 swing;
        for (int axis = 0; axis < 3; ++axis) {
            // Drawn separately for each axis. Up to 90 degrees the cosine only shrinks the swing;
            // beyond that it can also flip its sign.
            const float deviation = Random::Range(-m_randomness, m_randomness) * Mathf::Deg2Rad;
            swing[axis] = m_strength[axis] * fade * sign * std::cos(deviation);
        }
        m_keys.push_back(swing);
    }
    m_keys.push_back(Vector3::Zero());
}

void ShakeRotationTween::Apply(float progress, int /*loopIndex*/) {
    if (m_keys.size() < 2) {
        m_setter(m_origin);
        return;
    }
    const float scaled = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(m_keys.size() - 1);
    // At progress 1 scaled equals the last index; the cap keeps index + 1 in range and the blend
    // then lands fully on the last key.
    const size_t index = std::min(static_cast<size_t>(scaled), m_keys.size() - 2);
    const Vector3 offset =
        Vector3::LerpUnclamped(m_keys[index], m_keys[index + 1], scaled - static_cast<float>(index));
    m_setter(m_origin * Quaternion::Euler(offset));
}

} // namespace platform
