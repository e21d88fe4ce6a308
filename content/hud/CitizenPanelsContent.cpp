/*
 * Builds the contents of the next-citizen panel, the citizen-leaving panel and the happiness
 * alert, and stores the widgets in the fields of the HUD components that drive them. Small helpers
 * make the recurring parts: badge sprites kept by name in the atlas, pictures, text lines, tweens
 * and tap handlers. The tweens are only set up here and wait to be played. Taps reach a component
 * through a Ref that is tested first, so a tap after the component is gone does nothing. The rects
 * and components must exist before these functions are called.
 */
#include "content/hud/CitizenPanelsContent.h"

#include "content/hud/HUDPalette.h"
#include "content/hud/HUDSprites.h"
#include "content/ui/UiBuilder.h"
#include "hud/HUDCitizenLeaving.h"
#include "hud/HUDHappinessAlert.h"
#include "hud/HUDNextCitizen.h"
#include "platform/render/Font.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

using platform::Color;
using platform::RectTransform;
using platform::SpriteImage;
using platform::TextAnchor;
using platform::Transform;
using platform::Vector2;
using namespace UiBuilder;

namespace {

constexpr Color kAccent{1.0f, 0.84f, 0.3f, 1.0f};
constexpr Color kAlarm{0.92f, 0.22f, 0.2f, 1.0f};
constexpr Color kTickGreen{0.3f, 0.78f, 0.4f, 1.0f};
const Vector2 kLeftMiddle{0.0f, 0.5f};
const Vector2 kCentre{0.5f, 0.5f};

// A glyph centred on a disc.
platform::SpritePtr Disc(const char* name, std::string_view glyph, Color fill, Color ink, float glyphSize) {
    // The lambda captures the parameters by reference, so it has to run before Disc returns. The
    // name alone is the key: a different glyph or colour needs a different name.
    return platform::SpriteAtlas::Current().FindOrAdd(name, [&] {
        SpriteImage image = SpriteImage::Circle(48, fill);
        const SpriteImage text =
            SpriteImage::Text(platform::Font::Default(platform::FontStyle::Bold), glyph, glyphSize, ink);
        // Half of the space left over goes to each side: a glyph 20 wide and 28 high lands at (14,
        // 10) on the 48-pixel disc.
        image.Stamp(text, (image.Width - text.Width) / 2, (image.Height - text.Height) / 2);
        return image;
    });
}

// A white disc with a dark glyph, tinted by the image's colour.
platform::SpritePtr Badge(const char* name, std::string_view glyph) {
    return Disc(name, glyph, Color::White(), Color(0.1f, 0.1f, 0.12f, 1.0f), 34.0f);
}

// A need's picture: a light glyph on a disc of its building family's colour.
platform::SpritePtr NeedBadge(const char* name, std::string_view glyph, Color fill) {
    // The colour is part of the sprite itself, so the picture that shows it must stay untinted;
    // NeedIcon gets this from Picture, which uses white.
    return Disc(name, glyph, fill, HUDPalette::Cream, 30.0f);
}

// A sliced outline with a clear middle, for the frame that flashes.
platform::SpritePtr Frame() {
    // The slice border should be no smaller than the 18-pixel corner radius below, or the corners
    // would stretch with the panel.
    const float b = HUDSprites::kSliceBorder;
    return platform::SpriteAtlas::Current().FindOrAdd(
        "hud_citizen_frame",
        [] {
            // The fill has zero alpha, so just the 5-pixel outline shows. White lets the image's
            // colour decide the frame's colour.
            return SpriteImage::RoundedRectangle(64, 64, 18.0f, Color(1.0f, 1.0f, 1.0f, 0.0f), 5.0f,
                                                 Color::White());
        },
        platform::Vector4(b, b, b, b));
}

// The pivot is the centre, so the position says where the middle of the picture lies relative to
// the anchor. A 52-pixel icon at x = 36 on the left-middle anchor spans 10 to 62.
platform::Image* Picture(const std::string& name, Transform* parent, const platform::SpritePtr& sprite,
                         float size, Vector2 position, Vector2 anchor = kLeftMiddle) {
    return AddImage(Fixed(name, parent, anchor, kCentre, Vector2(size, size), position), sprite,
                    Color::White(), false);
}

// The corners are fractions of the parent, so a line grows with its panel: 0.27 to 0.97 of a
// 200-pixel panel runs from 54 to 194.
platform::Text* Line(const std::string& name, Transform* parent, Vector2 min, Vector2 max,
                     const std::string& text, int fontSize, Color color, bool bold,
                     TextAnchor alignment = TextAnchor::MiddleLeft) {
    platform::Text* line = AddText(Stretch(name, parent, min, max), text, fontSize, alignment, color, bold);
    // Text must not catch the tap, which is meant for the button on the whole panel.
    line->SetRaycastTarget(false);
    return line;
}

platform::TweenAnimation* Pop(platform::GameObject& object, float scale, int loops) {
    auto* animation = object.AddComponent<platform::TweenAnimation>();
    platform::TweenAnimationEntry pop;
    pop.Id = "Pop";
    pop.Kind = platform::TweenAnimationKind::Scale;
    pop.EndValue = platform::Vector4(scale, scale, 1.0f, 0.0f);
    pop.Duration = 0.15f;
    // With Yoyo, two loops mean out and back: 0.15 s up and 0.15 s down, ending at the starting
    // scale. An odd count would leave the object enlarged.
    pop.Loops = loops;
    pop.Loop = platform::LoopType::Yoyo;
    // Nothing moves until the tween is played by its owner.
    pop.AutoPlay = false;
    animation->Add(pop);
    return animation;
}

// The whole panel answers a tap.
template <class Panel>
void TapCalls(RectTransform& rect, Panel& panel, void (Panel::*handler)()) {
    // The subscription may outlive the panel, so it holds a Ref and tests it on each tap instead
    // of keeping a bare pointer.
    const platform::Ref<Panel> ref(&panel);
    rect.GetGameObject()->AddComponent<platform::Button>()->OnClick().Subscribe([ref, handler] {
        if (ref) {
            (ref.Get()->*handler)();
        }
    });
}

// A need's icon with its tick over it and its cross at its corner. The tick fades in and out with a pop
// when the need is met.
HUDCitizenLeaving::Need NeedIcon(const char* name, Transform* parent, const platform::SpritePtr& sprite,
                                 float x) {
    HUDCitizenLeaving::Need need;
    platform::Image* icon = Picture(name, parent, sprite, 40.0f, Vector2(x, -18.0f));
    need.m_icon = icon;
    // The tick is a child of the icon and equally large. Its anchor is the icon's left edge, so x
    // = 20, half of 40, puts it exactly over the icon.
    platform::Image* tick = Picture("Tick", icon->GetTransform(), Badge("hud_citizen_tick", "\u2714"), 40.0f,
                                    Vector2(20.0f, 0.0f));
    // Starts green but with zero alpha, so the tick stays invisible until its fade is played.
    tick->SetColor(Color(kTickGreen.r, kTickGreen.g, kTickGreen.b, 0.0f));
    // Both tweens sit in one component on the tick, told apart by their ids. The pop is over after
    // 0.3 s, while the fade is still on its way in.
    auto* animations = Pop(*tick->GetGameObject(), 1.35f, 2);
    platform::TweenAnimationEntry fade;
    fade.Id = "Fade";
    fade.Kind = platform::TweenAnimationKind::Fade;
    // For a fade, x is the target alpha. Two Yoyo loops of 0.4 s bring it from 0 to 1 and back, so
    // the tick is invisible again after 0.8 s.
    fade.EndValue = platform::Vector4(1.0f, 0.0f, 0.0f, 0.0f);
    fade.Duration = 0.4f;
    fade.Loops = 2;
    fade.Loop = platform::LoopType::Yoyo;
    fade.AutoPlay = false;
    animations->Add(fade);
    need.m_tick = tick;
    // Centred 2 pixels inside the icon's lower right corner, the 20-pixel cross sticks out by 8
    // pixels to the right and below.
    platform::Image* cross = AddImage(Fixed("Cross", icon->GetTransform(), Vector2(1.0f, 0.0f), kCentre,
                                            Vector2(20.0f, 20.0f), Vector2(-2.0f, 2.0f)),
                                      Badge("hud_citizen_cross", "\u2716"), kAlarm, false);
    need.m_cross = cross;
    return need;
}

} // namespace

