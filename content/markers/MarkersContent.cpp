/*
 * Builds the in-world markers, the flying reward icons and the floating collect labels in code,
 * and creates the managers that use them. The Build functions are registered as templates under
 * fixed names, and the managers and the label pool receive those names, not objects. CreateFlyIn
 * and CreateMarkerManagers each register the templates first, so either may be called before the
 * other. Sizes inside a marker are canvas units, which kMarkerScale turns into world units.
 */
#include "content/markers/MarkersContent.h"

#include "buildings/Resource.h"
#include "content/markers/MarkerSprites.h"
#include "hud/HUDResourcesGained.h"
#include "hud/ObjectPool.h"
#include "hud/UIIconSeek.h"
#include "hud/UIInGameCollect.h"
#include "hud/UIInGameManager.h"
#include "hud/UIInGameManager3D.h"
#include "hud/UIInfo.h"
#include "platform/render/TextAnchor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>
#include <utility>

using platform::Vector2;
using platform::Vector3;

namespace {

// World units per canvas unit of a marker: 100 canvas units span one tile, about 27 px at the camera's
// resting zoom on a 720 px high screen. The tap area (kHitSize, about 46 px there) is what a finger needs;
// the bubble drawn in its middle (inside the sprite's clear margin, about 20 px) and the status badge (about
// 16 px) stay smaller than a tile, so a city with a marker on every building still shows its buildings.
constexpr float kMarkerScale = 0.01f;
// Side of the info marker's canvas and width of its text rows; despite the name, the drawn bubble
// has its own size, kDrawnBubble.
constexpr float kBubbleSize = 100.0f;
constexpr float kHitSize = 170.0f;
// The sprite is 96 + 2 * 60 = 216 pixels wide with the bubble in the middle 96, so the fill is
// about 0.444 and the bubble drawn in a 170 unit square is about 75.6 units wide, or 0.756 world
// units. Everything placed on the bubble is scaled from this, not from the tap area.
constexpr float kDrawnBubble = kHitSize * MarkerSprites::kBubbleFill;
// The bubbles stand on the marker's point, the top of what they mark, instead of being centred on it.
constexpr float kBubbleLift = kDrawnBubble * 0.5f;

// A null parent makes a root object, which the collect label uses.
platform::RectTransform* Node(const char* name, platform::Transform* parent, Vector2 size,
                              Vector2 position = Vector2(0.0f, 0.0f)) {
    auto* rect = platform::GameObject::Create(name, parent)->AddComponent<platform::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Pass true for raycast only on the image that should take the tap; icons laid over it pass false
// so that they do not catch the tap in its place.
platform::Image* ImageNode(const char* name, platform::Transform* parent, Vector2 size, bool raycast,
                           Vector2 position = Vector2(0.0f, 0.0f)) {
    auto* image = Node(name, parent, size, position)->GetGameObject()->AddComponent<platform::Image>();
    image->SetRaycastTarget(raycast);
    image->SetPreserveAspect(true);
    return image;
}

platform::Text* LabelNode(const char* name, platform::Transform* parent, Vector2 position) {
    auto* text = Node(name, parent, Vector2(kBubbleSize, 20.0f), position)
                     ->GetGameObject()
                     ->AddComponent<platform::Text>();
    text->SetFontSize(16);
    text->SetAlignment(platform::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

// Centred on the canvas with unit scale, as the canvas-centred placement of icons and labels expects.
platform::GameObject* CentredNode(const char* name, platform::Transform* canvas) {
    return Node(name, canvas, Vector2(0.0f, 0.0f))->GetGameObject();
}

// Builds one building's marker: a world-space canvas holding the tappable bubble and status badge
// under InteractItems, and the name and level under Info. Each block gets its own CanvasGroup, so
// UIInfo can fade or switch it separately. The bubble sprites are only stored here; CollectDialog
// gets no sprite yet.
platform::GameObject* BuildInfo() {
    const MarkerSprites sprites = MarkerSprites::GetBubbles();
    platform::GameObject* root = platform::GameObject::Create(MarkersContent::kInfoTemplate);
    auto* canvas = root->AddComponent<platform::Canvas>();
    canvas->SetRenderMode(platform::CanvasRenderMode::WorldSpace);
    canvas->Rect().SetSizeDelta(Vector2(kBubbleSize, kBubbleSize));
    root->GetTransform()->SetLocalScale(Vector3(kMarkerScale, kMarkerScale, kMarkerScale));
    auto* info = root->AddComponent<UIInfo>();
    info->m_speachBubbleSprite = sprites.SpeechBubble;
    info->m_thoughtBubbleSprite = sprites.ThoughtBubble;

    // Lifting this node by half the drawn bubble, about 37.8 units, puts the pointer's tip at the
    // marker's origin. Collect and Status are centred on it and so rise with it.
    platform::RectTransform* items =
        Node("InteractItems", root->GetTransform(), Vector2(kHitSize, kHitSize), Vector2(0.0f, kBubbleLift));
    info->groupInteractItems = items->GetGameObject()->AddComponent<platform::CanvasGroup>();
    platform::RectTransform* collect = Node("Collect", items->GetTransform(), Vector2(kHitSize, kHitSize));
    info->groupCollect = collect->GetGameObject()->AddComponent<platform::CanvasGroup>();
    info->CollectDialog =
        ImageNode("CollectDialog", collect->GetTransform(), Vector2(kHitSize, kHitSize), true);
    // The button sits on the full 170 unit image, so the clear margin around the bubble takes taps
    // too.
    auto* button = info->CollectDialog->GetGameObject()->AddComponent<platform::Button>();
    button->SetTargetGraphic(info->CollectDialog.Get());
    // The handler keeps a Ref and tests it at each click, so a click that finds no marker behind
    // it does nothing.
    const platform::Ref<UIInfo> self(info);
    button->OnClick().Subscribe([self] {
        if (UIInfo* marker = self.Get()) {
            marker->OnButtonCollect();
        }
    });
    // In proportion to the drawn bubble: the icon in its panel above the pointer, the second icon on its
    // upper right.
    const float icon = kDrawnBubble * 0.56f;
    // About 42 units wide and raised by 6. The pointer takes the sprite's lowest 18 of 96 pixels,
    // so the panel's middle lies above the bubble's middle and the icon has to follow it.
    info->CollectIcon = ImageNode("CollectIcon", collect->GetTransform(), Vector2(icon, icon), false,
                                  Vector2(0.0f, kDrawnBubble * 0.08f));
    // About 24 units wide and moved 24 right and up: its outer edges reach about 36, just inside
    // the bubble's half width of 37.8.
    const float sub = kDrawnBubble * 0.32f;
    info->SubIcon = ImageNode("SubIcon", collect->GetTransform(), Vector2(sub, sub), false,
                              Vector2(kDrawnBubble * 0.32f, kDrawnBubble * 0.32f));
    // Hung on the root, not on InteractItems, so hiding the bubble's group leaves the text alone.
    // Centred at -70 with a height of 40, it covers -50 to -90, below the marker's point; the two
    // 20 unit rows at +10 and -10 fill it exactly.
    platform::RectTransform* block =
        Node("Info", root->GetTransform(), Vector2(kBubbleSize, 40.0f), Vector2(0.0f, -70.0f));
    info->groupInfo = block->GetGameObject()->AddComponent<platform::CanvasGroup>();
    info->Name = LabelNode("Name", block->GetTransform(), Vector2(0.0f, 10.0f));
    info->Level = LabelNode("Level", block->GetTransform(), Vector2(0.0f, -10.0f));
    platform::RectTransform* status = Node("Status", items->GetTransform(), Vector2(kHitSize, kHitSize));
    info->groupStatus = status->GetGameObject()->AddComponent<platform::CanvasGroup>();
    // The badge shares its centre with the bubble and ignores raycasts, leaving the tap to
    // CollectDialog.
    info->StatusIcon = ImageNode("StatusIcon", status->GetTransform(), Vector2(60.0f, 60.0f), false);
    return root;
}

// The icon's object comes from UIIconSeek::CreatePlain, so it is renamed to the template's name
// afterwards; only the border and the flight settings are added here.
platform::GameObject* BuildIcon() {
    const MarkerSprites sprites = MarkerSprites::Get();
    UIIconSeek* seek = UIIconSeek::CreatePlain(nullptr);
    platform::GameObject* root = seek->GetGameObject();
    root->SetName(MarkersContent::kIconTemplate);
    seek->m_minScale = Vector3(0.2f, 0.2f, 0.2f);
    seek->m_wobbleAmount = 6.0f;
    platform::Image* frame = ImageNode("Border", root->GetTransform(), Vector2(56.0f, 56.0f), false);
    frame->SetSprite(sprites.IconFrame);
    seek->m_border = frame;
    return root;
}

// Builds the floating label, a canvas group over a line of rich text with an image to its left. It
// has no canvas of its own, so it must be placed under one to be drawn.
platform::GameObject* BuildCollectLabel() {
    platform::RectTransform* rect =
        Node(MarkersContent::kCollectLabelTemplate, nullptr, Vector2(240.0f, 48.0f));
    platform::GameObject* root = rect->GetGameObject();
    auto* label = root->AddComponent<UIInGameCollect>();
    label->m_groupRoot = root->AddComponent<platform::CanvasGroup>();
    // The label floats over the city, so the whole group lets taps through to what lies beneath.
    label->m_groupRoot->SetBlocksRaycasts(false);
    auto* text = Node("Text", root->GetTransform(), Vector2(240.0f, 48.0f))
                     ->GetGameObject()
                     ->AddComponent<platform::Text>();
    text->SetFontSize(30);
    text->SetAlignment(platform::TextAnchor::MiddleCenter);
    text->SetSupportRichText(true);
    text->SetRaycastTarget(false);
    label->m_text = text;
    // Centred 80 left and 40 wide, the image covers -100 to -60, inside the label's left edge at
    // -120.
    label->m_image =
        ImageNode("Image", root->GetTransform(), Vector2(40.0f, 40.0f), false, Vector2(-80.0f, 0.0f));
    return root;
}

void DressResourceIcons(Resource& resource) {
    const MarkerSprites sprites = MarkerSprites::Get();
    // Each pair holds the address of a field, so the assignment reaches the resource itself even
    // though the pairs are copies.
    for (auto [field, sprite] :
         {std::pair{&resource.m_spritePower, sprites.Power}, std::pair{&resource.m_spriteFood, sprites.Food},
          std::pair{&resource.m_spriteRoads, sprites.Roads},
          std::pair{&resource.m_spriteAttraction, sprites.Attraction}}) {
        // An icon that is already set wins; only empty fields are filled, so a second call changes
        // nothing.
        if (*field == nullptr) {
            *field = sprite;
        }
    }
}

} // namespace

void MarkersContent::RegisterTemplates() {
    platform::TemplateLibrary::Register(kInfoTemplate, BuildInfo);
    platform::TemplateLibrary::Register(kIconTemplate, BuildIcon);
    platform::TemplateLibrary::Register(kCollectLabelTemplate, BuildCollectLabel);
}

HUDResourcesGained* MarkersContent::CreateFlyIn(platform::Transform* canvas) {
    RegisterTemplates();
    // The economy may still be waking in the same construction pass, so it is looked up, not asked for.
    if (auto* resource = platform::FindObjectOfType<Resource>(true)) {
        DressResourceIcons(*resource);
    }
    // The scope opens before the component is added and closes on return, so the fields below are
    // set while it is still open. Keep new assignments inside it.
    platform::ConstructionScope scope;
    auto* flyIn = CentredNode("HUDResourcesGained", canvas)->AddComponent<HUDResourcesGained>();
    flyIn->m_iconPrefab = kIconTemplate;
    // The spread lies in the ground plane only, with no change in height.
    flyIn->m_randomSpread = Vector3(0.5f, 0.0f, 0.5f);
    return flyIn;
}

void MarkersContent::CreateMarkerManagers(platform::Transform* canvas) {
    RegisterTemplates();
    platform::ConstructionScope scope;
    auto* pool = platform::GameObject::Create(ObjectPool::kObjectName)->AddComponent<ObjectPool>();
    // The pool is created and given its label entry before the manager that shows labels.
    pool->Pools.push_back({kCollectLabelPoolSize, kCollectLabelTemplate});
    CentredNode("UIInGameManager", canvas)->AddComponent<UIInGameManager>();
    auto* markers = platform::GameObject::Create("UIInGameManager3D")->AddComponent<UIInGameManager3D>();
    markers->m_infoPrefab = kInfoTemplate;
    const MarkerSprites sprites = MarkerSprites::Get();
    // The sprites are matched by position, so swapping two would swap their pictures.
    markers->m_statusSprites = {sprites.NoRoad, sprites.BrokenRoad, sprites.NoPower, sprites.Vacant};
}
