#pragma once

#include "platform/scene/ComponentType.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
class GameObject;
class Transform;

namespace detail {
class World;
class RoutineScheduler;
struct RoutineState;

// Identifies a method for delayed calls: the bytes of its member pointer.
struct MethodKey {
    alignas(8) unsigned char Bytes[16] = {};

    friend bool operator==(const MethodKey& a, const MethodKey& b) {
        return std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0;
    }
};

using InvokeThunk = void (*)(Component* target, const MethodKey& key);

template <typename M>
MethodKey MakeMethodKey(void (M::*method)()) {
    static_assert(sizeof(method) <= sizeof(MethodKey::Bytes),
                  "member pointer too large for a delayed call key");
    MethodKey key;
    std::memcpy(key.Bytes, &method, sizeof(method));
    return key;
}

template <typename T, typename M>
void CallMethod(Component* target, const MethodKey& key) {
    void (M::*method)();
    std::memcpy(&method, key.Bytes, sizeof(method));
    (static_cast<T*>(target)->*method)();
}

} // namespace detail

// Maps objects of a copied tree to their copies, so a cloned component can retarget references that point
// inside the tree it was copied with.
class ObjectRemap {
public:
    template <typename T>
    T* Map(T* original) const {
        auto it = m_map.find(static_cast<const Object*>(original));
        return it == m_map.end() ? original : static_cast<T*>(it->second);
    }
    template <typename T>
    Ref<T> Map(const Ref<T>& original) const {
        return Ref<T>(Map(original.Get()));
    }
    void Add(const Object* original, Object* copy) { m_map[original] = copy; }

private:
    std::unordered_map<const Object*, Object*> m_map;
};

