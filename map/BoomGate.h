#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Map;

namespace platform {
class GameObject;
} // namespace platform

// The barrier at the city gate: open while a commuter is outside the play grid and for one second after.
// It deactivates itself at its first frame; whoever activates it again gets the barrier's late step.
class BoomGate : public platform::Component {
public:
    static constexpr float kOpenSeconds = 1.0f;

    platform::Ref<platform::GameObject> m_gateOpen;
    platform::Ref<platform::GameObject> m_gateClosed;

    void SetState(bool isOpen);
    float OpenTimer() const { return m_openTimer; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Map* m_map = nullptr;
    float m_openTimer = 0.0f;
};
