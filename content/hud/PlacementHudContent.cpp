/*
 * Builds the widgets of the placement HUD in code and wires them into one HUDPlacementMode
 * component. Create makes an inactive root, lets the helpers add the options bar, the expansion
 * feedback, the refund pieces and the header and footer, and then activates the root. Each helper
 * stores what it built in the component's fields, so the component itself does no searching for
 * them. Clicks travel the other way: the buttons hold callbacks made by Call, which reach the
 * component through HUDPlacementMode::Instance. The header and footer hang directly on the canvas,
 * the rest under the root.
 */
#include "content/hud/PlacementHudContent.h"

#include "content/hud/HUDLayout.h"
#include "content/hud/HUDPalette.h"
#include "content/hud/PlacementSprites.h"
#include "content/markers/MarkersContent.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiContentNames.h"
#include "hud/HUDPlacementBar.h"
#include "hud/HUDPlacementMode.h"
#include "hud/UIMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"

#include <functional>
#include <string>

using namespace UiContentNames;

namespace {

constexpr Color kBarShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kLight = HUDPalette::Cream;
constexpr Color kWarning{1.0f, 0.45f, 0.35f, 1.0f};
constexpr float kHeaderHeight = 72.0f;
constexpr float kFooterHeight = 88.0f;
constexpr float kButtonSize = 88.0f;
const Vector2 kCentre{0.5f, 0.5f};

// Gives an object the overlay category and the same 0.2 second fade for showing and hiding. The
// name is how the element is known as a UI element, so the header and footer pass the constants
// that HUDPlacementMode declares for them.
platform::UIElement* AddOverlayElement(GameObject* object, const std::string& name) {
    auto* element = object->AddComponent<platform::UIElement>();
    element->SetName(name);
    element->SetCategory(std::string(UIMenu::CategoryOverlay));
    platform::UIAnimation fade;
    fade.Kind = platform::UIAnimationKind::Fade;
    fade.Duration = 0.2f;
    element->SetInAnimations({fade});
    element->SetOutAnimations({fade});
    return element;
}

// A strip across the top (anchorY 1) or the bottom (anchorY 0) with one centred line of text.
HUDPlacementBar* Bar(std::string_view name, Transform* canvas, float anchorY, float height) {
    const std::string barName(name);
    RectTransform* rect = Fixed(barName, canvas, Vector2(0.5f, anchorY), Vector2(0.5f, anchorY),
                                Vector2(0.0f, height), Vector2());
    // Widens the strip after it was made at a single point: with the anchors at x 0 and 1, the
    // width of 0 given above counts relative to the canvas width, so the strip spans it fully. The
    // height stays fixed because both anchors share the same y.
    rect->SetAnchors(Vector2(0.0f, anchorY), Vector2(1.0f, anchorY));
    AddOverlayElement(rect->GetGameObject(), barName)->Hide(true);
    auto* bar = rect->GetGameObject()->AddComponent<HUDPlacementBar>();
    // With no sprite this is a plain shaded rectangle. The last argument makes it take taps, as it
    // does for the inactive confirm button, so a tap on the strip does not reach what lies behind
    // it.
    AddImage(rect, nullptr, kBarShade, true);
    // Clear of the footer's picture and close button on either side.
    RectTransform* text = Stretch("Text", rect->GetTransform());
    // The picture ends 14 + 68 = 82 units from the left edge and the close button 14 + 60 = 74
    // from the right, so an inset of 96 leaves 14 and 22 units free. Enlarging either one means
    // raising this inset too.
    text->SetOffsetMin(Vector2(96.0f, 0.0f));
    text->SetOffsetMax(Vector2(-96.0f, 0.0f));
    bar->m_label = AddText(text, "", kHeadingFontSize, TextAnchor::MiddleCenter, kLight, true);
    bar->m_label->SetHorizontalOverflow(platform::HorizontalWrapMode::Wrap);
    return bar;
}

// Calls an operation of the placement HUD from a button, once it exists.
std::function<void()> Call(void (HUDPlacementMode::*handler)()) {
    // Only the member pointer is captured; Instance is read at the moment of the click. A button
    // can therefore be built before Instance is set, and a click while it is null does nothing.
    return [handler] {
        if (HUDPlacementMode::Instance != nullptr) {
            (HUDPlacementMode::Instance->*handler)();
        }
    };
}

void CreateHeaderFooter(HUDPlacementMode& hud, Transform* canvas, const PlacementSprites& sprites) {
    // The label is all that the component needs from the header, whereas the footer bar is kept in
    // a local because the picture, the close button and the tween are attached to it below.
    hud.m_headerTextElement = Bar(HUDPlacementMode::kHeaderOverlay, canvas, 1.0f, kHeaderHeight)->m_label;
    HUDPlacementBar* footer = Bar(HUDPlacementMode::kFooterOverlay, canvas, 0.0f, kFooterHeight);
    hud.m_footerTextElement = footer->m_label;
    // Narrower than the title, so the longest instruction fits a portrait window.
    footer->m_label->SetFontSize(kBodyFontSize);
    hud.m_footerImage = AddImage(Fixed("Picture", footer->GetTransform(), Vector2(0.0f, 0.5f),
                                       Vector2(0.0f, 0.5f), Vector2(68.0f, 68.0f), Vector2(14.0f, 0.0f)),
                                 sprites.BuildRoad, Color::White(), false);
    const MenuSprites menu = MenuSprites::Get();
    AddButton(Fixed(PlacementHudContent::kFooterCloseName, footer->GetTransform(), Vector2(1.0f, 0.5f),
                    Vector2(1.0f, 0.5f), Vector2(60.0f, 60.0f), Vector2(-14.0f, 0.0f)),
              menu.CloseButton, menu.CloseButtonPressed, "X", kButtonFontSize,
              Call(&HUDPlacementMode::FooterCloseClicked));
    // While the spot is not allowed the instruction pulses towards a warning colour.
    auto* invalid = footer->m_label->GetGameObject()->AddComponent<platform::TweenAnimation>();
    platform::TweenAnimationEntry pulse;
    pulse.Id = "Invalid";
    pulse.Kind = platform::TweenAnimationKind::Color;
    pulse.EndValue = platform::Vector4(kWarning.r, kWarning.g, kWarning.b, kWarning.a);
    pulse.Duration = 0.4f;
    // Repeats without end, and Yoyo runs every second pass backwards: 0.4 seconds to the warning
    // colour and 0.4 back, a cycle of 0.8 seconds. As AutoPlay is off, it has to be started and
    // stopped through m_invalidTween.
    pulse.Loops = -1;
    pulse.Loop = platform::LoopType::Yoyo;
    pulse.AutoPlay = false;
    invalid->Add(pulse);
    hud.m_invalidTween = invalid;
}

// Places a square button at x 0 of its parent, with only y left to the caller. Buttons that share
// a y lie on top of each other until something moves them apart.
GameObject* OptionButton(const char* name, Transform* parent, float y, const platform::SpritePtr& normal,
                         const platform::SpritePtr& pressed, std::function<void()> onClick) {
    RectTransform* rect =
        Fixed(name, parent, kCentre, kCentre, Vector2(kButtonSize, kButtonSize), Vector2(0.0f, y));
    AddButton(rect, normal, pressed, "", kButtonFontSize, std::move(onClick));
    return rect->GetGameObject();
}

void CreateOptions(HUDPlacementMode& hud, Transform* root, const PlacementSprites& sprites) {
    RectTransform* options =
        Fixed(PlacementHudContent::kOptionsName, root, kCentre, kCentre, Vector2(320.0f, 200.0f), Vector2());
    Transform* bar = options->GetTransform();
    hud.m_optionsRoot = options->GetGameObject();
    // Cancel, rotate and both forms of confirm are all created at the centre of the bar. The
    // spacings and offsets stored at the end of this function are the component's numbers for
    // laying them out.
    hud.m_cancelObject = OptionButton(PlacementHudContent::kCancelName, bar, 0.0f, sprites.Cancel,
                                      sprites.CancelPressed, Call(&HUDPlacementMode::CancelClicked));
    hud.m_rotateObject = OptionButton(PlacementHudContent::kRotateName, bar, 0.0f, sprites.Rotate,
                                      sprites.RotatePressed, Call(&HUDPlacementMode::RotateClicked));
    hud.m_confirmObject = OptionButton(PlacementHudContent::kConfirmName, bar, 0.0f, sprites.Confirm,
                                       sprites.ConfirmPressed, Call(&HUDPlacementMode::ConfirmClicked));
    // Greyed and without an action, but it still takes the tap so that it never lands in the city.
    RectTransform* inactive = Fixed(PlacementHudContent::kConfirmInactiveName, bar, kCentre, kCentre,
                                    Vector2(kButtonSize, kButtonSize), Vector2());
    AddImage(inactive, sprites.ConfirmInactive, Color::White(), true);
    hud.m_confirmInactiveObject = inactive->GetGameObject();
    // Under confirm: selling a building is never one slip away from placing it.
    hud.m_deleteObject =
        OptionButton(PlacementHudContent::kDeleteName, bar, -(kButtonSize + 12.0f), sprites.Delete,
                     sprites.DeletePressed, Call(&HUDPlacementMode::DeleteClicked));
    // Taken as distances between centres, these leave 120 - 88 = 32 units between neighbouring
    // buttons for roads and 104 - 88 = 16 for buildings. A value below kButtonSize would make them
    // overlap.
    hud.m_roadSpacing = 120.0f;
    hud.m_buildingSpacing = 104.0f;
    hud.m_roadOffset = Vector2(0.0f, -80.0f);
    hud.m_buildingOffset = Vector2(0.0f, -96.0f);
}

// Adds two tweens that wait to be started: a pop on appearing and a delayed fade. Played together
// they last 1.6 + 0.4 = 2 seconds, with the pop over after the first 0.25.
platform::TweenAnimation* FeedbackTweens(GameObject* root) {
    auto* tweens = root->AddComponent<platform::TweenAnimation>();
    platform::TweenAnimationEntry pop;
    pop.Id = "Pop";
    pop.Kind = platform::TweenAnimationKind::Scale;
    // From turns EndValue into the starting point, so the panel grows from 0.6 to the scale it
    // already has. BackEaseOut carries it slightly past that scale before it settles.
    pop.From = true;
    pop.EndValue = platform::Vector4(0.6f, 0.6f, 1.0f, 0.0f);
    pop.Duration = 0.25f;
    pop.EaseType = platform::Ease::BackEaseOut;
    pop.AutoPlay = false;
    tweens->Add(pop);
    platform::TweenAnimationEntry fade;
    fade.Id = "Fade";
    fade.Kind = platform::TweenAnimationKind::Fade;
    // The target alpha is 0, so the panel ends up fully transparent.
    fade.EndValue = platform::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    fade.Delay = 1.6f;
    fade.Duration = 0.4f;
    fade.AutoPlay = false;
    tweens->Add(fade);
    return tweens;
}

void CreateExpansionFeedback(HUDPlacementMode& hud, Transform* root, const PlacementSprites& sprites) {
    RectTransform* feedback =
        Fixed("ExpansionFeedback", root, kCentre, kCentre, Vector2(380.0f, 64.0f), Vector2());
    GameObject* object = feedback->GetGameObject();
    // The group covers the panel and its texts together, and turning off its raycast blocking lets
    // taps pass through to whatever is underneath.
    object->AddComponent<platform::CanvasGroup>()->SetBlocksRaycasts(false);
    AddImage(feedback, sprites.Feedback, Color::White(), false);
    Transform* panel = feedback->GetTransform();
    hud.m_expansionFeedbackRoot = feedback;
    // This text spans nearly the full width, the same area that the label and number below share,
    // so it and that pair cannot be readable at the same time.
    hud.m_expansionFeedbackText = AddText(Stretch("Text", panel, Vector2(0.04f, 0.0f), Vector2(0.96f, 1.0f)),
                                          "", kBodyFontSize, TextAnchor::MiddleCenter, kLight, true);
    hud.m_expansionPopFeedbackText =
        AddText(Stretch("PopLabel", panel, Vector2(0.04f, 0.0f), Vector2(0.76f, 1.0f)),
                "Citizens needed:", kBodyFontSize, TextAnchor::MiddleLeft, kLight, true);
    hud.m_popText = AddText(Stretch("PopText", panel, Vector2(0.7f, 0.0f), Vector2(0.96f, 1.0f)), "",
                            kHeadingFontSize, TextAnchor::MiddleRight, Color(1.0f, 0.84f, 0.3f, 1.0f), true);
    hud.m_expansionTweens = {platform::Ref<platform::TweenAnimation>(FeedbackTweens(object))};
}

// Where the shop button stands: cards fly there, and the refund label shows beside it.
void CreateRefund(HUDPlacementMode& hud, Transform* root) {
    // Placed again once the canvas has its size, as the HUD's pieces are.
    auto* layout = root->GetGameObject()->AddComponent<HUDLayout>();
    // With a centred pivot the middle of the anchor lies 82 units in from the right edge and 82 up
    // from the bottom, at (1198, 82) on a 1280 x 720 canvas. If the shop button moves, this has to
    // move with it.
    const HUDPlacement anchorPlace{Vector2(1.0f, 0.0f), kCentre, Vector2(-82.0f, 82.0f)};
    RectTransform* anchor = Fixed("SeekAnchor", root, anchorPlace.Anchor, anchorPlace.Pivot,
                                  Vector2(8.0f, 8.0f), anchorPlace.Position);
    // The same placement is given for both arguments, so the piece keeps one position in either
    // case that HUDLayout tells apart.
    layout->Add(anchor, anchorPlace, anchorPlace);
    hud.m_seekAnchor = anchor->GetTransform();
    // Here the pivot is the lower right corner: on a 1280 x 720 canvas the label covers x 1004 to
    // 1264 and y 150 to 190, above the seek anchor.
    const HUDPlacement refundPlace{Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(-16.0f, 150.0f)};
    RectTransform* refundRect = Fixed("RefundText", root, refundPlace.Anchor, refundPlace.Pivot,
                                      Vector2(260.0f, 40.0f), refundPlace.Position);
    layout->Add(refundRect, refundPlace, refundPlace);
    platform::Text* refund = AddText(refundRect, "Full Refund", kHeadingFontSize, TextAnchor::MiddleRight,
                                     Color(1.0f, 0.84f, 0.3f, 1.0f), true);
    // Starts switched off; the component holds the text and can turn its object on when a refund
    // is due.
    refund->GetGameObject()->SetActive(false);
    hud.m_shopButtonRefundText = refund;
    hud.m_refundPrefab = MarkersContent::kIconTemplate;
    // The spread has no y part, so the random offset stays within the x and z plane.
    hud.m_refundRandomSpread = platform::Vector3(0.5f, 0.0f, 0.5f);
    hud.m_floatingTextPrefab = MarkersContent::kCollectLabelTemplate;
}

} // namespace

HUDPlacementMode* PlacementHudContent::Create(Transform* canvas) {
    const PlacementSprites sprites = PlacementSprites::Get();
    // Inactive while its references are set: the component caches them when it wakes.
    RectTransform* rect = Stretch("HUDPlacementMode", canvas);
    GameObject* object = rect->GetGameObject();
    object->SetActive(false);
    // Always shown: what it holds shows and hides by itself; its own name keeps it out of the HUD modes.
    platform::UIElement* element = AddOverlayElement(object, "HUDPlacementMode");
    auto* hud = object->AddComponent<HUDPlacementMode>();
    // These four calls fill the component's references and must all stay before SetActive(true).
    // Anything wired later would be absent when the component wakes.
    CreateOptions(*hud, rect->GetTransform(), sprites);
    CreateExpansionFeedback(*hud, rect->GetTransform(), sprites);
    CreateRefund(*hud, rect->GetTransform());
    // Takes the canvas instead of the root, which makes both strips siblings of the root with UI
    // elements of their own, shown and hidden independently of it.
    CreateHeaderFooter(*hud, canvas, sprites);
    object->SetActive(true);
    element->Show(true);
    return hud;
}
