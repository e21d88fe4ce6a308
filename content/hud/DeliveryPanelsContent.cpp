/*
 * Builds the two delivery panels at the right edge of the HUD and wires their taps to the
 * components that run them. Both go the same way: NewPanel makes an inactive object with its
 * layout entry and overlay element, the caller adds pictures, texts and component references, and
 * Finish wakes the object and hides it. Sprites are drawn in code and kept in the current atlas
 * under a name. The transforms handed back let the caller aim at the truck icon or at the express
 * panel.
 */
#include "content/hud/DeliveryPanelsContent.h"

#include "content/hud/HUDLayout.h"
#include "content/hud/HUDOverlayElement.h"
#include "content/hud/HUDPalette.h"
#include "content/hud/HUDSprites.h"
#include "content/ui/UiBuilder.h"
#include "hud/HUDDeliveries.h"
#include "hud/HUDExpressDelivery.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"

#include <array>
#include <string>
#include <vector>

using platform::Color;
using platform::RectTransform;
using platform::TextAnchor;
using platform::Transform;
using platform::Vector2;
using namespace UiBuilder;

namespace {

constexpr float kMargin = 16.0f;
constexpr Color kLampOn{0.45f, 0.9f, 0.4f, 1.0f};
constexpr Color kLampOff{0.3f, 0.32f, 0.38f, 1.0f};
constexpr Color kArrivalFill{0.98f, 0.72f, 0.25f, 1.0f};
const Vector2 kRightMiddle{1.0f, 0.5f};
const Vector2 kLeftMiddle{0.0f, 0.5f};

// The atlas finds the sprite by name and draws it when it is missing, so one name has to stand for
// one pair of colours. The slice border keeps the corners in shape when the sprite is stretched.
platform::SpritePtr Rounded(const char* name, Color fill, Color border) {
    const float b = HUDSprites::kSliceBorder;
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, [&] { return platform::SpriteImage::RoundedRectangle(64, 64, 18.0f, fill, 3.0f, border); },
        platform::Vector4(b, b, b, b));
}

platform::SpritePtr Disc(const char* name, Color fill) {
    return platform::SpriteAtlas::Current().FindOrAdd(
        name, [&] { return platform::SpriteImage::Circle(32, fill); }, platform::Vector4());
}

// Diagonal light stripes on clear, repeated across the bar.
std::shared_ptr<platform::Texture2D> StripeTexture() {
    // The pattern repeats every 16 pixels, exactly the texture's size, so neighbouring tiles join
    // without a seam. Pixel (5, 2) sums to 7, below 8, and is light; (5, 3) sums to 8 and is
    // clear.
    constexpr int kSize = 16;
    auto texture = platform::Texture2D::Create(kSize, kSize);
    std::vector<platform::Color32> pixels(static_cast<size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool stripe = (x + y) % kSize < kSize / 2;
            // Clear pixels stay white with zero alpha, so that blending across a stripe's edge
            // does not darken it.
            pixels[static_cast<size_t>(y * kSize + x)] =
                stripe ? platform::Color32(255, 255, 255, 70) : platform::Color32(255, 255, 255, 0);
        }
    }
    texture->SetPixels32(pixels);
    // The express bar shows more than one tile across, which needs texture coordinates beyond 1 to
    // wrap round.
    texture->SetWrap(platform::WrapMode::Repeat);
    texture->Apply();
    return texture;
}

// A named HUD overlay of fixed size at the right edge, inactive until its references are set.
RectTransform* NewPanel(const std::string& name, Transform* canvas, HUDLayout& layout, Vector2 size,
                        Vector2 position) {
    // Used for both orientations below, so these panels keep their place when the screen turns.
    const HUDPlacement place{kRightMiddle, kRightMiddle, position};
    RectTransform* rect = Fixed(name, canvas, place.Anchor, place.Pivot, size, place.Position);
    rect->GetGameObject()->SetActive(false);
    layout.Add(rect, place, place);
    AddHUDOverlayElement(*rect->GetGameObject(), name);
    return rect;
}

