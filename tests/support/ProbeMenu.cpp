/*
 * Builds the UI objects menu tests work on: probe menus that start hidden, and a fresh
 * UIController rooted at the UICanvas object. RebuildController needs that canvas in the scene
 * already.
 */
#include "support/ProbeMenu.h"

#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIElement.h"

namespace menutest {

ProbeMenu* AddProbe(platform::Transform* parent, const std::string& name, BackgroundFlags flags,
                    std::string_view category) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<platform::RectTransform>();
    // The anchors span the middle fifth of the parent on each axis, 400 to 600 in a parent 1000
    // wide.
    rect->SetAnchors(platform::Vector2(0.4f, 0.4f), platform::Vector2(0.6f, 0.6f));
    auto* element = object->AddComponent<platform::UIElement>();
    element->SetName(name);
    element->SetCategory(std::string(category));
    auto* probe = object->AddComponent<ProbeMenu>();
    probe->m_useBackgroundClose = flags.Close;
    probe->m_useBackgroundOverlay = flags.Overlay;
    element->Hide(true);
    return probe;
}

platform::Transform* UiCanvas() {
    platform::GameObject* canvas = platform::GameObject::Find("UICanvas");
    return canvas != nullptr ? canvas->GetTransform() : nullptr;
}

void RebuildController() {
    if (UIController::Instance != nullptr) {
        // Destroyed at once, so the old controller is gone before its replacement is created.
        platform::DestroyImmediate(UIController::Instance->GetGameObject());
    }
    platform::GameObject* object = platform::GameObject::Create("UIController");
    // Kept inactive until m_menuRoots is filled, so activation finds the root in place.
    object->SetActive(false);
    object->AddComponent<UIController>()->m_menuRoots.emplace_back(UiCanvas()->GetGameObject());
    object->SetActive(true);
}

} // namespace menutest
