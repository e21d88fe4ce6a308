#pragma once

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/PropertyId.h"
#include "platform/tween/ValueTween.h"

#include <memory>

namespace platform::Tweens {

// A colour property of a shared material (every renderer using it changes); the tween dies with the
// material and is its target for per-target control.
ColorTween& MaterialColor(const std::shared_ptr<Material>& material, Color end, float duration,
                          PropertyId property = Material::kMainColor);
// Only the alpha of the colour property.
FloatTween& MaterialFade(const std::shared_ptr<Material>& material, float endAlpha, float duration,
                         PropertyId property = Material::kMainColor);

} // namespace platform::Tweens
