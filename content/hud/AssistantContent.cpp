/*
 * Builds the advisor and the pointing hands on the HUD canvas and wires their references. Create
 * makes the cinema bars and the tap-catching background first, because the advisor takes both,
 * then the advisor on its own stage, the helping hand, the clearance component that links them,
 * and the finger for drags. AimHand is a separate step that gives the hand its targets in dialogs
 * and delivery buttons. The advisor and the hand are kept inactive while they are wired. Sorting
 * layers decide what covers what, and tween ids must agree between the parts that define and name
 * them.
 */
#include "content/hud/AssistantContent.h"

#include "content/hud/AssistantSprites.h"
#include "content/hud/AssistantTips.h"
#include "content/hud/HUDLayout.h"
#include "content/ui/MenuContent.h"
#include "content/ui/UiBuilder.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/DialogDeliveries.h"
#include "dialogs/DialogDeliverySlot.h"
#include "dialogs/DialogDeliveryTruckAsk.h"
#include "hud/AdvisorClearance.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDHelpingHand.h"
#include "hud/HUDManager.h"
#include "hud/UIFingerDrag.h"
#include "hud/UIMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"

#include <string>
#include <vector>

using platform::Color;
using platform::RectTransform;
using platform::TweenAnimation;
using platform::TweenAnimationEntry;
using platform::TweenAnimationKind;
using platform::UIMoveDirection;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;
using namespace UiBuilder;
using Alignment = HUDAssistant::Alignment;

