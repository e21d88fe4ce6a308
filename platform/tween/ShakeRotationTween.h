#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace platform {

// Shakes a rotation around the value it had at the start: `vibrato` swings per second of up to `strength`
// degrees per axis, directions varied by up to `randomness` degrees, shrinking to nothing with fadeOut. It
// always ends on the start rotation. The swings are drawn from the global random generator at start.
class ShakeRotationTween : public Tween {
public:
    using Getter = std::function<Quaternion()>;
    using Setter = std::function<void(Quaternion)>;

    ShakeRotationTween(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true);

protected:
    void Startup() override;
    void Apply(float progress, int loopIndex) override;

private:
    Getter m_getter;
    Setter m_setter;
    Vector3 m_strength;
    int m_vibrato;
    float m_randomness;
    bool m_fadeOut;
    Quaternion m_origin = Quaternion::Identity();
    // Euler offsets at evenly spaced times; first and last are zero.
    std::vector<Vector3> m_keys;
};

} // namespace platform
