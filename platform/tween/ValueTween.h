#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <utility>

namespace platform {

template <class T>
concept TweenValue = requires(T a, T b, float t) {
    { a + b } -> std::convertible_to<T>;
    { a - b } -> std::convertible_to<T>;
    { a* t } -> std::convertible_to<T>;
};

// Tweens a value read and written through a getter and a setter, from its start (captured when the tween
// starts, or given) to an end value.
template <TweenValue T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end) {}

    // The end value is an offset from the start.
    ValueTween& SetRelative(bool relative = true) {
        m_relative = relative;
        return *this;
    }
    // Animates from `start` to the value the target has when the tween starts; the start is written now.
    ValueTween& From(T start) {
        m_fromValue = start;
        m_endFromCurrent = true;
        m_setter(start);
        return *this;
    }

    // A new end value; with snapStartValue the start becomes the target's current value, so a restart
    // continues from where the target stands.
    void ChangeEndValue(T end, bool snapStartValue = false) {
        m_end = end;
        m_relative = false;
        m_endFromCurrent = false;
        if (snapStartValue) {
            m_start = m_getter();
            m_startCaptured = true;
        }
    }
    void ChangeStartValue(T start) {
        m_start = start;
        m_startCaptured = true;
    }
    void ChangeValues(T start, T end) {
        ChangeStartValue(start);
        ChangeEndValue(end);
    }

    T StartValue() const { return m_start; }
    T EndValue() const { return m_end; }

protected:
    void Startup() override {
        if (m_endFromCurrent) {
            m_end = m_getter();
            m_start = m_fromValue;
            m_endFromCurrent = false;
            m_startCaptured = true;
        }
        if (!m_startCaptured) {
            m_start = m_getter();
            m_startCaptured = true;
        }
        if (m_relative) {
            m_end = m_start + m_end;
            m_relative = false;
        }
        PrepareEndpoints(m_start, m_end);
    }

    void Apply(float progress, int loopIndex) override {
        const T change = m_end - m_start;
        m_setter(m_start + change * (static_cast<float>(loopIndex) + progress));
    }

    // Lets a subclass adjust the captured endpoints, e.g. to take the shorter way round an angle.
    virtual void PrepareEndpoints(T& /*start*/, T& /*end*/) {}

    const Getter& Get() const { return m_getter; }
    const Setter& Set() const { return m_setter; }

private:
    Getter m_getter;
    Setter m_setter;
    T m_start{};
    T m_end{};
    T m_fromValue{};
    bool m_startCaptured = false;
    bool m_relative = false;
    bool m_endFromCurrent = false;
};

using FloatTween = ValueTween<float>;
using Vector2Tween = ValueTween<Vector2>;
using Vector3Tween = ValueTween<Vector3>;
using ColorTween = ValueTween<Color>;

// Euler angles in degrees that turn the shorter way round on each axis.
class EulerTween : public ValueTween<Vector3> {
public:
    using ValueTween<Vector3>::ValueTween;

protected:
    void PrepareEndpoints(Vector3& start, Vector3& end) override;
};

} // namespace platform
