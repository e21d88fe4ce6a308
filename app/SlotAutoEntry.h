#pragma once

#include "core/GameSlot.h"
#include "platform/scene/Component.h"

// Enters a city slot for the player as soon as the title screen would let one in: it taps the title
// screen and the slot through the title screen's own handlers (so the same gates hold: the network clock,
// a switch in progress), skips the intro of a new city, and retires once the slot's city runs.
class SlotAutoEntry : public platform::Component {
public:
    GameSlot m_slot = GameSlot::User1;

    bool HasEntered() const { return m_entered; }

    void Update() override;

    // A patient player taps again after this many frames when the title screen did not let them in.
    static constexpr int kFramesBetweenTaps = 10;

private:
    bool m_entered = false;
    int m_nextTapFrame = 0;
};