// Behaviour attached to a GameObject. The engine calls the life-cycle methods (all optional):
// Awake when created in an active object or on first activation; OnEnable/OnDisable as the component becomes
// active and enabled or stops being so; Start once before its first Update; Update and LateUpdate every frame
// while active and enabled; OnDestroy when destroyed (only if Awake ran). Within one phase components run
// in creation order. Derived classes may override them in any access section.
class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return m_gameObject; }
    Transform* GetTransform() const;
    // The name of the object it is attached to.
    const std::string& GetName() const;
    bool CompareTag(std::string_view tag) const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Awake has run (and OnDestroy has not).
    bool IsAwake() const { return m_awoken; }
    // What type tests learnt about this component's concrete class.
    detail::ComponentTypeRecord& TypeRecord() const {
        if (m_typeRecord == nullptr) {
            m_typeRecord = &detail::TypeRecordOf(typeid(*this));
        }
        return *m_typeRecord;
    }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Runs the routine at once up to its first co_await. Fails (error logged, invalid handle) when the
    // object is inactive or the component is being destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    std::size_t RunningRoutineCount() const { return m_routines.size(); }

    // Delayed calls on scaled time, keyed by target and method; they keep running while the object is
    // inactive and are dropped when the target is destroyed. `self` is the component the method runs on.
    template <typename T, typename M>
    void Invoke(T* self, void (M::*method)(), float delay) {
        static_assert(std::is_base_of_v<M, T> && std::is_base_of_v<Component, T>);
        self->ScheduleInvoke(detail::MakeMethodKey(method), &detail::CallMethod<T, M>, delay, 0.0f);
    }
    // Repeats every `rate` seconds (rate > 0) after the first call at `delay`.
    template <typename T, typename M>
    void InvokeRepeating(T* self, void (M::*method)(), float delay, float rate) {
        static_assert(std::is_base_of_v<M, T> && std::is_base_of_v<Component, T>);
        self->ScheduleRepeatingInvoke(detail::MakeMethodKey(method), &detail::CallMethod<T, M>, delay, rate);
    }
    template <typename T, typename M>
    void CancelInvoke(T* self, void (M::*method)()) {
        self->CancelInvokeKey(detail::MakeMethodKey(method));
    }
    template <typename T, typename M>
    bool IsInvoking(T* self, void (M::*method)()) const {
        return self->IsInvokingKey(detail::MakeMethodKey(method));
    }
    // All delayed calls of this component.
    void CancelInvoke();
    bool IsInvoking() const { return m_invokeCount > 0; }

    // Copy for Instantiate(original). The default cannot copy (the copy skips the component with a
    // warning); derive from Copyable<Derived> to copy-construct.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Called on each clone after the whole tree was copied.
    virtual void RemapReferences(const ObjectRemap& remap) { (void)remap; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    // Once, from the engine's quit path.
    virtual void OnApplicationQuit() {}
    // The transform (or an ancestor) got a new parent.
    virtual void OnTransformParentChanged() {}
    // A child was added to or removed from this transform.
    virtual void OnTransformChildrenChanged() {}
    // Whether it counts as active and enabled may have changed (enabled flag, destruction, the object's
    // activity in the hierarchy), or the object's layer did. Runs before the life-cycle callbacks that
    // follow, for caches of that state.
    virtual void OnEffectiveStateChanged() {}

protected:
    Component() = default;
    // Copies the enabled flag only; engine bookkeeping starts fresh.
    Component(const Component& other) : Object(), m_enabled(other.m_enabled) {}

private:
    friend class GameObject;
    friend class detail::World;
    friend class detail::RoutineScheduler;

    void ScheduleInvoke(const detail::MethodKey& key, detail::InvokeThunk thunk, float delay, float rate);
    void ScheduleRepeatingInvoke(const detail::MethodKey& key, detail::InvokeThunk thunk, float delay,
                                 float rate);
    void CancelInvokeKey(const detail::MethodKey& key);
    bool IsInvokingKey(const detail::MethodKey& key) const;

    GameObject* m_gameObject = nullptr;
    // Found on the first type test, once the object is fully built.
    mutable detail::ComponentTypeRecord* m_typeRecord = nullptr;
    std::vector<detail::RoutineState*> m_routines;
    std::int32_t m_updateSlot = -1;
    std::int32_t m_lateUpdateSlot = -1;
    std::uint32_t m_invokeCount = 0;
    std::uint8_t m_callbacks = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    // OnEnable delivered without a matching OnDisable.
    bool m_live = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_listQueued = false;
    // Created inside a construction scope: callbacks wait until the scope closes.
    bool m_initDeferred = false;
};

// Clone support by copy construction: `class Spinner : public platform::Copyable<Spinner> { ... };`
template <typename Derived, typename Base = Component>
class Copyable : public Base {
public:
    using Base::Base;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

template <typename T, typename C>
T* ComponentCast(C* component) {
    using Bare = std::remove_cv_t<T>;
    using From = std::remove_cv_t<C>;
    static_assert(std::is_base_of_v<Component, From>, "ComponentCast starts from a component");
    if (component == nullptr) {
        return nullptr;
    }
    auto* base = const_cast<Component*>(static_cast<const Component*>(component));
    if constexpr (std::is_base_of_v<Bare, From>) {
        return const_cast<From*>(component);
    } else {
        detail::ComponentTypeRecord& record = base->TypeRecord();
        const std::size_t id = detail::QueryTypeId<Bare>();
        std::int32_t offset = record.Offset(id);
        if (offset == detail::ComponentTypeRecord::kUnknown) {
            Bare* match = dynamic_cast<Bare*>(base);
            offset = match == nullptr ? detail::ComponentTypeRecord::kNoMatch
                                      : static_cast<std::int32_t>(reinterpret_cast<char*>(match) -
                                                                  reinterpret_cast<char*>(base));
            record.Learn(id, offset);
        }
        if (offset == detail::ComponentTypeRecord::kNoMatch) {
            return nullptr;
        }
        return reinterpret_cast<Bare*>(reinterpret_cast<char*>(base) + offset);
    }
}

} // namespace platform

#include "platform/scene/GameObject.h"
