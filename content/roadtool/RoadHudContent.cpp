/*
 * Builds the road tool's panel under the canvas and connects it to the tool. Create makes the
 * panel inactive, adds its layout, menu element and toggle group, then fills HUDRoadPlacement with
 * two toggles, their pictures and the texts of both modes. WireTool then hands the tip to the road
 * tool, which it looks up by object name. Only after that is the panel switched on and hidden
 * through its menu element.
 */
#include "content/roadtool/RoadHudContent.h"

#include "content/hud/HUDLayout.h"
#include "content/hud/HUDPalette.h"
#include "content/hud/PlacementSprites.h"
#include "content/ui/UiContentNames.h"
#include "hud/HUDRoadPlacement.h"
#include "hud/UIMenu.h"
#include "map/RoadPlacement.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"

#include <string>

using namespace UiContentNames;

namespace {

constexpr Color kLight = HUDPalette::Cream;
const Vector2 kTopCentre{0.5f, 1.0f};
// Under the placement header.
constexpr float kTop = -84.0f;

// Builds one mode button: a background, an "On" picture used as the checkmark, an icon at the top
// and a label in the lower 36 percent. Both buttons get the same group, which ties them together
// as one choice. The toggle sits on the same object as the background, and the caller keeps the
// returned pointer in the HUD's fields.
platform::Toggle* ModeToggle(const char* name, Transform* parent, float x, const platform::SpritePtr& picture,
                             const std::string& label, const PlacementSprites& sprites,
                             platform::ToggleGroup& group) {
    RectTransform* rect = Fixed(name, parent, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                Vector2(150.0f, 104.0f), Vector2(x, 0.0f));
    platform::Image* background = AddImage(rect, sprites.ToggleOff, Color::White(), true);
    platform::Image* on =
        AddImage(Stretch("On", rect->GetTransform()), sprites.ToggleOn, Color::White(), false);
    AddImage(Fixed("Icon", rect->GetTransform(), Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                   Vector2(60.0f, 60.0f), Vector2(0.0f, -6.0f)),
             picture, Color::White(), false);
    AddText(Stretch("Label", rect->GetTransform(), Vector2(0.0f, 0.0f), Vector2(1.0f, 0.36f)), label,
            kBodyFontSize, TextAnchor::MiddleCenter, kLight, true);
    auto* toggle = rect->GetGameObject()->AddComponent<platform::Toggle>();
    toggle->SetTargetGraphic(background);
    toggle->SetCheckmark(on);
    toggle->SetGroup(&group);
    return toggle;
}

// Shown by the tool while it is open.
GameObject* Tip(Transform* parent) {
    // Hangs from the panel's bottom edge: its top centre is placed 6 units below the panel's
    // bottom centre.
    RectTransform* rect = Fixed("Tip", parent, Vector2(0.5f, 0.0f), Vector2(0.5f, 1.0f),
                                Vector2(520.0f, 36.0f), Vector2(0.0f, -6.0f));
    AddImage(rect, nullptr, Color(0.0f, 0.0f, 0.0f, 0.45f), false);
    AddText(Stretch("Text", rect->GetTransform()), "Roads must join the road network", kBodyFontSize - 4,
            TextAnchor::MiddleCenter, kLight);
    rect->GetGameObject()->SetActive(false);
    return rect->GetGameObject();
}

// The tool is still waiting to wake while the scene is assembled, so it is found by its object.
void WireTool(GameObject* tip) {
    GameObject* object = GameObject::Find("RoadPlacement");
    auto* tool = object != nullptr ? object->GetComponent<RoadPlacement>() : nullptr;
    // Without a tool the panel is still built, and the tip simply stays inactive.
    if (tool == nullptr) {
        return;
    }
    // The tip is set each time, but a road button that the tool already has is kept. The button is
    // optional, so a scene without the shop still gets its tip.
    tool->m_hudTip = tip;
    if (GameObject* button = GameObject::Find("ButtonShop/Road");
        button != nullptr && !tool->m_hudButtonRoad) {
        tool->m_hudButtonRoad = button->GetComponent<platform::Image>();
    }
}

} // namespace

HUDRoadPlacement* RoadHudContent::Create(Transform* canvas) {
    const PlacementSprites sprites = PlacementSprites::Get();
    RectTransform* rect = Fixed("HUDRoadPlacement", canvas, kTopCentre, kTopCentre, Vector2(320.0f, 112.0f),
                                Vector2(0.0f, kTop));
    GameObject* object = rect->GetGameObject();
    // Inactive until the components below have their fields. New setup belongs between this call
    // and SetActive(true), so that nothing goes live half filled.
    object->SetActive(false);
    // Placed again once the canvas has its size, as the HUD's pieces are.
    const HUDPlacement place{kTopCentre, kTopCentre, Vector2(0.0f, kTop)};
    // Both placements are the same and repeat the anchor, pivot and offset given to Fixed above.
    // If the panel moves, both must move, or the layout puts it back.
    object->AddComponent<HUDLayout>()->Add(rect, place, place);
    auto* element = object->AddComponent<platform::UIElement>();
    element->SetName("HUDRoadPlacement");
    element->SetCategory(std::string(UIMenu::CategoryOverlay));
    platform::UIAnimation fade;
    fade.Kind = platform::UIAnimationKind::Fade;
    fade.Duration = 0.2f;
    element->SetInAnimations({fade});
    element->SetOutAnimations({fade});
    auto* group = object->AddComponent<platform::ToggleGroup>();
    auto* hud = object->AddComponent<HUDRoadPlacement>();
    hud->m_buildSprite = sprites.BuildRoad;
    hud->m_demolishSprite = sprites.DemolishRoad;
    // At 150 wide and centred on -80 and 80, the buttons span -155 to -5 and 5 to 155: a gap of 10
    // between them and 5 to each edge of the 320 wide panel.
    hud->m_buildRoadToggle = ModeToggle(kBuildToggleName, rect->GetTransform(), -80.0f, sprites.BuildRoad,
                                        "Build", sprites, *group);
    hud->m_demolishRoadToggle = ModeToggle(kDemolishToggleName, rect->GetTransform(), 80.0f,
                                           sprites.DemolishRoad, "Demolish", sprites, *group);
    // Build is the starting mode; it is set without a change notice because this is setup and not
    // a player's choice.
    hud->m_buildRoadToggle->SetIsOnWithoutNotify(true);
    hud->m_buildHeaderText = "Build Roads";
    hud->m_buildFooterText = "Drag from a road to build";
    hud->m_demolishHeaderText = "Demolish Roads";
    hud->m_demolishFooterText = "Drag over roads to remove";
    GameObject* tip = Tip(rect->GetTransform());

    WireTool(tip);
    object->SetActive(true);
    // Comes after the activation, so the element is already live when it is told to hide.
    element->Hide(true);
    return hud;
}
