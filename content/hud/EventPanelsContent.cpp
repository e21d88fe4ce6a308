#include "content/hud/EventPanelsContent.h"

#include "content/hud/HUDLayout.h"
#include "content/hud/HUDOverlayElement.h"
#include "content/hud/HUDPalette.h"
#include "content/hud/HUDSprites.h"
#include "content/ui/UiBuilder.h"
#include "hud/HUDDisaster.h"
#include "hud/HUDPictureInPicture.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteImage.h"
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

constexpr Color kHealth{0.9f, 0.28f, 0.25f, 1.0f};
constexpr Color kPromptInk{1.0f, 0.84f, 0.3f, 1.0f};
constexpr Color kFrameInk{0.98f, 0.9f, 0.6f, 1.0f};
constexpr Color kInsetSky{0.56f, 0.74f, 0.9f, 1.0f};
const Vector2 kCentre{0.5f, 0.5f};

// A thick rounded frame with an open centre, sliced so it keeps its border at any size.
platform::SpritePtr Frame() {
    constexpr float kBorder = 14.0f;
    return platform::SpriteAtlas::Current().FindOrAdd(
        "hud_pip_frame",
        [] {
            return platform::SpriteImage::RoundedRectangle(64, 64, 16.0f, Color::Clear(), 8.0f, kFrameInk);
        },
        platform::Vector4(kBorder, kBorder, kBorder, kBorder));
}

// The bar's back with a fill drawn as a share of its width.
platform::Image* HealthBar(Transform* parent, const HUDSprites& sprites) {
    RectTransform* back =
        Fixed("HealthBack", parent, Vector2(0.5f, 0.3f), kCentre, Vector2(300.0f, 26.0f), {});
    AddImage(back, sprites.BarBack, Color::White(), false);
    RectTransform* fillRect =
        Stretch("Health", back->GetTransform(), Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), 4.0f);
    platform::Image* fill = AddImage(fillRect, sprites.BarFill, kHealth, false);
    fill->SetType(platform::ImageType::Filled);
    fill->SetFillMethod(platform::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    return fill;
}

// Moves a panel between its landscape and portrait places; the mover stays active while the panel hides.
void Arrange(Transform* canvas, RectTransform& rect, const HUDPlacement& landscape,
             const HUDPlacement& portrait) {
    auto* layout = platform::GameObject::Create(rect.GetGameObject()->GetName() + "Layout", canvas)
                       ->AddComponent<HUDLayout>();
    layout->Add(&rect, landscape, portrait);
}

} // namespace

void EventPanelsContent::CreateDisasterPanel(Transform* canvas) {
    const HUDSprites sprites = HUDSprites::Get();
    // The whole canvas, centred, so the action group's local position is a point from the canvas centre.
    RectTransform* root = Stretch("HUDDisaster", canvas);
    platform::GameObject* object = root->GetGameObject();
    object->SetActive(false);
    AddHUDOverlayElement(*object, "HUDDisaster", 0.25f);
    auto* panel = object->AddComponent<HUDDisaster>();

    // Off the middle of the screen, where the camera holds the saucer over its target: in landscape along the
    // bottom between the task button and the build buttons, in portrait at the right above the task button.
    RectTransform* title = Fixed("Title", root->GetTransform(), Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f),
                                 Vector2(360.0f, 120.0f), Vector2(0.0f, 12.0f));
    Arrange(canvas, *title, {Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f), Vector2(0.0f, 12.0f)},
            {Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(-16.0f, 260.0f)});
    AddImage(title, sprites.Panel, Color::White(), false);
    AddText(Stretch("Name", title->GetTransform(), Vector2(0.05f, 0.55f), Vector2(0.6f, 0.95f)), "SAUCER!",
            kHeadingFontSize, TextAnchor::MiddleLeft, HUDPalette::Cream, true);
    platform::Image* currency = AddImage(
        Fixed("Currency", title->GetTransform(), Vector2(0.68f, 0.75f), kCentre, Vector2(36.0f, 36.0f), {}),
        sprites.Coin, Color::White(), false);
    platform::Text* reward =
        AddText(Stretch("Reward", title->GetTransform(), Vector2(0.74f, 0.55f), Vector2(0.96f, 0.95f)), "0",
                kBodyFontSize, TextAnchor::MiddleLeft, HUDPalette::Cream, true);
    platform::Image* health = HealthBar(title->GetTransform(), sprites);

    RectTransform* actions =
        Fixed("Actions", root->GetTransform(), kCentre, kCentre, Vector2(250.0f, 56.0f), {});
    AddImage(actions, sprites.Panel, Color::White(), false);
    platform::Text* prompt = AddText(Stretch("Prompt", actions->GetTransform()), "TAP THE SAUCER!",
                                     kBodyFontSize, TextAnchor::MiddleCenter, kPromptInk, true);

    panel->m_titleRoot = title->GetGameObject();
    panel->m_health = health;
    panel->m_currencyImage = currency;
    panel->m_currencyText = reward;
    panel->m_actionsRoot = actions->GetGameObject();
    panel->m_actionText = prompt;
    panel->m_actionsOffset = Vector2(0.0f, 110.0f);
    object->SetActive(true);
    object->GetComponent<platform::UIElement>()->Hide(true);
}

void EventPanelsContent::CreatePictureInPicture(Transform* canvas) {
    RectTransform* root = Fixed("HUDPictureInPicture", canvas, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f),
                                Vector2(300.0f, 200.0f), Vector2(16.0f, -140.0f));
    // Lower in portrait, where the camera shows the saucer high above its target.
    Arrange(canvas, *root, {Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(16.0f, -140.0f)},
            {Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f), Vector2(16.0f, -180.0f)});
    platform::GameObject* object = root->GetGameObject();
    object->SetActive(false);
    AddHUDOverlayElement(*object, "HUDPictureInPicture", 0.25f);
    auto* pip = object->AddComponent<HUDPictureInPicture>();
    platform::Image* frame = AddImage(root, Frame(), Color::White(), false);
    frame->SetType(platform::ImageType::Sliced);
    frame->SetFillCenter(false);

    platform::GameObject* cameraObject = platform::GameObject::Create("PIPCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->SetDepth(1.0f);
    camera->SetFieldOfView(40.0f);
    // Its own sky: what it sees is not the main view's picture.
    camera->SetClearFlags(platform::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(kInsetSky);
    camera->SetCullingMask(camera->CullingMask() &
                           ~platform::LayerMask::GetMask("UI", "BuildingFaded", "RoadFaded"));
    cameraObject->SetActive(false);

    pip->m_PIPImage = frame;
    pip->m_PIPCamera = camera;
    pip->m_borderSize = 8.0f;
    object->SetActive(true);
    object->GetComponent<platform::UIElement>()->Hide(true);
}
