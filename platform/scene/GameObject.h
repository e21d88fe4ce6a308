#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Transform;

namespace detail {
class World;

enum CallbackFlags : std::uint8_t {
    kHasUpdate = 1,
    kHasLateUpdate = 2,
    kHasStart = 4,
    kAllCallbacks = kHasUpdate | kHasLateUpdate | kHasStart,
};

// A component joins the Start queue and the Update/LateUpdate lists only when its class overrides the method;
// when the override cannot be seen from here (declared private), it is assumed.
#define PLATFORM_SCENE_OVERRIDES(Method)                                                                     \
    template <typename T>                                                                                    \
    constexpr bool Overrides##Method() {                                                                     \
        if constexpr (requires { &T::Method; }) {                                                            \
            return !std::is_same_v<decltype(&T::Method), void (Component::*)()>;                             \
        } else {                                                                                             \
            return true;                                                                                     \
        }                                                                                                    \
    }
PLATFORM_SCENE_OVERRIDES(Start)
PLATFORM_SCENE_OVERRIDES(Update)
PLATFORM_SCENE_OVERRIDES(LateUpdate)
#undef PLATFORM_SCENE_OVERRIDES

template <typename T>
constexpr std::uint8_t CallbackMask() {
    return (OverridesUpdate<T>() ? kHasUpdate : 0) | (OverridesLateUpdate<T>() ? kHasLateUpdate : 0) |
           (OverridesStart<T>() ? kHasStart : 0);
}

using ComponentMatch = bool (*)(const Component* component);

template <typename T>
bool MatchesType(const Component* component) {
    return ComponentCast<const T>(component) != nullptr;
}

Component* FindFirstComponent(ComponentMatch match, bool includeInactive);
std::vector<Component*> FindAllComponents(ComponentMatch match, bool includeInactive);

} // namespace detail

// A node of the scene: name, active flag, layer, tag, a Transform and components. Owned by the current
// Engine's world; destroyed with Destroy/DestroyImmediate or with the engine.
class GameObject final : public Object {
public:
    // The object starts active, on layer 0, tagged "Untagged", with local placement identity under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // First active object with that name in hierarchy order; "a/b" looks for child b of a root named a.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    void SetActive(bool active);
    bool ActiveSelf() const { return m_activeSelf; }
    // Active itself and all its parents.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }

    int GetLayer() const { return m_layer; }
    // 0..31.
    void SetLayer(int layer);
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    Transform* GetTransform() const { return m_transform; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
        static_assert(!std::is_base_of_v<Transform, T>, "every object already has its Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component), detail::CallbackMask<T>());
        return raw;
    }
    // Adds a component built elsewhere (a clone); callbacks as for AddComponent.
    Component* AddComponent(std::unique_ptr<Component> component);

    // Lookups skip components that are being destroyed.
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : m_components) {
            if (component->IsAlive()) {
                if (auto* match = ComponentCast<T>(component.get())) {
                    return match;
                }
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        AppendComponents(result);
        return result;
    }
    // This object first, then its parents.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This object first, then its descendants depth-first; inactive objects only with includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Set on the root by DontDestroyOnLoad.
    bool IsKeptOnLoad() const { return m_keepOnLoad; }
    detail::World& OwningWorld() const { return *m_world; }

    std::size_t ComponentCount() const { return m_components.size(); }
    // Index 0 is the Transform.
    Component* GetComponentAt(std::size_t index) const { return m_components[index].get(); }

private:
    friend class Transform;
    friend class Component;
    friend class detail::World;
    friend void DontDestroyOnLoad(GameObject* object);

    GameObject(std::string name, detail::World& world);

    void AttachComponent(std::unique_ptr<Component> component, std::uint8_t callbacks);
    template <typename T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& component : m_components) {
            if (component->IsAlive()) {
                if (auto* match = ComponentCast<T>(component.get())) {
                    out.push_back(match);
                }
            }
        }
    }
    template <typename T>
    T* FindInChildren(bool includeInactive) const;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    detail::World* m_world = nullptr;
    std::string m_name;
    std::string m_tag = "Untagged";
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::int32_t m_ownerSlot = -1;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_keepOnLoad = false;
    // Inside World::Kill: its OnDisable/OnDestroy are running.
    bool m_dying = false;
};

// Deferred to the end of the frame: the target's routines and delayed calls stop at once and it gets no more
// callbacks this frame; OnDisable/OnDestroy run and weak handles turn null at the flush. Destroying an object
// destroys its children. A Transform cannot be destroyed on its own. Null is ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
// After `delay` seconds of scaled time.
void Destroy(GameObject* object, float delay);
void Destroy(Component* component, float delay);
// Everything at once, including OnDestroy and null handles.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Keeps the object's root across SceneManager::LoadScene.
void DontDestroyOnLoad(GameObject* object);

// First component of type T in hierarchy order (active objects only unless includeInactive).
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return ComponentCast<T>(detail::FindFirstComponent(&detail::MatchesType<T>, includeInactive));
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> result;
    for (Component* component : detail::FindAllComponents(&detail::MatchesType<T>, includeInactive)) {
        result.push_back(ComponentCast<T>(component));
    }
    return result;
}

} // namespace platform

#include "platform/scene/Transform.h"
