/*
 * Supplies the bars' fill and notch sprites, and attaches the notch and two tweens to images the
 * caller already has. Sprites go through the current atlas by name, so the notch placed on a fill
 * and the normal one handed to the bars share an entry. Both tweens pass through one helper that
 * sets them to yoyo and leaves them stopped, and each caller picks the loop count.
 */
#include "content/hud/HUDResourceBar.h"

#include "hud/HUDResourceBars.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"

#include <functional>

using platform::Color;
using platform::SpriteImage;
using platform::Vector2;

namespace {

constexpr Color kNotchNormal{0.05f, 0.06f, 0.1f, 0.9f};
constexpr Color kNotchWarning{0.92f, 0.16f, 0.18f, 1.0f};

// The name is the atlas key, so two different drawings must not share one: the first stored would
// serve both.
platform::SpritePtr Make(const char* name, const std::function<SpriteImage()>& draw) {
    return platform::SpriteAtlas::Current().FindOrAdd(name, draw);
}

// White with darker diagonal bands, so the resource's tint still shows through the warning.
SpriteImage Striped() {
    constexpr int kWidth = 64;
    constexpr int kHeight = 16;
    SpriteImage image(kWidth, kHeight, platform::Color32(255, 255, 255, 255));
    const Color band(0.55f, 0.55f, 0.55f, 1.0f);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Six of every 16 pixels along a row are dark. Both sides are multiples of 16, so the
            // bands meet when the sprite repeats: x = 63 ends a light run and x = 64 would start a
            // dark one, as x = 0 does.
            if ((x + y) % 16 < 6) {
                image.Blend(x, y, band, 1.0f);
            }
        }
    }
    return image;
}

platform::SpritePtr NotchSprite(bool warning) {
    return warning ? Make("hud_notch_warning", [] { return SpriteImage::Rectangle(4, 8, kNotchWarning); })
                   : Make("hud_notch", [] { return SpriteImage::Rectangle(4, 8, kNotchNormal); });
}

platform::TweenAnimation* AddPulse(platform::Image& target, platform::TweenAnimationEntry entry) {
    auto* animation = target.GetGameObject()->AddComponent<platform::TweenAnimation>();
    entry.Target = target.GetGameObject();
    // Without this the effect would run on creation instead of waiting to be played.
    entry.AutoPlay = false;
    entry.Loop = platform::LoopType::Yoyo;
    animation->Add(entry);
    return animation;
}

} // namespace

void HUDResourceBar::DressSprites(HUDResourceBars& bars, const platform::SpritePtr& normalFill) {
    bars.m_spriteFillNormal = normalFill;
    bars.m_spriteFillWarning = Make("hud_bar_fill_warning", Striped);
    bars.m_spriteNotchNormal = NotchSprite(false);
    bars.m_spriteNotchWarning = NotchSprite(true);
}

platform::RectTransform* HUDResourceBar::AddNotch(platform::Image& fill) {
    const auto* fillRect = fill.GetComponent<platform::RectTransform>();
    auto* notch =
        platform::GameObject::Create("Notch", fill.GetTransform())->AddComponent<platform::RectTransform>();
    notch->SetAnchorMin(Vector2(0.0f, 0.5f));
    notch->SetAnchorMax(Vector2(0.0f, 0.5f));
    notch->SetPivot(Vector2(0.5f, 0.5f));
    // The fill's height is read once, so set it before this call; a height of 20 gives a notch of
    // 30, 5 beyond each edge.
    notch->SetSizeDelta(Vector2(4.0f, fillRect->SizeDelta().y + 10.0f));
    auto* image = notch->GetGameObject()->AddComponent<platform::Image>();
    image->SetSprite(NotchSprite(false));
    // Keeps the marker from catching pointer input meant for what lies beneath.
    image->SetRaycastTarget(false);
    return notch;
}

platform::TweenAnimation* HUDResourceBar::AddWarning(platform::Image& fill) {
    platform::TweenAnimationEntry flash;
    flash.Id = "Warning";
    flash.Kind = platform::TweenAnimationKind::Color;
    flash.EndValue = platform::Vector4(kWarningFlash.r, kWarningFlash.g, kWarningFlash.b, kWarningFlash.a);
    // Out and back twice: the fill ends on its own colour.
    flash.Duration = kWarningSeconds / 4.0f;
    // Each loop is one leg: 0.6 s makes four of 0.15 s. An odd count would leave the fill red.
    flash.Loops = 4;
    return AddPulse(fill, flash);
}

platform::TweenAnimation* HUDResourceBar::AddGain(platform::Image& icon) {
    platform::TweenAnimationEntry pulse;
    pulse.Id = "Gain";
    pulse.Kind = platform::TweenAnimationKind::Scale;
    pulse.EndValue = platform::Vector4(1.3f, 1.3f, 1.3f, 0.0f);
    // Two legs of 0.15 s, out to 1.3 and back.
    pulse.Duration = kGainSeconds / 2.0f;
    pulse.Loops = 2;
    return AddPulse(icon, pulse);
}
