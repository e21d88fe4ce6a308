#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <string_view>
#include <vector>

namespace platform {
class GameObject;
}

// The pool of in-world UI elements (markers, floating texts) and who owns each. A scene singleton.
class UIInGameManager : public platform::SceneSingleton<UIInGameManager, platform::Component> {
public:
    // An element from the template under the in-world root at the Invalid position, owned by `owner`.
    platform::GameObject* Spawn(std::string_view inGameUIPrefab, platform::GameObject* owner);
    void Despawn(platform::GameObject* element);
    void DespawnAllOwnedBy(const platform::GameObject* owner);
    void DespawnAll();
    int InUseCount() const;

private:
    struct Entry {
        platform::Ref<platform::GameObject> Element;
        platform::Ref<platform::GameObject> Owner;
    };

    std::vector<Entry> m_inUse;
};