// The object goes on first, so that its components wake with their references set, and is hidden
// after that. It counts on the element NewPanel added and does not test for it.
void Finish(RectTransform* panel) {
    panel->GetGameObject()->SetActive(true);
    panel->GetGameObject()->GetComponent<platform::UIElement>()->Hide(true);
}

// The position is the icon's centre measured from the middle of the parent's left edge: size 48 at
// x 36 covers 12 to 60.
platform::Image* Icon(const char* name, Transform* parent, const platform::SpritePtr& sprite, float size,
                      Vector2 position) {
    return AddImage(Fixed(name, parent, kLeftMiddle, Vector2(0.5f, 0.5f), Vector2(size, size), position),
                    sprite, Color::White(), false);
}

// Yoyo turns every second run back, so an even number of loops ends at the icon's own size: four
// runs of 0.15 seconds swell it twice in 0.6 seconds. It waits to be played through
// m_newTruckTween.
void AddNewTruckPop(HUDDeliveries& button, platform::GameObject& truck) {
    auto* tween = truck.AddComponent<platform::TweenAnimation>();
    platform::TweenAnimationEntry pop;
    pop.Id = "NewTruck";
    pop.Kind = platform::TweenAnimationKind::Scale;
    pop.EndValue = platform::Vector4(1.3f, 1.3f, 1.0f, 0.0f);
    pop.Duration = 0.15f;
    pop.Loops = 4;
    pop.Loop = platform::LoopType::Yoyo;
    pop.AutoPlay = false;
    tween->Add(pop);
    button.m_newTruckTween = tween;
}

} // namespace

Transform* DeliveryPanelsContent::CreateDeliveriesButton(Transform* canvas, HUDLayout& layout) {
    const HUDSprites sprites = HUDSprites::Get();
    RectTransform* panel =
        NewPanel("HUDDeliveries", canvas, layout, Vector2(170.0f, 68.0f), {-kMargin, 90.0f});
    Transform* root = panel->GetTransform();
    auto* button = panel->GetGameObject()->AddComponent<HUDDeliveries>();
    platform::Image* background = AddImage(panel, sprites.Panel, Color::White(), true);
    auto* tap = panel->GetGameObject()->AddComponent<platform::Button>();
    tap->SetTargetGraphic(background);
    // The handler holds a reference it can test, so a tap that finds the component gone does
    // nothing.
    const platform::Ref<HUDDeliveries> ref(button);
    tap->OnClick().Subscribe([ref] {
        if (ref) {
            ref->OnButtonClick();
        }
    });
    platform::Image* truck = Icon("Truck", root, sprites.Truck, 48.0f, Vector2(36.0f, 0.0f));
    // Drawn white, so that one sprite serves every lamp state through the image's tint.
    const platform::SpritePtr lamp = Disc("hud_bay_lamp", Color::White());
    for (int bay = 0; bay < 3; ++bay) {
        const std::string name = "Bay" + std::to_string(bay + 1);
        // The lamp centres fall at 86, 114 and 142; the last lamp ends at 152, inside the panel's
        // 170.
        const float x = 86.0f + static_cast<float>(bay) * 28.0f;
        platform::Image* image = Icon(name.c_str(), root, lamp, 20.0f, Vector2(x, 0.0f));
        image->SetColor(kLampOff);
        button->m_bays.push_back(image);
    }
    // The badge's centre lies 6 units inside the top right corner, so with a size of 30 it juts
    // out 9 units past both edges.
    RectTransform* badge = Fixed("Alert", root, Vector2(1.0f, 1.0f), Vector2(0.5f, 0.5f),
                                 Vector2(30.0f, 30.0f), Vector2(-6.0f, -6.0f));
    platform::Image* alert =
        AddImage(badge, Disc("hud_alert_badge", Color(0.9f, 0.22f, 0.2f, 1.0f)), Color::White(), false);
    AddText(Stretch("Mark", badge->GetTransform()), "!", kBodyFontSize, TextAnchor::MiddleCenter,
            HUDPalette::Cream, true);
    // The exclamation mark is a child of the badge, so switching this one object shows or hides
    // both.
    badge->GetGameObject()->SetActive(false);
    AddNewTruckPop(*button, *truck->GetGameObject());
    button->m_background = background;
    button->m_truckIcon = truck;
    button->m_alert = alert;
    button->m_activeColor = kLampOn;
    button->m_inActiveColor = kLampOff;
    button->m_idleSprite = sprites.Panel;
    button->m_actionSprite =
        Rounded("hud_deliveries_action", Color(0.62f, 0.34f, 0.12f, 0.92f), Color(1.0f, 0.84f, 0.3f, 1.0f));
    Finish(panel);
    // The icon must stay a direct child of the panel: HUDContent takes the panel itself from this
    // transform's parent.
    return truck->GetTransform();
}

