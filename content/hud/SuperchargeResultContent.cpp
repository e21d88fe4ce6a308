/*
 * Builds the popup that reports how a supercharge ended, and returns its HUDSuperchargeResult
 * component. Create sets up an inactive panel with its animations and a button over its whole
 * area, then adds a success view with two reward rows and a failure view with a reason. The
 * finished pieces go into the component's fields, after which the panel is activated and then
 * hidden. Which view shows, and what the rows contain, is left to the component.
 */
#include "content/hud/SuperchargeResultContent.h"

#include "content/hud/HUDPalette.h"
#include "content/hud/HUDSprites.h"
#include "content/ui/UiBuilder.h"
#include "hud/HUDSuperchargeResult.h"
#include "hud/UIMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"

#include <string>

using platform::Color;
using platform::RectTransform;
using platform::TextAnchor;
using platform::Transform;
using platform::Vector2;
using namespace UiBuilder;

namespace {

constexpr Vector2 kPanelSize{420.0f, 210.0f};
constexpr Color kSuccessInk{1.0f, 0.84f, 0.3f, 1.0f};
constexpr Color kFailInk{1.0f, 0.45f, 0.35f, 1.0f};

// Makes a view that fills the panel, with its title in the band from 0.62 to 0.95 of the height.
// On the 210 unit panel that is about y 130 to 200, and the views' other content has to stay below
// it.
platform::GameObject* View(const char* name, Transform* panel, const char* title, Color ink) {
    RectTransform* view = Stretch(name, panel);
    AddText(Stretch("Title", view->GetTransform(), Vector2(0.0f, 0.62f), Vector2(1.0f, 0.95f)), title,
            kHeadingFontSize, TextAnchor::MiddleCenter, ink, true);
    return view->GetGameObject();
}

struct Row {
    platform::GameObject* Root = nullptr;
    platform::Image* Icon = nullptr;
    platform::Text* Qty = nullptr;
};

Row RewardRow(const char* name, Transform* view, float x) {
    // The row is centred at 0.3 of the height, y 63, and reaches from 31 to 95, clear of the
    // title. At x offsets of -90 and 90 the two 170 unit rows leave 10 units between them and end
    // 35 short of the panel's sides.
    RectTransform* root =
        Fixed(name, view, Vector2(0.5f, 0.3f), Vector2(0.5f, 0.5f), Vector2(170.0f, 64.0f), Vector2(x, 0.0f));
    Row row;
    row.Root = root->GetGameObject();
    row.Icon = AddImage(Fixed("Icon", root->GetTransform(), Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                              Vector2(56.0f, 56.0f), Vector2(4.0f, 0.0f)),
                        nullptr, Color::White(), false);
    // The quantity starts at 0.4 * 170 = 68, 8 units after the icon, which covers 4 to 60.
    row.Qty = AddText(Stretch("Qty", root->GetTransform(), Vector2(0.4f, 0.0f), Vector2(1.0f, 1.0f)), "x0",
                      kHeadingFontSize, TextAnchor::MiddleLeft, HUDPalette::Cream, true);
    return row;
}

} // namespace

HUDSuperchargeResult* SuperchargeResultContent::Create(Transform* canvas) {
    const HUDSprites sprites = HUDSprites::Get();
    RectTransform* panel = Fixed("HUDSuperchargeResult", canvas, Vector2(0.5f, 0.62f), Vector2(0.5f, 0.5f),
                                 kPanelSize, Vector2(0.0f, 0.0f));
    platform::GameObject* object = panel->GetGameObject();
    // Inactive until wired, so the popup wakes with its views set.
    object->SetActive(false);
    auto* element = object->AddComponent<platform::UIElement>();
    element->SetName("HUDSuperchargeResult");
    element->SetCategory(std::string(UIMenu::CategoryOverlay));
    platform::UIAnimation fade;
    fade.Kind = platform::UIAnimationKind::Fade;
    fade.Duration = 0.25f;
    platform::UIAnimation grow;
    grow.Kind = platform::UIAnimationKind::Scale;
    grow.OffScale = platform::Vector3(0.6f, 0.6f, 1.0f);
    grow.Duration = 0.25f;
    grow.EaseType = platform::Ease::BackEaseOut;
    // Both tweens run together on showing, so the panel fades in while growing from 0.6 of its
    // size; on hiding it only fades.
    element->SetInAnimations({fade, grow});
    element->SetOutAnimations({fade});

    auto* popup = object->AddComponent<HUDSuperchargeResult>();
    // The callback holds a Ref and tests it on each tap, so a tap with no popup behind it does
    // nothing.
    const platform::Ref<HUDSuperchargeResult> ref(popup);
    AddButton(panel, sprites.Panel, sprites.Panel, "", kBodyFontSize, [ref] {
        if (ref) {
            ref->OnClick();
        }
    });
    // Both views fill the same area and would be drawn over each other if shown together, so the
    // component has to keep one of them off.
    platform::GameObject* success = View("Success", panel->GetTransform(), "SUPERCHARGED!", kSuccessInk);
    platform::GameObject* fail = View("Fail", panel->GetTransform(), "SUPERCHARGE FAILED", kFailInk);
    AddText(Stretch("Reason", fail->GetTransform(), Vector2(0.05f, 0.1f), Vector2(0.95f, 0.55f)),
            "The building overheated. No reward this time.", kBodyFontSize, TextAnchor::MiddleCenter,
            HUDPalette::Cream, false);
    const Row first = RewardRow("Reward1", success->GetTransform(), -90.0f);
    const Row second = RewardRow("Reward2", success->GetTransform(), 90.0f);
    popup->m_success = success;
    popup->m_fail = fail;
    popup->m_reward1Root = first.Root;
    popup->m_reward1Icon = first.Icon;
    popup->m_reward1Qty = first.Qty;
    popup->m_reward2Root = second.Root;
    popup->m_reward2Icon = second.Icon;
    popup->m_reward2Qty = second.Qty;
    object->SetActive(true);
    // Comes after activation so that the component has already woken with its fields set before
    // the panel is hidden through its UI element.
    element->Hide(true);
    return popup;
}
