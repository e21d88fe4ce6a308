#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/ValueTween.h"

namespace platform {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens on UI components, in the current engine's manager with the component as target. They run on
// unscaled time, so UI keeps animating while the game is paused by a time scale of 0.
namespace Tweens {

FloatTween& Fade(CanvasGroup& group, float endAlpha, float duration);
// The graphic's colour alpha; red, green and blue stay.
FloatTween& Fade(Graphic& graphic, float endAlpha, float duration);
// Red, green, blue and alpha.
ColorTween& ColorTo(Graphic& graphic, Color end, float duration);
Vector2Tween& AnchorPos(RectTransform& rect, Vector2 end, float duration);
Vector3Tween& AnchorPos3D(RectTransform& rect, Vector3 end, float duration);
Vector2Tween& SizeDelta(RectTransform& rect, Vector2 end, float duration);
FloatTween& FillAmount(Image& image, float end, float duration);

} // namespace Tweens

} // namespace platform