namespace {

// Over the dialogs (the advisor comments on them), under the message box and the screen fade.
constexpr int kOverlayLayer = MenuContent::kDialogLayer + 1;
// One above the overlay, so the dimming and its tap area lie behind the advisor and not over it.
constexpr int kAssistantLayer = MenuContent::kDialogLayer + 2;
// Above the advisor too, so a pointing hand is not hidden by the panel or the overlay.
constexpr int kHandLayer = MenuContent::kDialogLayer + 3;

// The sizes fit together with the offsets used below. The box is centred at 225 and spans 140 to
// 310; the bubble ends at 130 and starts at 130 - 450 = -320, the edge of the 640 wide panel. That
// leaves 10 between bubble and box.
constexpr Vector2 kPanelSize{640.0f, 190.0f};
constexpr Vector2 kBubbleSize{450.0f, 164.0f};
constexpr float kBoxSize = 170.0f;
constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

// Gives the object a canvas of its own. Without the override it would be sorted with its parent
// and the layer number would have no effect. Call it once per object, as it adds the component
// each time.
void SetLayer(platform::GameObject& object, int layer) {
    auto* canvas = object.AddComponent<platform::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortOrder(layer);
}

platform::UIAnimation Fade(float duration) {
    platform::UIAnimation fade;
    fade.Kind = platform::UIAnimationKind::Fade;
    fade.Duration = duration;
    return fade;
}

// The direction starts as Right, which suits the bottom right corner where CreateAdvisor first
// puts the panel.
platform::UIAnimation Slide(float duration, platform::Ease ease) {
    platform::UIAnimation move;
    move.Kind = platform::UIAnimationKind::Move;
    move.Direction = UIMoveDirection::Right;
    move.Duration = duration;
    move.EaseType = ease;
    return move;
}

// The three elements made through here share the overlay category. The animation lists are taken
// by value and moved into the element.
platform::UIElement* AddElement(platform::GameObject& object, std::string_view name,
                                std::vector<platform::UIAnimation> in,
                                std::vector<platform::UIAnimation> out) {
    auto* element = object.AddComponent<platform::UIElement>();
    element->SetName(std::string(name));
    element->SetCategory(std::string(UIMenu::CategoryOverlay));
    element->SetInAnimations(std::move(in));
    element->SetOutAnimations(std::move(out));
    return element;
}

TweenAnimationEntry Entry(std::string id, TweenAnimationKind kind, Vector4 end, float duration) {
    TweenAnimationEntry entry;
    entry.Id = std::move(id);
    entry.Kind = kind;
    entry.EndValue = end;
    entry.Duration = duration;
    // Several entries with different ids sit on one object, so none may start by itself; each
    // waits until it is played by id.
    entry.AutoPlay = false;
    return entry;
}

// A scale out to `scale` and back: tweens start where their target stands, so a pop always ends at rest.
TweenAnimationEntry Pop(std::string id, float scale, float halfDuration) {
    TweenAnimationEntry entry =
        Entry(std::move(id), TweenAnimationKind::Scale, Vector4(scale, scale, 1.0f, 0.0f), halfDuration);
    // Two yoyo loops are one trip out and one back, so the whole pop lasts twice halfDuration. The
    // portrait's entry grows to 1.15 in 0.15 and is back after 0.3.
    entry.Loops = 2;
    entry.Loop = platform::LoopType::Yoyo;
    return entry;
}

// An idle loop that swings to the end value and back for as long as the mood lasts.
TweenAnimationEntry Idle(std::string id, TweenAnimationKind kind, Vector4 end, float duration) {
    TweenAnimationEntry entry = Entry(std::move(id), kind, end, duration);
    // The end value is an offset from where the target rests: a y of 8 swings 8 upwards, whatever
    // the starting position is.
    entry.Relative = true;
    entry.Loops = -1;
    entry.Loop = platform::LoopType::Yoyo;
    entry.EaseType = platform::Ease::SineEaseInOut;
    return entry;
}

// Cinema bars at the top and bottom of the screen while the intro talks.
UIMenu* CreateTipOverlay(platform::Transform* canvas) {
    RectTransform* root = Stretch(std::string(HUDAssistant::kTipOverlayName), canvas);
    platform::GameObject* object = root->GetGameObject();
    // Drawn in line, so the intro's skip button, made after it, stays on top.
    const Color bar(0.05f, 0.05f, 0.08f, 0.7f);
    // Anchored to the top tenth of the screen, with the bottom bar on the lowest tenth, so both
    // follow the screen size.
    AddImage(Stretch("Top", root->GetTransform(), Vector2(0.0f, 0.9f), Vector2(1.0f, 1.0f)), nullptr, bar,
             false);
    AddImage(Stretch("Bottom", root->GetTransform(), Vector2(0.0f, 0.0f), Vector2(1.0f, 0.1f)), nullptr, bar,
             false);
    platform::UIElement* element =
        AddElement(*object, HUDAssistant::kTipOverlayName, {Fade(0.4f)}, {Fade(0.3f)});
    auto* menu = object->AddComponent<UIMenu>();
    // Hidden from the start; the bars appear only when the menu is shown.
    element->Hide(true);
    return menu;
}

// The parts go to different users: the canvas to the clearance component, the menu and image to
// the advisor, and the button to the tap handler in CreateAdvisor.
struct BackgroundOverlay {
    platform::Canvas* Layer = nullptr;
    UIMenu* Menu = nullptr;
    platform::Image* Image = nullptr;
    platform::Button* Button = nullptr;
};

// The whole screen behind the advisor: dimmed or clear, it catches taps, which count as taps on the advisor.
BackgroundOverlay CreateBackgroundOverlay(platform::Transform* canvas) {
    RectTransform* root = Stretch("HUDAssistantOverlay", canvas);
    platform::GameObject* object = root->GetGameObject();
    SetLayer(*object, kOverlayLayer);
    BackgroundOverlay overlay;
    overlay.Layer = object->GetComponent<platform::Canvas>();
    overlay.Image = AddImage(root, nullptr, Color(0.0f, 0.0f, 0.0f, HUDAssistant::kDimmedOverlayAlpha), true);
    // Left without a handler here, since the advisor that answers the tap does not exist yet.
    // CreateAdvisor subscribes to it.
    overlay.Button = object->AddComponent<platform::Button>();
    platform::UIElement* element = AddElement(*object, "HUDAssistantOverlay", {Fade(0.25f)}, {Fade(0.25f)});
    overlay.Menu = object->AddComponent<UIMenu>();
    element->Hide(true);
    return overlay;
}

// Pointers into the nested objects, from the outside in: Box, Enter, Sway, Bob and Portrait. Each
// object inherits the movement of those around it, so the picture at the centre shows all of them
// combined.
struct Portrait {
    RectTransform* Box = nullptr;
    TweenAnimation* Entry = nullptr;
    TweenAnimation* XAxis = nullptr;
    TweenAnimation* YAxis = nullptr;
    TweenAnimation* Rotation = nullptr;
    platform::Image* Image = nullptr;
};

// The portrait nests one object per idle axis, so the loops never fight over one transform.
Portrait CreatePortrait(platform::Transform* panel) {
    Portrait p;
    p.Box = Fixed("Box", panel, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(kBoxSize, kBoxSize),
                  Vector2(225.0f, 0.0f));
    // The box holds the layout's facing; the entry grows a child, so the two scales never meet.
    RectTransform* enter = Stretch("Enter", p.Box->GetTransform());
    p.Entry = enter->GetGameObject()->AddComponent<TweenAnimation>();
    p.Entry->Add(Pop("Enter", 1.15f, 0.15f));
    RectTransform* sway = Stretch("Sway", enter->GetTransform());
    p.XAxis = sway->GetGameObject()->AddComponent<TweenAnimation>();
    // A zero offset, so the calm mood does not sway. The entry still exists because each of the
    // three idle tweens answers to the same three mood names.
    p.XAxis->Add(Idle("Tip", TweenAnimationKind::LocalMove, Vector4(0.0f, 0.0f, 0.0f, 0.0f), 1.0f));
    p.XAxis->Add(Idle("Warning", TweenAnimationKind::LocalMove, Vector4(4.0f, 0.0f, 0.0f, 0.0f), 0.4f));
    // Durations cover one way only. A danger swing of 6 out and back takes 0.18, against 0.8 for a
    // warning swing of 4, which makes it a shake.
    p.XAxis->Add(Idle("Danger", TweenAnimationKind::LocalMove, Vector4(6.0f, 0.0f, 0.0f, 0.0f), 0.09f));
    RectTransform* bob = Stretch("Bob", sway->GetTransform());
    p.YAxis = bob->GetGameObject()->AddComponent<TweenAnimation>();
    p.YAxis->Add(Idle("Tip", TweenAnimationKind::LocalMove, Vector4(0.0f, 8.0f, 0.0f, 0.0f), 1.2f));
    // The axes run at different speeds to avoid one repeated diagonal. For a warning the sway
    // cycles in 0.8 and the bob in 1.0, so the two meet again only after 4.0.
    p.YAxis->Add(Idle("Warning", TweenAnimationKind::LocalMove, Vector4(0.0f, 10.0f, 0.0f, 0.0f), 0.5f));
    p.YAxis->Add(Idle("Danger", TweenAnimationKind::LocalMove, Vector4(0.0f, 4.0f, 0.0f, 0.0f), 0.2f));
    RectTransform* face = Stretch("Portrait", bob->GetTransform());
    p.Rotation = face->GetGameObject()->AddComponent<TweenAnimation>();
    // Turns about z, in the plane of the screen.
    p.Rotation->Add(Idle("Tip", TweenAnimationKind::LocalRotate, Vector4(0.0f, 0.0f, 3.0f, 0.0f), 1.6f));
    p.Rotation->Add(Idle("Warning", TweenAnimationKind::LocalRotate, Vector4(0.0f, 0.0f, 6.0f, 0.0f), 0.5f));
    p.Rotation->Add(Idle("Danger", TweenAnimationKind::LocalRotate, Vector4(0.0f, 0.0f, 8.0f, 0.0f), 0.15f));
    // On the innermost object, so it carries the entry pop and all three idle loops. It starts
    // without a sprite; WireLooks gives the advisor one for each mood.
    p.Image = AddImage(face, nullptr, Color::White(), false);
    return p;
}

struct Bubble {
    RectTransform* Root = nullptr;
    TweenAnimation* Tween = nullptr;
    platform::Image* Background = nullptr;
    platform::Text* Text = nullptr;
};

Bubble CreateBubble(platform::Transform* panel, const AssistantSprites& sprites) {
    Bubble b;
    // The pivot is the middle of the right edge, facing the box, so the bubble extends left from
    // 130. These are the values Layout gives for a portrait on the right.
    b.Root =
        Fixed("Bubble", panel, Vector2(0.5f, 0.5f), Vector2(1.0f, 0.5f), kBubbleSize, Vector2(130.0f, 0.0f));
    b.Background = AddImage(b.Root, sprites.BubbleTip, Color::White(), false);
    b.Tween = b.Root->GetGameObject()->AddComponent<TweenAnimation>();
    // New text swells the bubble and a refresh shrinks it. Scaling works around the pivot, so the
    // edge next to the portrait stays in place. The ids come from HUDAssistant's constants, which
    // keeps both sides in step.
    b.Tween->Add(Pop(std::string(HUDAssistant::kNewTextAnimation), 1.06f, 0.12f));
    b.Tween->Add(Pop(std::string(HUDAssistant::kRefreshAnimation), 0.94f, 0.1f));
    b.Text = AddText(Stretch("Text", b.Root->GetTransform(), Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), 24.0f),
                     "", kBodyFontSize, platform::TextAnchor::MiddleCenter, kDarkText, false);
    return b;
}

