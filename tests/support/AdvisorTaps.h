#pragma once

#include "hud/HUDAssistant.h"

namespace scenario {

// A player's tap on the advisor while a tip sequence's step is on screen; true when it tapped. Called from a
// RunUntil condition, it steps through every tip as soon as each shows.
inline bool TapAdvisorTip() {
    HUDAssistant* advisor = HUDAssistant::Instance;
    if (advisor == nullptr || !HUDAssistant::TipSequenceRunning || !advisor->IsInUse()) {
        return false;
    }
    advisor->OnAssistantClicked();
    return true;
}

} // namespace scenario
