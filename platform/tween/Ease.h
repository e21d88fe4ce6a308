#pragma once

#include "platform/text/EnumNames.h"

namespace platform {

// The standard easing equations. Content names them by these member names ("BounceEaseOut").
enum class Ease {
    Linear,
    QuadraticEaseIn,
    QuadraticEaseOut,
    QuadraticEaseInOut,
    CubicEaseIn,
    CubicEaseOut,
    CubicEaseInOut,
    QuarticEaseIn,
    QuarticEaseOut,
    QuarticEaseInOut,
    QuinticEaseIn,
    QuinticEaseOut,
    QuinticEaseInOut,
    SineEaseIn,
    SineEaseOut,
    SineEaseInOut,
    CircularEaseIn,
    CircularEaseOut,
    CircularEaseInOut,
    ExponentialEaseIn,
    ExponentialEaseOut,
    ExponentialEaseInOut,
    ElasticEaseIn,
    ElasticEaseOut,
    ElasticEaseInOut,
    BackEaseIn,
    BackEaseOut,
    BackEaseInOut,
    BounceEaseIn,
    BounceEaseOut,
    BounceEaseInOut,
};

PLATFORM_ENUM_MEMBERS(Ease, Linear, QuadraticEaseIn, QuadraticEaseOut, QuadraticEaseInOut, CubicEaseIn,
                      CubicEaseOut, CubicEaseInOut, QuarticEaseIn, QuarticEaseOut, QuarticEaseInOut,
                      QuinticEaseIn, QuinticEaseOut, QuinticEaseInOut, SineEaseIn, SineEaseOut, SineEaseInOut,
                      CircularEaseIn, CircularEaseOut, CircularEaseInOut, ExponentialEaseIn,
                      ExponentialEaseOut, ExponentialEaseInOut, ElasticEaseIn, ElasticEaseOut,
                      ElasticEaseInOut, BackEaseIn, BackEaseOut, BackEaseInOut, BounceEaseIn, BounceEaseOut,
                      BounceEaseInOut);

namespace Easing {

// Eased progress for t in [0, 1]; t is clamped, so every ease maps 0 to 0 and 1 to 1 exactly. Elastic and
// back eases leave [0, 1] in between.
float Evaluate(Ease ease, float t);

} // namespace Easing

} // namespace platform