// A side of 1 puts the portrait on the right and -1 on the left; other values would distort it,
// because side is also the box's x scale. With -1 the box stands at -225 and is mirrored, and the
// bubble takes its pivot at its left edge and spans -130 to 320.
HUDAssistant::HUDPosition Layout(Alignment alignment, Vector2 anchor, Vector2 panelPos, float side,
                                 UIMoveDirection direction) {
    HUDAssistant::HUDPosition layout;
    layout.m_alignment = alignment;
    // Equal minimum and maximum anchors pin the panel to one point, so it keeps its size whatever
    // the screen measures.
    layout.m_panelAnchorMin = anchor;
    layout.m_panelAnchorMax = anchor;
    layout.m_panelPos = panelPos;
    // The portrait on the side, the bubble reaching from it across the panel; a left portrait faces right.
    layout.m_boxPos = Vector2(225.0f * side, 0.0f);
    layout.m_boxScale = Vector3(side, 1.0f, 1.0f);
    layout.m_bubblePivot = Vector2(side > 0.0f ? 1.0f : 0.0f, 0.5f);
    layout.m_bubblePos = Vector2(130.0f * side, 0.0f);
    // The panel leaves by the edge it came in from.
    layout.m_in = direction;
    layout.m_out = direction;
    return layout;
}

