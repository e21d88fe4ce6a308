#pragma once

#include "hud/HUDAssistant.h"

// Tells the advisor that a population celebration has closed, so it may give its next tip.
inline void TellAssistantAddPersonFinished() {
    if (HUDAssistant::Instance != nullptr) {
        HUDAssistant::Instance->OnAddPersonFinished();
    }
}
