/*
 * Keeps a list that ties each pooled label to its owner and to a depth for the drawing order.
 * Spawn adds an entry, the label refreshes its depth through UpdateDepth as it moves, and
 * LateUpdate sorts the list and copies the order to the siblings. A label is returned singly, with
 * the others of its owner or with the whole list; each way drops the entry before the object goes
 * back to the pool.
 */
#include "hud/UIInGameManager.h"

#include "core/GameContext.h"
#include "core/Invalid.h"
#include "hud/ObjectPool.h"
#include "hud/UIInGameCollect.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

platform::Transform* UIInGameManager::Root() const {
    return InGameUIRoot ? InGameUIRoot.Get() : GetTransform();
}

// A null argument would match an entry whose label has been destroyed, so callers test for null as
// well.
std::vector<UIInGameManager::UIElement>::iterator
UIInGameManager::Find(const platform::GameObject* inGameUI) {
    return std::find_if(m_elements.begin(), m_elements.end(),
                        [inGameUI](const UIElement& element) { return element.goUI.Get() == inGameUI; });
}

platform::GameObject* UIInGameManager::Spawn(std::string_view inGameUIPrefab, platform::GameObject* owner) {
    platform::GameObject* label =
        ObjectPool::Get().Spawn(inGameUIPrefab, Root(), Invalid::WorldPos, platform::Quaternion::Identity());
    if (label == nullptr) {
        return nullptr;
    }
    label->GetTransform()->SetLocalScale(platform::Vector3::One());
    m_elements.push_back({label, owner, 0.0f});
    return label;
}

bool UIInGameManager::SpawnText(std::string_view inGameUIPrefab, platform::GameObject* owner,
                                std::string_view richText, platform::Vector3 worldPos,
                                platform::Vector3 speed, float life) {
    platform::GameObject* label = Spawn(inGameUIPrefab, owner);
    auto* collect = label != nullptr ? label->GetComponent<UIInGameCollect>() : nullptr;
    if (collect == nullptr) {
        return false;
    }
    if (collect->m_text) {
        collect->m_text->SetText(std::string(richText));
    }
    if (collect->m_image) {
        collect->m_image->GetGameObject()->SetActive(false);
    }
    // The label must be in the list by now: Init steps it once, which can call UpdateDepth, or
    // Despawn if `life` is zero.
    collect->Init(worldPos, platform::Vector3::Zero(), speed, life);
    return true;
}

void UIInGameManager::Despawn(platform::GameObject* inGameUI) {
    const auto element = Find(inGameUI);
    if (inGameUI == nullptr || element == m_elements.end()) {
        platform::Log::Error("UIInGameManager.Despawn: InGameUI object not in list");
        return;
    }
    m_elements.erase(element);
    ObjectPool::Return(inGameUI);
}

void UIInGameManager::UpdateDepth(platform::GameObject* inGameUI, platform::Vector3 worldPos) {
    const auto element = Find(inGameUI);
    if (inGameUI == nullptr || element == m_elements.end()) {
        platform::Log::Error("UIInGameManager.UpdateDepth: InGameUI object not in list");
        return;
    }
    const platform::Camera* camera = GameContext::MainCamera();
    // Points 10 and 50 units ahead get -10 and -50, so the farther one sorts first.
    element->depth = camera != nullptr ? -camera->WorldToViewportPoint(worldPos).z : 0.0f;
}

// A null owner matches labels spawned without one and those whose owner no longer exists.
void UIInGameManager::DespawnAllOwnedBy(const platform::GameObject* owner) {
    // Backwards, because erasing entry i shifts only those after it, which have been checked
    // already.
    for (size_t i = m_elements.size(); i-- > 0;) {
        if (m_elements[i].goOwner.Get() != owner) {
            continue;
        }
        platform::GameObject* label = m_elements[i].goUI.Get();
        m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(i));
        if (label != nullptr) {
            ObjectPool::Return(label);
        }
    }
}

void UIInGameManager::DespawnAll() {
    // Taken out of the member first, so the loop is not disturbed if returning a label changes the
    // list.
    std::vector<UIElement> elements;
    elements.swap(m_elements);
    for (const UIElement& element : elements) {
        if (platform::GameObject* label = element.goUI.Get()) {
            ObjectPool::Return(label);
        }
    }
}

int UIInGameManager::InUseCount() const {
    return static_cast<int>(std::count_if(m_elements.begin(), m_elements.end(),
                                          [](const UIElement& element) { return element.goUI.Get(); }));
}

void UIInGameManager::SortByDepth() {
    // Must come first: the loop below dereferences goUI without a test.
    std::erase_if(m_elements, [](const UIElement& element) { return !element.goUI; });
    std::sort(m_elements.begin(), m_elements.end(),
              [](const UIElement& a, const UIElement& b) { return a.depth < b.depth; });
    // Filled from 0 upwards, so placing a label does not shift those already placed.
    for (size_t i = 0; i < m_elements.size(); ++i) {
        m_elements[i].goUI->GetTransform()->SetSiblingIndex(static_cast<int>(i));
    }
}

void UIInGameManager::LateUpdate() {
    SortByDepth();
}

// Labels go with the manager rather than back to a pool that may be torn down in the same pass.
void UIInGameManager::OnDestroy() {
    for (const UIElement& element : m_elements) {
        platform::Destroy(element.goUI.Get());
    }
    m_elements.clear();
    SceneSingleton::OnDestroy();
}
