#pragma once

#include "platform/scene/Component.h"

// Deferred alerts that wait until nothing on screen blocks them. Until the alerts come, it only owns the
// reset between sessions. A scene singleton.
class Scheduler : public platform::Component {
public:
    static inline Scheduler* Instance = nullptr;

    // Drops every registered task.
    void Reset() { ++m_resetCount; }
    int ResetCount() const { return m_resetCount; }

    void Awake() override;
    void OnDestroy() override;

private:
    int m_resetCount = 0;
};