void CitizenPanelsContent::DressNextCitizen(HUDNextCitizen& panel, RectTransform& rect,
                                            const HUDSprites& sprites) {
    Transform* root = rect.GetTransform();
    platform::Image* icon = Picture("Icon", root, sprites.People, 52.0f, Vector2(36.0f, 0.0f));
    // The tween is kept in the panel so that the panel can play it; the same goes for the bar's
    // tween further down.
    panel.m_iconAnimation = Pop(*icon->GetGameObject(), 1.3f, 2);
    Line("Title", root, Vector2(0.27f, 0.6f), Vector2(0.97f, 0.96f), "Next citizen", kBodyFontSize - 6,
         kAccent, false);
    panel.m_timerText = Line("Timer", root, Vector2(0.27f, 0.3f), Vector2(0.97f, 0.68f), "--", kBodyFontSize,
                             HUDPalette::Cream, true);
    RectTransform* back = Fixed("BarBack", root, kLeftMiddle, Vector2(0.0f, 0.5f), Vector2(176.0f, 16.0f),
                                Vector2(70.0f, -25.0f));
    AddImage(back, sprites.BarBack, Color::White(), false);
    panel.m_barAnimation = Pop(*back->GetGameObject(), 1.08f, 2);
    // The fill leaves 4 pixels of the back visible all round: 4 + 168 + 4 = 176 across and 4 + 8 +
    // 4 = 16 in height. As a child of the back it also scales with the bar's pop.
    RectTransform* fillRect = Fixed("Fill", back->GetTransform(), kLeftMiddle, Vector2(0.0f, 0.5f),
                                    Vector2(168.0f, 8.0f), Vector2(4.0f, 0.0f));
    platform::Image* fill = AddImage(fillRect, sprites.BarFill, Color(0.45f, 0.7f, 0.95f, 1.0f), false);
    // The rect keeps its width and the fill amount decides how much is drawn: 0.25 would show 42
    // of the 168 pixels. This needs the Filled type, and the bar starts empty.
    fill->SetType(platform::ImageType::Filled);
    fill->SetFillMethod(platform::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0.0f);
    panel.m_fill = fill;
    panel.m_vehicleQueueFullText = "Gate queue full";
    TapCalls(rect, panel, &HUDNextCitizen::OnClick);
}

