#pragma once

#include "hud/HUDAssistant.h"

// Tells the advisor that a population celebration has closed, so it may give its next tip. The advisor
// gains the hook in its own change; until then there is nothing to tell.
inline void TellAssistantAddPersonFinished() {
    [](auto* assistant) {
        if constexpr (requires { assistant->OnAddPersonFinished(); }) {
            if (assistant != nullptr) {
                assistant->OnAddPersonFinished();
            }
        }
    }(HUDAssistant::Instance);
}