// At the top of a landscape screen the counters stand in the corners and the clock reaches in from the left:
// the top layout stands smaller, right of the clock and below the money counters. In portrait the counters
// fill the left column and the top row: it stands smaller still, in the open strip right of the resource
// bars, below the money counters and above the delivery bays.
HUDAssistant::HUDPosition TopLayout() {
    // At this scale the panel is about 435 by 129. Centred at 89, -177 it spans about -129 to 307
    // around the middle of the screen, and its top edge lies about 112 below the screen's.
    constexpr float kLandscapeScale = 0.68f;
    constexpr Vector2 kLandscapeCentre{89.0f, -177.0f};
    constexpr float kPortraitScale = 0.6f;
    constexpr float kBelowPortraitCounters = 252.0f;
    HUDAssistant::HUDPosition layout =
        Layout(Alignment::Top, Vector2(0.5f, 1.0f), kLandscapeCentre, -1.0f, UIMoveDirection::Top);
    layout.m_panelScale = kLandscapeScale;
    // Works from the scaled size, 384 by 114, because the position is that of the panel's centre.
    // The centre comes to -16 - 192 = -208 and -252 - 57 = -309, which leaves 16 free on the right
    // and 252 above.
    const Vector2 portrait = kPanelSize * kPortraitScale;
    layout.m_portrait = HUDAssistant::HUDPosition::Place{
        Vector2(1.0f, 1.0f), Vector2(-16.0f - portrait.x / 2.0f, -kBelowPortraitCounters - portrait.y / 2.0f),
        kPortraitScale};
    return layout;
}

// A layout at the bottom: clear of the bottom row of buttons and the intro's skip button, and in portrait,
// where the task button stands above that row, above the task button too.
HUDAssistant::HUDPosition BottomLayout(Alignment alignment, Vector2 anchor, float x, float side,
                                       UIMoveDirection direction) {
    // Half the height plus 150 gives a centre at 245, so the lower edge stays 150 above the bottom
    // of the screen.
    const float raised = kPanelSize.y / 2.0f + 150.0f;
    HUDAssistant::HUDPosition layout = Layout(alignment, anchor, Vector2(x, raised), side, direction);
    // Built up from the screen's bottom: the task button's lower edge, its height, a gap of 16,
    // then half the panel to reach its centre. It follows the button if those constants change.
    const float aboveTaskButton = kPortraitTaskButtonBottom + kTaskButtonSize.y + 16.0f + kPanelSize.y / 2.0f;
    layout.m_portrait = HUDAssistant::HUDPosition::Place{anchor, Vector2(x, aboveTaskButton), 1.0f};
    return layout;
}

