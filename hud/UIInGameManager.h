#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <string_view>
#include <vector>

namespace platform {
class GameObject;
class Transform;
} // namespace platform

// The short-lived screen-space labels drawn over the city (collect texts), taken from the object pool,
// each with the scene object it belongs to. Late in every frame nearer labels are drawn over farther ones.
// A scene singleton.
class UIInGameManager : public platform::SceneSingleton<UIInGameManager, platform::Component> {
public:
    struct UIElement {
        platform::Ref<platform::GameObject> goUI;
        platform::Ref<platform::GameObject> goOwner;
        float depth = 0.0f;
    };

    // Parent of every label, inside the HUD canvas at its centre; this object when unset.
    platform::Ref<platform::Transform> InGameUIRoot;

    platform::GameObject* Spawn(std::string_view inGameUIPrefab, platform::GameObject* owner);
    // A rising text over `worldPos` from a template carrying a UIInGameCollect, its picture hidden; false
    // when the template makes none.
    bool SpawnText(std::string_view inGameUIPrefab, platform::GameObject* owner, std::string_view richText,
                   platform::Vector3 worldPos, platform::Vector3 speed, float life);
    void Despawn(platform::GameObject* inGameUI);
    // Depth is minus the main camera's viewport depth of the point: the nearest label sorts last.
    void UpdateDepth(platform::GameObject* inGameUI, platform::Vector3 worldPos);
    void DespawnAllOwnedBy(const platform::GameObject* owner);
    void DespawnAll();
    int InUseCount() const;
    const std::vector<UIElement>& Elements() const { return m_elements; }
    // Sorts by depth, farthest first, and gives each label its place as sibling index.
    void SortByDepth();

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    platform::Transform* Root() const;
    std::vector<UIElement>::iterator Find(const platform::GameObject* inGameUI);

    std::vector<UIElement> m_elements;
};
