/*
 * Builds the boot scene: a canvas with a white splash and the game's title, and a separate object
 * whose Boot component gets the canvas, the splash and the fade time. The splash is made first
 * because both the title's follower and Boot need a pointer to it.
 */
#include "content/GameScenes.h"
#include "content/SplashTitle.h"
#include "content/ui/UiBuilder.h"
#include "game/Boot.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

platform::Image* MakeSplashImage(platform::Transform* canvas) {
    platform::GameObject* object = platform::GameObject::Create("SplashImage", canvas);
    auto* rect = object->AddComponent<platform::RectTransform>();
    // Anchors at opposite corners with no extra size make the image cover the whole canvas at any
    // resolution.
    rect->SetAnchors(platform::Vector2(0.0f, 0.0f), platform::Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(platform::Vector2(0.0f, 0.0f));
    auto* image = object->AddComponent<platform::Image>();
    image->SetColor(platform::Color::White());
    return image;
}

// The game's name across the middle of the splash, fading with it.
void AddSplashTitle(platform::Transform* canvas, platform::Image* splash) {
    platform::Text* title =
        UiBuilder::AddText(UiBuilder::Stretch("SplashTitle", canvas, platform::Vector2(0.05f, 0.4f),
                                              platform::Vector2(0.95f, 0.6f)),
                           "City Builder", UiBuilder::kTitleFontSize, platform::TextAnchor::MiddleCenter,
                           UiBuilder::kDarkText, true);
    // The follower is given both the splash and the title, so the two can fade as one.
    auto* follower = title->GetGameObject()->AddComponent<SplashTitle>();
    follower->SetSplash(splash);
    follower->SetTitle(title);
}

} // namespace

void GameScenes::AssembleBootScene() {
    platform::GameObject* canvasObject = platform::GameObject::Create("SplashCanvas");
    auto* canvas = canvasObject->AddComponent<platform::Canvas>();
    // A high order keeps the splash above the main scene's UI, including its black screen fade.
    canvas->SetSortOrder(1000);
    platform::Image* splash = MakeSplashImage(canvasObject->GetTransform());
    AddSplashTitle(canvasObject->GetTransform(), splash);

    auto* boot = platform::GameObject::Create("Boot")->AddComponent<Boot>();
    boot->SetCanvasObject(canvasObject);
    boot->SetSplashImage(splash);
    boot->SetFadeDuration(Boot::kDefaultFadeDuration);
}