std::vector<HUDAssistant::HUDPosition> Layouts() {
    // 320 + 24 = 344 from the screen's side to the panel's centre, so a gap of 24 remains. The
    // right layout uses it negated, as its anchor is the right edge.
    const float halfWidth = kPanelSize.x / 2.0f + 24.0f;
    return {
        BottomLayout(Alignment::Right, Vector2(1.0f, 0.0f), -halfWidth, 1.0f, UIMoveDirection::Right),
        BottomLayout(Alignment::Left, Vector2(0.0f, 0.0f), halfWidth, -1.0f, UIMoveDirection::Left),
        TopLayout(),
        BottomLayout(Alignment::Bottom, Vector2(0.5f, 0.0f), 0.0f, -1.0f, UIMoveDirection::Bottom),
    };
}

// Hands over a portrait, a bubble background and a tween id for each mood, then the four places
// where the panel can stand.
void WireLooks(HUDAssistant& a, const AssistantSprites& sprites) {
    a.m_tipAssistantSprite = sprites.PortraitTip;
    a.m_warningAssistantSprite = sprites.PortraitWarning;
    a.m_dangerAssistantSprite = sprites.PortraitDanger;
    a.m_tipBackgroundSprite = sprites.BubbleTip;
    a.m_warningBackgroundSprite = sprites.BubbleWarning;
    a.m_dangerBackgroundSprite = sprites.BubbleDanger;
    // These ids have to match the entries added in CreatePortrait letter for letter. A rename on
    // one side alone breaks the link between mood and movement.
    a.m_tipAnimation = "Tip";
    a.m_warningAnimation = "Warning";
    a.m_dangerAnimation = "Danger";
    a.m_entryAnimation = "Enter";
    a.m_hudPositions = Layouts();
}

HUDAssistant* CreateAdvisor(platform::Transform* stage, const AssistantSprites& sprites, UIMenu* tipOverlay,
                            const BackgroundOverlay& background) {
    // Starts at the place of the right-hand layout: 344 in from the right edge and 245 up from the
    // bottom. If BottomLayout's numbers change, these should follow.
    RectTransform* panel = Fixed("HUDAssistant", stage, Vector2(1.0f, 0.0f), Vector2(0.5f, 0.5f), kPanelSize,
                                 Vector2(-344.0f, 245.0f));
    platform::GameObject* object = panel->GetGameObject();
    // Inactive until wired, so the advisor wakes with its references set.
    object->SetActive(false);
    SetLayer(*object, kAssistantLayer);
    platform::UIElement* element =
        AddElement(*object, "HUDAssistant", {Fade(0.2f), Slide(0.35f, platform::Ease::CubicEaseOut)},
                   {Fade(0.25f), Slide(0.25f, platform::Ease::CubicEaseIn)});
    const Portrait portrait = CreatePortrait(panel->GetTransform());
    const Bubble bubble = CreateBubble(panel->GetTransform(), sprites);
    auto* advisor = object->AddComponent<HUDAssistant>();
    // Both tap handlers copy this reference and test it before use. The background button belongs
    // to another object, so it may still be there when the advisor is gone.
    const platform::Ref<HUDAssistant> ref(advisor);
    const auto tap = [ref] {
        if (ref) {
            ref->OnAssistantClicked();
        }
    };
    // The button covers the whole panel, so a tap on the portrait or the bubble counts. Its image
    // is made fully transparent and not disabled, which keeps it as the area that takes the tap.
    AddButton(panel, nullptr, nullptr, "", kBodyFontSize, tap)
        ->GetComponent<platform::Image>()
        ->SetColor(kClear);
    // The same handler as on the panel, so a tap beside the advisor has the same effect as one on
    // it.
    background.Button->OnClick().Subscribe(tap);
    advisor->m_panelRoot = panel;
    advisor->m_bubbleRoot = bubble.Root;
    advisor->m_boxRoot = portrait.Box;
    advisor->m_xAxisTween = portrait.XAxis;
    advisor->m_yAxisTween = portrait.YAxis;
    advisor->m_rotationTween = portrait.Rotation;
    advisor->m_entryTween = portrait.Entry;
    advisor->m_bubbleTween = bubble.Tween;
    advisor->m_assistantImage = portrait.Image;
    advisor->m_backgroundImage = bubble.Background;
    advisor->m_messageText = bubble.Text;
    advisor->m_backgroundOverlay = background.Menu;
    advisor->m_backgroundOverlayImage = background.Image;
    advisor->m_tipOverlay = tipOverlay;
    // Looks and tips are filled in while the object is still inactive, so they are present when
    // the advisor wakes.
    WireLooks(*advisor, sprites);
    AssistantTips::Fill(*advisor);
    object->SetActive(true);
    // Hidden only after waking, so the object stays active but is not seen until it is shown.
    element->Hide(true);
    return advisor;
}

