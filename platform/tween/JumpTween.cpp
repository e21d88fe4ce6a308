/*
 * Moves a position along a straight line and adds an upward parabola for each hop.
 */
#include "platform/tween/JumpTween.h"

#include <algorithm>
#include <cmath>

namespace platform {

JumpTween::JumpTween(Getter getter, Setter setter, Vector3 end, float power, int jumps, float duration)
    : Tween(duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end), m_power(power),
      m_jumps(std::max(1, jumps)) {}

void JumpTween::Apply(float progress, int /*loopIndex*/) {
    // With 3 jumps, progress 0.5 gives 1.5 hops: phase 0.5, the top of the second hop.
    const float hops = progress * static_cast<float>(m_jumps);
    float phase = hops - std::floor(hops);
    // Progress outside 0..1, as from an overshooting ease, would otherwise begin an extra hop.
    if (progress >= 1.0f || progress <= 0.0f) {
        phase = 0.0f;
    }
    // A parabola per hop: 0 at take-off and landing, 1 at the top.
    const float height = 4.0f * phase * (1.0f - phase) * m_power;
    m_setter(Vector3::LerpUnclamped(m_start, m_end, progress) + Vector3::Up() * height);
}

} // namespace platform
