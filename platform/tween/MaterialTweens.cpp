/*
 * Creates tweens on a material's colour property in the current manager. The getter and setter use
 * a raw pointer, and the target attached after creation reports whether the material still exists.
 */
#include "platform/tween/MaterialTweens.h"

#include "platform/tween/TweenManager.h"

namespace platform::Tweens {

namespace {

// The address identifies the target. The callback holds a weak_ptr because a shared_ptr would keep
// the material alive and the check would never fail.
TweenTarget MaterialTarget(const std::shared_ptr<Material>& material) {
    return TweenTarget(material.get(),
                       [weak = std::weak_ptr<Material>(material)] { return !weak.expired(); });
}

} // namespace

ColorTween& MaterialColor(const std::shared_ptr<Material>& material, Color end, float duration,
                          PropertyId property) {
    Material* m = material.get();
    auto& tween = TweenManager::Current().Create<ColorTween>(
        [m, property] { return m->GetColor(property); }, [m, property](Color c) { m->SetColor(property, c); },
        end, duration);
    tween.SetTarget(MaterialTarget(material));
    return tween;
}

FloatTween& MaterialFade(const std::shared_ptr<Material>& material, float endAlpha, float duration,
                         PropertyId property) {
    Material* m = material.get();
    auto& tween = TweenManager::Current().Create<FloatTween>(
        [m, property] { return m->GetColor(property).a; },
        [m, property](float a) { m->SetColor(property, m->GetColor(property).WithAlpha(a)); }, endAlpha,
        duration);
    tween.SetTarget(MaterialTarget(material));
    return tween;
}

} // namespace platform::Tweens