// Anchored to the parent's lower left corner with no offset, so later positions count from there.
// The pivot marks the spot that touches the target. The image starts disabled, so no pointer is
// seen before one is chosen.
platform::Image* Pointer(const char* name, platform::Transform* parent, const platform::SpritePtr& sprite,
                         Vector2 pivot) {
    RectTransform* rect = Fixed(name, parent, Vector2(0.0f, 0.0f), pivot, Vector2(150.0f, 150.0f), Vector2());
    platform::Image* image = AddImage(rect, sprite, Color::White(), false);
    image->SetEnabled(false);
    return image;
}

// An empty reference gives null, which leaves that target of the hand unset.
platform::RectTransform* RectOf(const platform::Ref<platform::GameObject>& object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

// The hand's fingertip sits at its picture's pivot, so the target point is where it touches.
HUDHelpingHand* CreateHand(platform::Transform* canvas, const AssistantSprites& sprites,
                           const HUDManager* hud) {
    RectTransform* root = Stretch("HUDHelpingHand", canvas);
    platform::GameObject* object = root->GetGameObject();
    // Kept inactive until its images and button targets are set, as with the advisor.
    object->SetActive(false);
    SetLayer(*object, kHandLayer);
    auto* hand = object->AddComponent<HUDHelpingHand>();
    // Each pivot is the end the finger points to. A hand pointing up has it at the top centre and
    // hangs below its target; one pointing left has it at the left edge and lies to the right.
    hand->m_imagePointUp = Pointer("PointUp", root->GetTransform(), sprites.HandUp, Vector2(0.5f, 1.0f));
    hand->m_imagePointDown =
        Pointer("PointDown", root->GetTransform(), sprites.HandDown, Vector2(0.5f, 0.0f));
    hand->m_imagePointLeft =
        Pointer("PointLeft", root->GetTransform(), sprites.HandLeft, Vector2(0.0f, 0.5f));
    hand->m_imagePointRight =
        Pointer("PointRight", root->GetTransform(), sprites.HandRight, Vector2(1.0f, 0.5f));
    // Both touch states use one sprite but are separate images, so they can be switched and styled
    // apart. The centred pivot puts the mark right on the target.
    hand->m_imageTouchOff = Pointer("TouchOff", root->GetTransform(), sprites.Touch, Vector2(0.5f, 0.5f));
    hand->m_imageTouchOn = Pointer("TouchOn", root->GetTransform(), sprites.Touch, Vector2(0.5f, 0.5f));
    // Without a HUD the shop and road targets stay unset. The dialog and delivery targets are set
    // by AimHand in either case.
    if (hud != nullptr) {
        hand->m_hudButtonShop = RectOf(hud->m_hudButtonShop);
        hand->m_hudButtonRoadPlacement = RectOf(hud->m_hudButtonRoad);
    }
    object->SetActive(true);
    return hand;
}

// A layer of its own at the hand's sorting order, separate from HUDHelpingHand. Nothing is
// returned, so callers get no handle to it from Create.
void CreateFingerDrag(platform::Transform* canvas, const AssistantSprites& sprites) {
    RectTransform* root = Stretch("UIFingerDragLayer", canvas);
    SetLayer(*root->GetGameObject(), kHandLayer);
    // The pivot at the top centre is the tip of the upward hand, so the fingertip starts in the
    // middle of the screen at 40 percent of its height.
    RectTransform* finger = Fixed("UIFingerDrag", root->GetTransform(), Vector2(0.5f, 0.4f),
                                  Vector2(0.5f, 1.0f), Vector2(120.0f, 120.0f), Vector2());
    AddImage(finger, sprites.HandUp, Color::White(), false);
    finger->GetGameObject()->AddComponent<UIFingerDrag>();
}

} // namespace