void CitizenPanelsContent::DressCitizenLeaving(HUDCitizenLeaving& panel, RectTransform& rect,
                                               const HUDSprites& sprites) {
    Transform* root = rect.GetTransform();
    // Added first, so the portrait, texts and icons that follow lie over the frame.
    panel.m_border = AddImage(Stretch("Border", root), Frame(), kAlarm, false);
    platform::Image* portrait = Picture("Citizen", root, sprites.People, 64.0f, Vector2(42.0f, 0.0f));
    panel.m_citizenIcon = portrait;
    // Built empty, since the name depends on the citizen the panel is shown for.
    panel.m_citizenName = Line("Name", root, Vector2(0.23f, 0.66f), Vector2(0.97f, 0.96f), "",
                               kBodyFontSize - 2, HUDPalette::Cream, true);
    // This strip is a fraction of the panel, while the need icons stand at fixed pixels. The first
    // icon begins at 240 - 20 = 220, so the strip, ending at 0.58, would run under it on a panel
    // wider than about 379 pixels.
    RectTransform* background = Stretch("TextBackground", root, Vector2(0.23f, 0.08f), Vector2(0.58f, 0.66f));
    panel.m_textBackground = AddImage(background, sprites.BarBack, Color(0.35f, 0.08f, 0.1f, 0.85f), false);
    panel.m_infoText =
        Line("Info", background->GetTransform(), Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), "is leaving",
             kBodyFontSize - 8, HUDPalette::Cream, true, TextAnchor::MiddleCenter);
    // The three icons stand 46 pixels apart and are 40 wide, which leaves gaps of 6. The last one
    // ends at 332 + 20 = 352, so the panel has to be at least that wide.
    panel.m_rest =
        NeedIcon("Rest", root, NeedBadge("hud_need_rest", "\u2302", Color(0.8f, 0.42f, 0.32f, 1.0f)), 240.0f);
    panel.m_work =
        NeedIcon("Work", root, NeedBadge("hud_need_work", "\u2699", Color(0.86f, 0.7f, 0.2f, 1.0f)), 286.0f);
    panel.m_recreation = NeedIcon(
        "Recreation", root, NeedBadge("hud_need_play", "\u2600", Color(0.3f, 0.66f, 0.36f, 1.0f)), 332.0f);
    // Anchored to the panel's top edge with its pivot at its own bottom, the arrow sits outside
    // the panel, from 4 to 22 pixels above it.
    platform::Image* arrow = AddImage(
        Fixed("Arrow", root, Vector2(0.5f, 1.0f), Vector2(0.5f, 0.0f), Vector2(28.0f, 18.0f),
              Vector2(0.0f, 4.0f)),
        platform::SpriteAtlas::Current().FindOrAdd(
            "hud_citizen_arrow", [] { return SpriteImage::Triangle(28, 18, Color::White()).FlipVertical(); }),
        kAlarm, false);
    panel.m_arrowObject = arrow->GetGameObject();
    panel.m_advisorMessage = "A citizen is unhappy and about to leave! Give them a home, a job and somewhere "
                             "to relax before time runs out.";
    TapCalls(rect, panel, &HUDCitizenLeaving::OnClick);
}

