#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SingletonGuard.h"

#include <string>
#include <typeinfo>

namespace platform {

// The class name a type_info stands for, as written in the source ("HUDManager").
std::string ReadableTypeName(const std::type_info& type);

// A scene singleton: T (deriving from Base, a component) sets Instance when it wakes, refuses a second copy
// with the convention's warning and clears Instance when destroyed. Ports are interfaces T implements whose
// own static Instance follows T's, so a lower layer reaches T exactly while it lives.
template <typename T, typename Base = Component, typename... Ports>
class SceneSingleton : public Base, public Ports... {
public:
    static inline T* Instance = nullptr;

    void Awake() override {
        SingletonGuard::Claim(Instance, static_cast<T*>(this), ReadableTypeName(typeid(T)));
        FollowInstance();
    }

    void OnDestroy() override {
        SingletonGuard::Release(Instance, static_cast<const T*>(this));
        FollowInstance();
    }

private:
    static void FollowInstance() { ((Ports::Instance = Instance), ...); }
};

} // namespace platform