// The order follows the dependencies: the advisor needs both overlays, and the clearance needs the
// advisor, the stage, the overlay's canvas and the hand. The HUD may be null.
AssistantContent::Result AssistantContent::Create(platform::Transform* canvas, const HUDManager* hud) {
    const AssistantSprites sprites = AssistantSprites::Get();
    UIMenu* tipOverlay = CreateTipOverlay(canvas);
    const BackgroundOverlay background = CreateBackgroundOverlay(canvas);
    // The advisor stands on a stage of its own, which steps aside while a dialog is open.
    RectTransform* stage = Stretch("HUDAssistantStage", canvas);
    HUDAssistant* advisor = CreateAdvisor(stage->GetTransform(), sprites, tipOverlay, background);
    HUDHelpingHand* hand = CreateHand(canvas, sprites, hud);
    auto* clearance = stage->GetGameObject()->AddComponent<AdvisorClearance>();
    clearance->m_advisor = advisor;
    clearance->m_stage = stage;
    clearance->m_overlayCanvas = background.Layer;
    // The clearance gets both sorting orders for the overlay: its usual one above the dialogs and,
    // in the next line, one just below them. Keep them on either side of kDialogLayer.
    clearance->m_overlayLayer = kOverlayLayer;
    clearance->m_overlayLayerUnderDialogs = MenuContent::kDialogLayer - 1;
    clearance->m_hand = hand;
    CreateFingerDrag(canvas, sprites);
    return {advisor, hand};
}

// Each target may be null. A missing button or panel clears its field on the hand, while a missing
// dialog leaves the fields that belong to it as they were.
void AssistantContent::AimHand(HUDHelpingHand& hand, const HandTargets& targets) {
    // Takes a pointer to any type that has GetComponent and passes null through, so the
    // assignments below need no checks of their own.
    const auto rect = [](const auto* object) -> platform::RectTransform* {
        return object != nullptr ? object->template GetComponent<RectTransform>() : nullptr;
    };
    hand.m_hudButtonDeliveryStatus = rect(targets.DeliveriesButton);
    hand.m_hudButtonExpressDelivery = rect(targets.ExpressPanel);
    if (DialogDeliveries* deliveries = targets.Deliveries) {
        // Pointers to the three separate fields, so the loop can fill them by index.
        platform::Ref<RectTransform>* orderSlots[] = {&hand.m_deliveryButtonOrderSlot1,
                                                      &hand.m_deliveryButtonOrderSlot2,
                                                      &hand.m_deliveryButtonOrderSlot3};
        // Stops at the shorter of the two: with two reward slots the third field is left alone. An
        // empty slot is skipped and keeps its field too.
        for (size_t i = 0; i < std::size(orderSlots) && i < deliveries->m_rewardSlots.size(); ++i) {
            if (const DialogDeliverySlot* row = deliveries->m_rewardSlots[i].Get()) {
                *orderSlots[i] = rect(row->m_button.Get());
            }
        }
        hand.m_deliveriesDialog = deliveries;
    }
    if (DialogDeliveryTruckAsk* truckAsk = targets.TruckAsk) {
        hand.m_deliveryButtonConfirm = rect(truckAsk->m_orderButton.Get());
        hand.m_deliveryTruckDialog = truckAsk;
    }
    // Only the two buttons are taken from this dialog; unlike the two above, the dialog itself is
    // not stored on the hand.
    if (const DialogBuildingStatus* status = targets.Status) {
        hand.m_buildingButtonUpgrade = rect(status->m_upgradeButton.Get());
        hand.m_buildingButtonSupercharge = rect(status->m_overtimeButton.Get());
    }
}
