#pragma once

#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace platform {

// Moves a position to an end point while hopping `jumps` times up to `power` above the straight line
// (along world up); the ease shapes the whole move.
class JumpTween : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    JumpTween(Getter getter, Setter setter, Vector3 end, float power, int jumps, float duration);

    void ChangeEndValue(Vector3 end) { m_end = end; }
    Vector3 EndValue() const { return m_end; }

protected:
    void Startup() override { m_start = m_getter(); }
    void Apply(float progress, int loopIndex) override;

private:
    Getter m_getter;
    Setter m_setter;
    Vector3 m_start;
    Vector3 m_end;
    float m_power;
    int m_jumps;
};

} // namespace platform
