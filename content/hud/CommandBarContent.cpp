/*
 * Builds a command bar and the template for its buttons out of plain UI parts. Create registers
 * the template, makes the bar's object inactive, fills in its sprites, offset and info text, and
 * switches it on last. The bar holds the template by name, and BuildButton names its children with
 * the constants of CommandButton, so a renamed child or template has to change on both sides.
 */
#include "content/hud/CommandBarContent.h"

#include "content/hud/HUDPalette.h"
#include "content/hud/HUDSprites.h"
#include "content/hud/PlacementSprites.h"
#include "content/ui/UiBuilder.h"
#include "hud/CommandButton.h"
#include "hud/UICommand.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::TextAnchor;
using platform::Vector2;
using namespace UiBuilder;

namespace {

constexpr Color kLight = HUDPalette::Cream;
const Vector2 kCentre{0.5f, 0.5f};

// The button has no parent yet, its texts and main icon are blank and its click handler does
// nothing; the panel and the coin are the pictures it starts with.
GameObject* BuildButton() {
    const HUDSprites sprites = HUDSprites::Get();
    RectTransform* rect = Fixed(CommandBarContent::kButtonTemplate, nullptr, kCentre, kCentre,
                                Vector2(110.0f, 110.0f), Vector2());
    AddButton(rect, sprites.Panel, sprites.Panel, "", kBodyFontSize, [] {});
    platform::Transform* root = rect->GetTransform();
    AddImage(Fixed(CommandButton::kIcon, root, Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f),
                   Vector2(56.0f, 56.0f), Vector2(0.0f, -8.0f)),
             nullptr, Color::White(), false);
    // Of the 110 units of height the title takes about 20 to 51 from the bottom, and the icon
    // hanging 8 below the top takes 46 to 102, so their boxes overlap slightly.
    AddText(Stretch(CommandButton::kTitle, root, Vector2(0.0f, 0.18f), Vector2(1.0f, 0.46f)), "",
            kBodyFontSize - 4, TextAnchor::MiddleCenter, kLight, true);
    AddText(Stretch(CommandButton::kPrice, root, Vector2(0.3f, 0.0f), Vector2(1.0f, 0.2f)), "",
            kBodyFontSize - 6, TextAnchor::MiddleLeft, kLight, true);
    AddImage(Fixed(CommandButton::kPriceIcon, root, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f),
                   Vector2(20.0f, 20.0f), Vector2(10.0f, 2.0f)),
             sprites.Coin, Color::White(), false);
    return rect->GetGameObject();
}

} // namespace

void CommandBarContent::RegisterTemplates() {
    platform::TemplateLibrary::Register(kButtonTemplate, &BuildButton);
}

UICommand* CommandBarContent::Create(platform::Transform* canvas) {
    RegisterTemplates();
    const PlacementSprites sprites = PlacementSprites::Get();
    RectTransform* rect = Fixed("UICommand", canvas, kCentre, kCentre, Vector2(400.0f, 160.0f), Vector2());
    GameObject* object = rect->GetGameObject();
    // Off until the fields below are set, so that the bar does not wake with empty references.
    object->SetActive(false);
    auto* bar = object->AddComponent<UICommand>();
    bar->prefButton = kButtonTemplate;
    bar->m_commandRoot = rect->GetTransform();
    bar->m_iconOk = sprites.Confirm;
    bar->m_iconCancel = sprites.Cancel;
    bar->m_iconDelete = sprites.Delete;
    bar->m_iconRotate = sprites.Rotate;
    bar->m_buildingOffset = Vector2(0.0f, -80.0f);
    bar->Info = AddText(Fixed("Info", rect->GetTransform(), Vector2(0.5f, 1.0f), Vector2(0.5f, 0.0f),
                              Vector2(400.0f, 36.0f), Vector2()),
                        "", kBodyFontSize, TextAnchor::MiddleCenter, kLight, true);
    object->SetActive(true);
    return bar;
}
