/*
 * Turns linear progress into eased progress. Evaluate answers both ends itself and hands only
 * values strictly between 0 and 1 to the switch, so the formulas there need not hit 0 and 1
 * exactly. Several out-forms are the in-form mirrored as 1 - in(1 - t), and InOut joins an in-form
 * and an out-form at t = 0.5.
 */
#include "platform/tween/Ease.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace platform::Easing {

namespace {

constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kBackOvershoot = 1.70158f;
// InOut halves its two forms and with them the overshoot. The larger factor makes BackIn dip to
// about -0.2 instead of -0.1, so the halved result dips to about -0.1 again.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// Four parabolas that meet at height 1. Each later piece shifts t to the middle of its bounce,
// where the added constant is the lowest point. For t = 0.5 the second piece gives 7.5625 *
// 0.04545 squared + 0.75, about 0.7656.
float BounceOut(float t) {
    constexpr float kScale = 7.5625f;
    constexpr float kStep = 2.75f;
    if (t < 1.0f / kStep) {
        return kScale * t * t;
    }
    if (t < 2.0f / kStep) {
        t -= 1.5f / kStep;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kStep) {
        t -= 2.25f / kStep;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kStep;
    return kScale * t * t + 0.984375f;
}

float BounceIn(float t) {
    return 1.0f - BounceOut(1.0f - t);
}

// Negative while t < s / (s + 1), about 0.63 for kBackOvershoot; this is the pull back before the
// move. It reaches 1 at t = 1 for any s.
float BackIn(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}

// A sine whose swing doubles with every 0.1 of t. At t = 1 the angle is 13 quarter turns, where
// the sine is 1.
float ElasticIn(float t) {
    return std::sin(13.0f * kHalfPi * t) * std::pow(2.0f, 10.0f * (t - 1.0f));
}

// Equal to 1 - ElasticIn(1 - t), written out: the swing around 1 halves with every 0.1 of t.
float ElasticOut(float t) {
    return std::sin(-13.0f * kHalfPi * (t + 1.0f)) * std::pow(2.0f, -10.0f * t) + 1.0f;
}

// Runs the in-form over the first half and the mirrored out-form over the second.
template <class In, class Out>
float InOut(float t, In in, Out out) {
    // With the quadratic forms, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 0.5 * 0.75 +
    // 0.5 = 0.875.
    if (t < 0.5f) {
        return 0.5f * in(2.0f * t);
    }
    return 0.5f * out(2.0f * t - 1.0f) + 0.5f;
}

float Power(float t, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) {
        result *= t;
    }
    return result;
}

float PowerIn(float t, int exponent) {
    return Power(t, exponent);
}

float PowerOut(float t, int exponent) {
    return 1.0f - Power(1.0f - t, exponent);
}

float PowerInOut(float t, int exponent) {
    return InOut(
        t, [exponent](float x) { return PowerIn(x, exponent); },
        [exponent](float x) { return PowerOut(x, exponent); });
}

// Expects t strictly inside 0..1. The exponential in-form would give about 0.001 at 0, and the
// circular forms would take the root of a negative number outside the range.
float EvaluateInterior(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::QuadraticEaseIn:
        return PowerIn(t, 2);
    case Ease::QuadraticEaseOut:
        return PowerOut(t, 2);
    case Ease::QuadraticEaseInOut:
        return PowerInOut(t, 2);
    case Ease::CubicEaseIn:
        return PowerIn(t, 3);
    case Ease::CubicEaseOut:
        return PowerOut(t, 3);
    case Ease::CubicEaseInOut:
        return PowerInOut(t, 3);
    case Ease::QuarticEaseIn:
        return PowerIn(t, 4);
    case Ease::QuarticEaseOut:
        return PowerOut(t, 4);
    case Ease::QuarticEaseInOut:
        return PowerInOut(t, 4);
    case Ease::QuinticEaseIn:
        return PowerIn(t, 5);
    case Ease::QuinticEaseOut:
        return PowerOut(t, 5);
    case Ease::QuinticEaseInOut:
        return PowerInOut(t, 5);
    case Ease::SineEaseIn:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::SineEaseOut:
        return std::sin(t * kHalfPi);
    case Ease::SineEaseInOut:
        return 0.5f * (1.0f - std::cos(t * Mathf::PI));
    case Ease::CircularEaseIn:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::CircularEaseOut:
        return std::sqrt((2.0f - t) * t);
    case Ease::CircularEaseInOut:
        return InOut(
            t, [](float x) { return 1.0f - std::sqrt(1.0f - x * x); },
            [](float x) { return std::sqrt((2.0f - x) * x); });
    case Ease::ExponentialEaseIn:
        return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::ExponentialEaseOut:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::ExponentialEaseInOut:
        return InOut(
            t, [](float x) { return std::pow(2.0f, 10.0f * (x - 1.0f)); },
            [](float x) { return 1.0f - std::pow(2.0f, -10.0f * x); });
    case Ease::ElasticEaseIn:
        return ElasticIn(t);
    case Ease::ElasticEaseOut:
        return ElasticOut(t);
    case Ease::ElasticEaseInOut:
        return InOut(t, ElasticIn, ElasticOut);
    case Ease::BackEaseIn:
        return BackIn(t, kBackOvershoot);
    case Ease::BackEaseOut:
        return 1.0f - BackIn(1.0f - t, kBackOvershoot);
    case Ease::BackEaseInOut:
        return InOut(
            t, [](float x) { return BackIn(x, kBackInOutOvershoot); },
            [](float x) { return 1.0f - BackIn(1.0f - x, kBackInOutOvershoot); });
    case Ease::BounceEaseIn:
        return BounceIn(t);
    case Ease::BounceEaseOut:
        return BounceOut(t);
    case Ease::BounceEaseInOut:
        return InOut(t, BounceIn, BounceOut);
    }
    // Reached only for a value that is no member of the enum, which then eases linearly.
    return t;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // The negated test sends NaN to 0 as well.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return EvaluateInterior(ease, t);
}

} // namespace platform::Easing
