#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Goal;

// One slot's deferred dialog request: which dialog to open for which goal instance. Each slot and dialog
// kind has its own alert object, so the scheduler tells the requests of two slots apart; a request whose
// goal has left the slot by the time it fires opens nothing.
class GoalSlotAlert : public platform::Component {
public:
    enum class Kind { Description, Complete };

    int m_slot = 0;
    Kind m_kind = Kind::Description;

    void Arm(Goal* goal);
    bool IsArmed() const { return m_armed; }
    void Disarm();
    // The scheduler's callback.
    void Fire();

private:
    platform::Ref<Goal> m_goal;
    bool m_armed = false;
};
