#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace platform {
class Rigidbody;
class Transform;
} // namespace platform

// The saucer's beam contents: a fixed pool of small bodies made once, each rising from the beam's start
// and recycled once it is above the beam's end.
class UfoBeam {
public:
    static constexpr int kContentCount = 15;

    // Builds the pool below the beam from the template (a bare body when the template gives none).
    void Create(const std::string& contentTemplate, platform::Transform& beam, platform::Vector3 startLocal);
    bool Created() const { return m_created; }
    // Sends the first idle content up the beam; nothing when all are in flight.
    void Spawn(platform::Vector3 startLocal);
    // Recycles the first content above the height (local to the beam), at most one per call.
    void RecycleRisen(float endLocalHeight);
    void Clear();
    int ActiveCount() const { return static_cast<int>(m_active.size()); }
    int InactiveCount() const { return static_cast<int>(m_inactive.size()); }

private:
    static void Park(platform::Rigidbody& body);

    std::vector<platform::Ref<platform::Rigidbody>> m_active;
    std::vector<platform::Ref<platform::Rigidbody>> m_inactive;
    bool m_created = false;
};
