#pragma once

#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Image;
class RectTransform;
class TweenAnimation;
} // namespace platform

class HUDResourceBars;

// The look of the HUD's resource bars: the fill and notch sprites for a met and a missed requirement, the
// requirement notch on a fill, the warning flash of a fill and the gain pulse of an icon.
struct HUDResourceBar {
    static constexpr platform::Color kWarningFlash{0.9f, 0.12f, 0.16f, 1.0f};
    static constexpr float kWarningSeconds = 0.6f;
    static constexpr float kGainSeconds = 0.3f;

    // The normal fill is the one the bars are made with, so a met requirement keeps their look.
    static void DressSprites(HUDResourceBars& bars, const platform::SpritePtr& normalFill);
    // A thin marker standing on the fill's left edge, moved along it by the notch ratio.
    static platform::RectTransform* AddNotch(platform::Image& fill);
    static platform::TweenAnimation* AddWarning(platform::Image& fill);
    static platform::TweenAnimation* AddGain(platform::Image& icon);
};
