#pragma once

#include "platform/scene/Ref.h"

#include <vector>

namespace platform {

class ParticleSystem;
class Transform;

// A fixed set of systems for effects that overlap: made once, then handed out first-free in pool order.
// Playing an effect never creates a system.
class ParticleSystemPool {
public:
    // Collects the system of each direct child of `root` in child order, then tops the pool up to `count`
    // with copies of the collected systems taken in turn, each made as a further child of the root. Returns
    // false (and logs) when the root has no system.
    bool Build(Transform& root, int count);

    int Size() const { return static_cast<int>(m_systems.size()); }
    ParticleSystem* Get(int index) const;
    // The first system nobody holds, or -1.
    int FirstFree() const;
    void Hold(int index);
    void Release(int index);
    bool IsHeld(int index) const;
    // Releases every held system that no longer emits.
    void ReleaseFinished();

private:
    std::vector<Ref<ParticleSystem>> m_systems;
    std::vector<bool> m_held;
};

} // namespace platform
