/*
 * Searches the transform hierarchy for components of a requested type, upwards through parents or
 * downwards through children. Both directions start with the object itself. Downward searches go
 * depth-first: an object comes before its children, and children are taken in index order. The
 * Component versions forward to the same methods on the component's game object, so both starting
 * points give the same answer.
 */
#pragma once

// Hierarchy lookups of GameObject and Component; they need Transform complete, so Transform.h includes this
// file at its end.
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
namespace platform {

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* node = m_transform; node != nullptr; node = node->Parent()) {
        const GameObject* object = node->GetGameObject();
        // Moves on to the parent instead of ending the walk, so an active ancestor above an
        // inactive object can still match.
        if (!includeInactive && !object->ActiveInHierarchy()) {
            continue;
        }
        if (T* match = object->GetComponent<T>()) {
            return match;
        }
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(includeInactive);
}

template <typename T>
T* GameObject::FindInChildren(bool includeInactive) const {
    // Cuts off the whole subtree, unlike the parent search, which skips just the one object. A
    // dead object stops here in both modes, before m_transform is used.
    if (!IsAlive() || (!includeInactive && !m_activeInHierarchy)) {
        return nullptr;
    }
    if (T* match = GetComponent<T>()) {
        return match;
    }
    for (std::size_t i = 0; i < m_transform->ChildCount(); ++i) {
        if (T* match = m_transform->GetChild(i)->GetGameObject()->FindInChildren<T>(includeInactive)) {
            return match;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    CollectInChildren(result, includeInactive);
    return result;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!IsAlive() || (!includeInactive && !m_activeInHierarchy)) {
        return;
    }
    // One vector is passed through the recursion, so an object's components land before those of
    // its children.
    AppendComponents(out);
    for (std::size_t i = 0; i < m_transform->ChildCount(); ++i) {
        m_transform->GetChild(i)->GetGameObject()->CollectInChildren(out, includeInactive);
    }
}

template <typename T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}

} // namespace platform
