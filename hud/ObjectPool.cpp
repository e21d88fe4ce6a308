/*
 * Hands out copies of object templates and takes them back for reuse. Spawn takes the oldest idle
 * copy from the prefab's list, or instantiates one when none is left, and records it in
 * spawnedObjects; Despawn looks the object up there to learn which list it goes back to. Only
 * prefabs registered through CreatePool are pooled this way, while copies of others go unrecorded
 * and are destroyed on Despawn.
 */
#include "hud/ObjectPool.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <algorithm>

ObjectPool* ObjectPool::Find() {
    return platform::FindObjectOfType<ObjectPool>(true);
}

void ObjectPool::Return(platform::GameObject* obj) {
    if (ObjectPool* pool = Find()) {
        pool->Despawn(obj);
    } else {
        platform::Destroy(obj);
    }
}

ObjectPool& ObjectPool::Get() {
    if (ObjectPool* found = Find()) {
        return *found;
    }
    platform::GameObject* object = platform::GameObject::Create(kObjectName);
    platform::DontDestroyOnLoad(object);
    // A pool made here starts with an empty Pools list, so CreatePool must run for a prefab before
    // Spawn can reuse its copies.
    return *object->AddComponent<ObjectPool>();
}

void ObjectPool::Awake() {
    for (const PoolItem& item : Pools) {
        CreatePool(item.prefab, item.size);
    }
}

bool ObjectPool::HasPool(std::string_view prefab) const {
    return pooledObjects.find(prefab) != pooledObjects.end();
}

int ObjectPool::IdleCount(std::string_view prefab) const {
    const auto pool = pooledObjects.find(prefab);
    if (pool == pooledObjects.end()) {
        return 0;
    }
    // Entries whose object was destroyed stay listed until Spawn meets them at the front, so they
    // are left out of the count.
    return static_cast<int>(
        std::count_if(pool->second.begin(), pool->second.end(),
                      [](const platform::Ref<platform::GameObject>& idle) { return idle; }));
}

void ObjectPool::CreatePool(std::string_view prefab, int initialPoolSize) {
    // Asking again for a prefab that already has a pool changes nothing, not even the number of
    // idle copies.
    if (prefab.empty() || HasPool(prefab)) {
        return;
    }
    // The list is created before any copy, so a size of 0 still registers the prefab, and a failed
    // copy leaves it registered with those made so far.
    std::vector<platform::Ref<platform::GameObject>>& idle = pooledObjects[std::string(prefab)];
    for (int i = 0; i < initialPoolSize; ++i) {
        platform::GameObject* copy = platform::Instantiate(prefab, GetTransform());
        if (copy == nullptr) {
            return;
        }
        copy->SetActive(false);
        idle.emplace_back(copy);
    }
}

platform::GameObject* ObjectPool::Place(platform::GameObject* obj, platform::Transform* parent,
                                        platform::Vector3 position, platform::Quaternion rotation) {
    // The parent comes first because the position and rotation are local to it.
    obj->GetTransform()->SetParent(parent, false);
    obj->GetTransform()->SetLocalPositionAndRotation(position, rotation);
    return obj;
}

platform::GameObject* ObjectPool::Spawn(std::string_view prefab, platform::Transform* parent,
                                        platform::Vector3 position, platform::Quaternion rotation) {
    const auto pool = pooledObjects.find(prefab);
    if (pool == pooledObjects.end()) {
        platform::Log::Warning("ObjectPool doesn't contain pool for prefab: " + std::string(prefab));
        platform::GameObject* copy = platform::Instantiate(prefab, parent);
        return copy != nullptr ? Place(copy, parent, position, rotation) : nullptr;
    }
    std::vector<platform::Ref<platform::GameObject>>& idle = pool->second;
    // Drops destroyed copies only up to the first live one; any further back wait for a later
    // call.
    while (!idle.empty() && !idle.front()) {
        idle.erase(idle.begin());
    }
    platform::GameObject* instance = nullptr;
    if (!idle.empty()) {
        instance = idle.front().Get();
        idle.erase(idle.begin());
        // Placed while still inactive, so the copy does not become active at its parked position.
        Place(instance, parent, position, rotation);
        instance->SetActive(true);
    } else {
        instance = platform::Instantiate(prefab, parent);
        if (instance == nullptr) {
            return nullptr;
        }
        Place(instance, parent, position, rotation);
    }
    spawnedObjects.push_back({instance, pool->first});
    return instance;
}

void ObjectPool::Despawn(platform::GameObject* obj) {
    if (obj == nullptr) {
        return;
    }
    // Records of instances destroyed elsewhere are cleared here, which keeps them from piling up.
    std::erase_if(spawnedObjects, [](const Spawned& spawned) { return !spawned.instance; });
    const auto spawned = std::find_if(spawnedObjects.begin(), spawnedObjects.end(),
                                      [obj](const Spawned& entry) { return entry.instance.Get() == obj; });
    // A pool or an instance on its way out (a scene being torn down) cannot take the instance back.
    if (spawned == spawnedObjects.end() || !IsAlive() || !GetGameObject()->IsAlive() || !obj->IsAlive()) {
        if (spawned != spawnedObjects.end()) {
            spawnedObjects.erase(spawned);
        }
        platform::Destroy(obj);
        return;
    }
    // The prefab key must be read before the record is erased, since erasing invalidates the
    // iterator.
    pooledObjects[spawned->prefab].emplace_back(obj);
    spawnedObjects.erase(spawned);
    obj->GetTransform()->SetParent(GetTransform(), false);
    obj->GetTransform()->SetPosition(kParkedPosition);
    obj->SetActive(false);
}
