#pragma once

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <utility>

namespace platform {

// What a tween animates: an address that names it for per-target control, and an optional liveness probe
// so that a tween whose target was destroyed is killed before it touches it.
class TweenTarget {
public:
    TweenTarget() = default;
    explicit TweenTarget(const void* key, std::function<bool()> isAlive = {})
        : m_key(key), m_isAlive(std::move(isAlive)) {}

    // A scene object or component: alive until it is destroyed.
    static TweenTarget Of(Object& object) {
        return TweenTarget(static_cast<const Object*>(&object), [ref = Ref<Object>(&object)] {
            const Object* target = ref.Get();
            return target != nullptr && target->IsAlive();
        });
    }

    const void* Key() const { return m_key; }
    bool IsAlive() const { return !m_isAlive || m_isAlive(); }
    bool Empty() const { return m_key == nullptr; }

private:
    const void* m_key = nullptr;
    std::function<bool()> m_isAlive;
};

} // namespace platform