Transform* DeliveryPanelsContent::CreateExpressPanel(Transform* canvas, HUDLayout& layout) {
    const HUDSprites sprites = HUDSprites::Get();
    RectTransform* panel =
        NewPanel("HUDExpressDelivery", canvas, layout, Vector2(300.0f, 76.0f), {-kMargin, -70.0f});
    Transform* root = panel->GetTransform();
    auto* express = panel->GetGameObject()->AddComponent<HUDExpressDelivery>();
    const platform::Ref<HUDExpressDelivery> ref(express);
    AddButton(panel, sprites.Panel, sprites.Panel, "", kBodyFontSize, [ref] {
        if (ref) {
            ref->OnButtonClick();
        }
    });
    platform::Image* truck = Icon("Truck", root, sprites.Truck, 52.0f, Vector2(38.0f, 0.0f));
    // Across the 300 units the timer takes 72 to 210, the price 210 to 258 and the gem 264 to 292.
    platform::Text* timer = AddText(Stretch("Timer", root, Vector2(0.24f, 0.5f), Vector2(0.7f, 0.95f)), "",
                                    kBodyFontSize, TextAnchor::MiddleLeft, HUDPalette::Cream, true);
    platform::Text* cost = AddText(Stretch("Cost", root, Vector2(0.7f, 0.5f), Vector2(0.86f, 0.95f)), "",
                                   kBodyFontSize, TextAnchor::MiddleRight, HUDPalette::Cream, true);
    AddImage(Fixed("Gem", root, Vector2(1.0f, 0.72f), Vector2(0.5f, 0.5f), Vector2(28.0f, 28.0f),
                   Vector2(-22.0f, 0.0f)),
             sprites.Gem, Color::White(), false);

    // The bar starts at 72, in line with the timer, and ends at 284. Its fill sits 4 units in on
    // every side, which leaves 204 by 14.
    constexpr Vector2 kBarSize{212.0f, 22.0f};
    RectTransform* back =
        Fixed("BarBack", root, Vector2(0.24f, 0.28f), Vector2(0.0f, 0.5f), kBarSize, Vector2(0.0f, 0.0f));
    AddImage(back, sprites.BarBack, Color::White(), false);
    RectTransform* fillRect = Fixed("Fill", back->GetTransform(), kLeftMiddle, Vector2(0.0f, 0.5f),
                                    Vector2(kBarSize.x - 8.0f, kBarSize.y - 8.0f), Vector2(4.0f, 0.0f));
    platform::Image* fill = AddImage(fillRect, sprites.BarFill, kArrivalFill, false);
    // Added after the fill and stretched over the whole back, so the stripes lie over the filled
    // and the empty part alike.
    auto* stripe =
        Stretch("Stripe", back->GetTransform())->GetGameObject()->AddComponent<platform::RawImage>();
    stripe->SetTexture(StripeTexture());
    // 212 / 22 gives about 9.6 tiles across and one down, so a tile stays square and the stripes
    // keep their slant. A new bar size carries through by itself.
    stripe->SetUvRect({0.0f, 0.0f, kBarSize.x / kBarSize.y, 1.0f});
    // Lets a tap on the bar reach the panel's button instead of stopping at the stripe.
    stripe->SetRaycastTarget(false);

    express->m_truckIcon = truck;
    express->m_timerFill = fill;
    express->m_tile = stripe;
    express->m_timerText = timer;
    express->m_costText = cost;
    express->m_scrollRate = 0.8f;
    Finish(panel);
    return root;
}
