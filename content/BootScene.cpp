#include "content/GameScenes.h"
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
    rect->SetAnchors(platform::Vector2(0.0f, 0.0f), platform::Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(platform::Vector2(0.0f, 0.0f));
    auto* image = object->AddComponent<platform::Image>();
    image->SetColor(platform::Color::White());
    return image;
}

} // namespace

void GameScenes::AssembleBootScene() {
    platform::GameObject* canvasObject = platform::GameObject::Create("SplashCanvas");
    auto* canvas = canvasObject->AddComponent<platform::Canvas>();
    canvas->SetSortOrder(1000);
    platform::Image* splash = MakeSplashImage(canvasObject->GetTransform());

    auto* boot = platform::GameObject::Create("Boot")->AddComponent<Boot>();
    boot->SetCanvasObject(canvasObject);
    boot->SetSplashImage(splash);
    boot->SetFadeDuration(Boot::kDefaultFadeDuration);
}
