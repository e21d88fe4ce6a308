#include "hud/UIInGameManager3D.h"

#include "hud/UIInfo.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

UIInfo* UIInGameManager3D::Spawn(bool inUse) {
    platform::GameObject* object = platform::GameObject::Create("UIInfo", GetTransform());
    UIInfo* info = object->AddComponent<UIInfo>();
    (inUse ? m_inUse : m_unsorted).emplace_back(info);
    return info;
}

void UIInGameManager3D::Despawn(UIInfo* info) {
    if (info == nullptr) {
        return;
    }
    std::erase_if(m_inUse, [info](const platform::Ref<UIInfo>& entry) { return entry.Get() == info; });
    std::erase_if(m_unsorted, [info](const platform::Ref<UIInfo>& entry) { return entry.Get() == info; });
    platform::Destroy(info->GetGameObject());
}

void UIInGameManager3D::Hide() {
    GetGameObject()->SetActive(false);
}

void UIInGameManager3D::Show() {
    if (!GetGameObject()->ActiveSelf()) {
        GetGameObject()->SetActive(true);
    }
}

int UIInGameManager3D::InUseCount() const {
    return static_cast<int>(
        std::count_if(m_inUse.begin(), m_inUse.end(),
                      [](const platform::Ref<UIInfo>& entry) { return entry.Get() != nullptr; }));
}
