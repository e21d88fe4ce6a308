#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Named object templates of the current engine: each factory builds a fresh object tree and returns its
// root (with the template's local placement). Awake and OnEnable of the whole tree run after the factory
// returns, so a factory sets fields first, as an editor would.
class TemplateLibrary {
public:
    using Factory = std::function<GameObject*()>;

    // Replaces a template of the same name.
    static void Register(std::string name, Factory factory);
    static bool Has(std::string_view name);
    static void Remove(std::string_view name);
    // Sorted.
    static std::vector<std::string> Names();
};

// Builds the template under `parent` keeping its local placement. Unknown names log an error and return
// null. An inactive template root stays inactive; its Awake waits for the first activation.
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
// Places the new root at a world position and rotation.
GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// Copies a live object tree (names, activity, layers, tags, placement, copyable components) next to the
// original: same parent, same local placement.
GameObject* Instantiate(const GameObject* original);
// Copies under `parent`, keeping the local placement (or the world placement when worldPositionStays).
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// Copies the component's object and returns the matching component of the copy.
template <typename T>
requires std::derived_from<T, Component> T* Instantiate(const T* original, Transform* parent = nullptr) {
    if (original == nullptr) {
        return nullptr;
    }
    const GameObject* source = original->GetGameObject();
    GameObject* copy = Instantiate(source, parent, false);
    if (copy == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < source->ComponentCount(); ++i) {
        if (source->GetComponentAt(i) == original) {
            return i < copy->ComponentCount() ? ComponentCast<T>(copy->GetComponentAt(i)) : nullptr;
        }
    }
    return nullptr;
}

// Within a scope, components added to objects get Awake/OnEnable only when the outermost scope closes
// (in creation order), so a tree is complete before its first callback. Instantiate and scene loading
// open one.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

} // namespace platform
