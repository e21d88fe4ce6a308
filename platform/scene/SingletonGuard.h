#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <string>
#include <string_view>

namespace platform {

// The scene-singleton convention: the first instance claims the static Instance; a second one logs
// "attempted to create more than one {Type} instance" and destroys its own object. Use Claim in Awake and
// Release in OnDestroy:
//     void Awake() override { if (!SingletonGuard::Claim(Instance, this, "Game")) return; ... }
//     void OnDestroy() override { SingletonGuard::Release(Instance, this); }
class SingletonGuard {
public:
    template <typename T>
    static bool Claim(T*& instance, T* self, std::string_view typeName) {
        if (instance != nullptr && instance != self) {
            Log::Warning("attempted to create more than one " + std::string(typeName) + " instance");
            Destroy(self->GetGameObject());
            return false;
        }
        instance = self;
        return true;
    }

    // Clears Instance only when it is this object.
    template <typename T>
    static void Release(T*& instance, const T* self) {
        if (instance == self) {
            instance = nullptr;
        }
    }
};

} // namespace platform
