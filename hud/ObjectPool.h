#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
class Transform;
} // namespace platform

// A general pool of scene objects keyed by object template. Idle instances wait inactive under the pool's
// object, far out of sight, and are reused oldest first.
class ObjectPool : public platform::Component {
public:
    struct PoolItem {
        int size = 0;
        std::string prefab;
    };

    static constexpr const char* kObjectName = "ObjectPool";
    static constexpr platform::Vector3 kParkedPosition{10000.0f, 10000.0f, 10000.0f};

    // Pools made when the component wakes.
    std::vector<PoolItem> Pools;

    // The pool of the scene: the first one found, else a new object of that name kept across scene loads.
    static ObjectPool& Get();
    // The pool of the scene, or null: for clean-ups that must not create one.
    static ObjectPool* Find();
    // Back to the scene's pool, or destroyed when there is none.
    static void Return(platform::GameObject* obj);

    // `position` and `rotation` are local to `parent`.
    platform::GameObject* Spawn(std::string_view prefab, platform::Transform* parent,
                                platform::Vector3 position, platform::Quaternion rotation);
    void Despawn(platform::GameObject* obj);
    void CreatePool(std::string_view prefab, int initialPoolSize);

    bool HasPool(std::string_view prefab) const;
    int IdleCount(std::string_view prefab) const;

protected:
    void Awake() override;

private:
    struct Spawned {
        platform::Ref<platform::GameObject> instance;
        std::string prefab;
    };

    platform::GameObject* Place(platform::GameObject* obj, platform::Transform* parent,
                                platform::Vector3 position, platform::Quaternion rotation);

    std::map<std::string, std::vector<platform::Ref<platform::GameObject>>, std::less<>> pooledObjects;
    std::vector<Spawned> spawnedObjects;
};
