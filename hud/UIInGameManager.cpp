#include "hud/UIInGameManager.h"

#include "core/Invalid.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <algorithm>

platform::GameObject* UIInGameManager::Spawn(std::string_view inGameUIPrefab, platform::GameObject* owner) {
    platform::GameObject* element =
        platform::TemplateLibrary::Has(inGameUIPrefab)
            ? platform::Instantiate(inGameUIPrefab, GetTransform())
            : platform::GameObject::Create(std::string(inGameUIPrefab), GetTransform());
    element->GetTransform()->SetPosition(Invalid::WorldPos);
    element->GetTransform()->SetLocalScale(platform::Vector3::One());
    m_inUse.push_back({element, owner});
    return element;
}

void UIInGameManager::Despawn(platform::GameObject* element) {
    const auto found = std::find_if(m_inUse.begin(), m_inUse.end(),
                                    [element](const Entry& entry) { return entry.Element.Get() == element; });
    if (found == m_inUse.end()) {
        return;
    }
    m_inUse.erase(found);
    platform::Destroy(element);
}

void UIInGameManager::DespawnAllOwnedBy(const platform::GameObject* owner) {
    std::vector<Entry> kept;
    for (const Entry& entry : m_inUse) {
        if (entry.Owner.Get() == owner && entry.Element) {
            platform::Destroy(entry.Element.Get());
        } else if (entry.Element) {
            kept.push_back(entry);
        }
    }
    m_inUse.swap(kept);
}

void UIInGameManager::DespawnAll() {
    for (const Entry& entry : m_inUse) {
        if (entry.Element) {
            platform::Destroy(entry.Element.Get());
        }
    }
    m_inUse.clear();
}

int UIInGameManager::InUseCount() const {
    return static_cast<int>(std::count_if(m_inUse.begin(), m_inUse.end(),
                                          [](const Entry& entry) { return entry.Element.Get(); }));
}
