/*
 * Each function wraps one property of a UI component in a getter and a setter lambda, passes them
 * with the end value and duration to the manager's Create, and lets the Ui helper bind the new
 * tween to the component. The lambdas hold the component's raw address, so the component must stay
 * alive for as long as the tween can call them. The returned reference is to the tween itself, so
 * a caller can go on configuring it.
 */
#include "platform/ui/UiTweens.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform::Tweens {

namespace {

// T is deduced from the argument, so the caller gets its concrete tween type back and not a common
// base.
template <class T>
T& Ui(T& tween, Object& target) {
    tween.SetTarget(TweenTarget::Of(target));
    tween.SetClock(TweenClock::Unscaled);
    return tween;
}

// Looked up on each call and not kept, so a tween goes to the manager that is current when it is
// made.
TweenManager& Manager() {
    return TweenManager::Current();
}

} // namespace

FloatTween& Fade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* g = &group;
    return Ui(Manager().Create<FloatTween>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); },
                                           endAlpha, duration),
              group);
}

FloatTween& Fade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return Ui(Manager().Create<FloatTween>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); },
                                           endAlpha, duration),
              graphic);
}

ColorTween& ColorTo(Graphic& graphic, Color end, float duration) {
    Graphic* g = &graphic;
    // The setter writes the whole colour, alpha included, so a Fade running on the same graphic
    // would write the same alpha.
    return Ui(Manager().Create<ColorTween>([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); },
                                           end, duration),
              graphic);
}

Vector2Tween& AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return Ui(Manager().Create<Vector2Tween>([r] { return r->AnchoredPosition(); },
                                             [r](Vector2 v) { r->SetAnchoredPosition(v); }, end, duration),
              rect);
}

Vector3Tween& AnchorPos3D(RectTransform& rect, Vector3 end, float duration) {
    RectTransform* r = &rect;
    return Ui(Manager().Create<Vector3Tween>([r] { return r->AnchoredPosition3D(); },
                                             [r](Vector3 v) { r->SetAnchoredPosition3D(v); }, end, duration),
              rect);
}

Vector2Tween& SizeDelta(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return Ui(Manager().Create<Vector2Tween>([r] { return r->SizeDelta(); },
                                             [r](Vector2 v) { r->SetSizeDelta(v); }, end, duration),
              rect);
}

FloatTween& FillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return Ui(Manager().Create<FloatTween>([i] { return i->FillAmount(); },
                                           [i](float f) { i->SetFillAmount(f); }, end, duration),
              image);
}

} // namespace platform::Tweens
