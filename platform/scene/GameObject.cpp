/*
 * Routes the static scene calls to the world of the engine from Engine::Require(), and calls on an
 * existing object to the world that object belongs to. Lookups by name, tag or component type walk
 * the world's objects with a visitor that returns true to stop at a hit and false to go on. A
 * changed active flag, layer or component list is stored on the object first, and then the world
 * or the components are told.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <cassert>

namespace platform {

namespace {

detail::World& CurrentWorld() {
    return Engine::Require().World();
}

// The rest of the path is resolved from the object's own Transform, and the target must itself be
// active: the walk vouches only for the object it visits, not for one found below it.
bool MatchesPath(GameObject& object, std::string_view first, std::string_view rest) {
    if (object.GetName() != first) {
        return false;
    }
    if (rest.empty()) {
        return true;
    }
    Transform* found = object.GetTransform()->Find(rest);
    return found != nullptr && found->GetGameObject()->ActiveInHierarchy();
}

} // namespace

GameObject::GameObject(std::string name, detail::World& world) : m_world(&world), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CurrentWorld().CreateObject(std::move(name), parent);
}

// A leading slash limits the match to objects without a parent. For "/a/b" the slash is dropped,
// first becomes "a" and rest "b"; for plain "a" rest stays empty and the visited object is itself
// the result.
GameObject* GameObject::Find(std::string_view name) {
    bool fromRoot = !name.empty() && name.front() == '/';
    if (fromRoot) {
        name.remove_prefix(1);
    }
    std::size_t slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
    detail::World& world = CurrentWorld();
    GameObject* result = nullptr;
    world.VisitObjects(false, [&](GameObject& object) {
        if (fromRoot && object.GetTransform()->Parent() != nullptr) {
            return false;
        }
        if (!MatchesPath(object, first, rest)) {
            return false;
        }
        // MatchesPath reports only yes or no, so the path is resolved again here; the lookup
        // cannot be null because the same one just succeeded.
        result = rest.empty() ? &object : object.GetTransform()->Find(rest)->GetGameObject();
        return true;
    });
    return result;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* result = nullptr;
    CurrentWorld().VisitObjects(false, [&](GameObject& object) {
        if (object.CompareTag(tag)) {
            result = &object;
            return true;
        }
        return false;
    });
    return result;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> result;
    CurrentWorld().VisitObjects(false, [&](GameObject& object) {
        if (object.CompareTag(tag)) {
            result.push_back(&object);
        }
        return false;
    });
    return result;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active || IsDead()) {
        return;
    }
    m_activeSelf = active;
    m_world->RecomputeActive(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer of '" + m_name + "' must be in 0..31, not " + std::to_string(layer));
        return;
    }
    if (m_layer == layer) {
        return;
    }
    m_layer = layer;
    for (const auto& component : m_components) {
        component->OnEffectiveStateChanged();
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    assert(component != nullptr && "AddComponent needs a component");
    Component* raw = component.get();
    // Only the base type is known here, so no override can be ruled out and all callbacks are
    // assumed.
    AttachComponent(std::move(component), detail::kAllCallbacks);
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t callbacks) {
    assert(component->m_gameObject == nullptr && "a component belongs to one object");
    Component& attached = *component;
    attached.m_gameObject = this;
    attached.m_callbacks = callbacks;
    // Without a Start override there is nothing to wait for, so the component counts as started at
    // once: a mask of 3 (Update and LateUpdate) gives true, 7 gives false.
    attached.m_started = (callbacks & detail::kHasStart) == 0;
    m_components.push_back(std::move(component));
    // Comes last, so the world sees a component that already has its owner, mask and place in the
    // list.
    m_world->OnComponentAttached(attached);
}

namespace detail {

// The type test comes in as a plain function pointer, so this one walk serves every T of
// FindObjectOfType. Components no longer alive are skipped.
Component* FindFirstComponent(ComponentMatch match, bool includeInactive) {
    Component* result = nullptr;
    CurrentWorld().VisitObjects(includeInactive, [&](GameObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* component = object.GetComponentAt(i);
            if (component->IsAlive() && match(component)) {
                result = component;
                return true;
            }
        }
        return false;
    });
    return result;
}

std::vector<Component*> FindAllComponents(ComponentMatch match, bool includeInactive) {
    std::vector<Component*> result;
    CurrentWorld().VisitObjects(includeInactive, [&](GameObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* component = object.GetComponentAt(i);
            if (component->IsAlive() && match(component)) {
                result.push_back(component);
            }
        }
        return false;
    });
    return result;
}

} // namespace detail

void Destroy(GameObject* object) {
    if (object != nullptr) {
        object->OwningWorld().Destroy(*object);
    }
}

// A component without an owner is ignored like null, since the world is reached through the owner.
void Destroy(Component* component) {
    if (component != nullptr && component->GetGameObject() != nullptr) {
        component->GetGameObject()->OwningWorld().Destroy(*component);
    }
}

void Destroy(GameObject* object, float delay) {
    if (object != nullptr) {
        object->OwningWorld().DestroyAfter(*object, delay);
    }
}

void Destroy(Component* component, float delay) {
    if (component != nullptr && component->GetGameObject() != nullptr) {
        component->GetGameObject()->OwningWorld().DestroyAfter(*component, delay);
    }
}

void DestroyImmediate(GameObject* object) {
    if (object != nullptr) {
        object->OwningWorld().DestroyImmediate(*object);
    }
}

void DestroyImmediate(Component* component) {
    if (component != nullptr && component->GetGameObject() != nullptr) {
        component->GetGameObject()->OwningWorld().DestroyImmediate(*component);
    }
}

// Marks the root, so passing any child keeps the whole tree.
void DontDestroyOnLoad(GameObject* object) {
    if (object != nullptr) {
        object->GetTransform()->Root()->GetGameObject()->m_keepOnLoad = true;
    }
}

} // namespace platform