HUDHappinessAlert* CitizenPanelsContent::AddHappinessAlert(RectTransform& meter, platform::Image& fill) {
    RectTransform* alertRect = Fixed("HappinessAlert", meter.GetTransform(), Vector2(1.0f, 1.0f), kCentre,
                                     Vector2(36.0f, 36.0f), Vector2(-24.0f, -22.0f));
    platform::GameObject* alertObject = alertRect->GetGameObject();
    // The component goes on the meter and not on the alert object, which is switched off below. On
    // the alert object it would be inactive along with it and could not bring the alert back.
    auto* alert = meter.GetGameObject()->AddComponent<HUDHappinessAlert>();
    const platform::Ref<HUDHappinessAlert> ref(alert);
    // The icon is as large as its 36-pixel parent, and x = 18 from the left edge centres it there.
    platform::Image* icon = Picture("Icon", alertRect->GetTransform(), Badge("hud_happiness_alert", "!"),
                                    36.0f, Vector2(18.0f, 0.0f));
    icon->SetColor(kAlarm);
    auto* button = alertObject->AddComponent<platform::Button>();
    button->OnClick().Subscribe([ref] {
        if (ref) {
            ref->ClearAlert();
        }
    });
    // The button's own object has no picture, so the icon has to catch the tap for it. Without
    // this the alert could not be tapped away.
    icon->SetRaycastTarget(true);
    alert->m_alert = alertObject;
    alert->m_icon = icon;
    alert->m_fill = &fill;
    alert->m_checkFrequency = 1.0f;
    // Hidden last, once it is fully built, so the alert does not show before the component raises
    // it.
    alertObject->SetActive(false);
    return alert;
}
