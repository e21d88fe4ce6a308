/*
 * Hands out particle systems by slot, using two parallel vectors: references to the systems and
 * flags for the slots in use. Build fills both, or leaves both empty when it fails. A caller then
 * takes an index from FirstFree, marks it with Hold and reaches the system through Get. FirstFree
 * reserves nothing, so a second call before Hold can give the same slot.
 */
#include "platform/particles/ParticleSystemPool.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <cassert>

namespace platform {

bool ParticleSystemPool::Build(Transform& root, int count) {
    m_systems.clear();
    std::vector<ParticleSystem*> originals;
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        if (auto* system = root.GetChild(i)->GetGameObject()->GetComponent<ParticleSystem>()) {
            originals.push_back(system);
        }
    }
    if (originals.empty()) {
        Log::Error("particle pool " + root.GetName() + " has no particle system");
        m_held.clear();
        return false;
    }
    for (ParticleSystem* system : originals) {
        if (static_cast<int>(m_systems.size()) < count) {
            m_systems.emplace_back(system);
        }
    }
    for (size_t next = 0; static_cast<int>(m_systems.size()) < count; ++next) {
        // With originals A and B and a count of 5, the slots become A, B, A, B, A. A copy that
        // comes back null still takes a slot, so the loop ends at count.
        GameObject* copy = Instantiate(originals[next % originals.size()]->GetGameObject(), &root, false);
        m_systems.emplace_back(copy != nullptr ? copy->GetComponent<ParticleSystem>() : nullptr);
    }
    m_held.assign(m_systems.size(), false);
    return true;
}

ParticleSystem* ParticleSystemPool::Get(int index) const {
    assert(index >= 0 && index < Size() && "particle pool index out of range");
    return m_systems[static_cast<size_t>(index)].Get();
}

int ParticleSystemPool::FirstFree() const {
    for (int i = 0; i < Size(); ++i) {
        // A slot whose reference is empty keeps its index but is passed over.
        if (!m_held[static_cast<size_t>(i)] && m_systems[static_cast<size_t>(i)]) {
            return i;
        }
    }
    return -1;
}

void ParticleSystemPool::Hold(int index) {
    m_held.at(static_cast<size_t>(index)) = true;
}

void ParticleSystemPool::Release(int index) {
    m_held.at(static_cast<size_t>(index)) = false;
}

bool ParticleSystemPool::IsHeld(int index) const {
    return m_held.at(static_cast<size_t>(index));
}

void ParticleSystemPool::ReleaseFinished() {
    for (size_t i = 0; i < m_systems.size(); ++i) {
        ParticleSystem* system = m_systems[i].Get();
        // A held system that has not begun to emit is freed too, so start it before this runs.
        if (m_held[i] && (system == nullptr || !system->IsEmitting())) {
            m_held[i] = false;
        }
    }
}

} // namespace platform
