#include "map/ExpansionUnlock.h"

#include "map/ExpansionUnlockDialogPort.h"
#include "platform/scene/Log.h"

void ExpansionUnlock::OnSelected() {
    if (m_unlocks.empty()) {
        platform::Log::Warning("expansion unlock without cards: " + GetName());
        return;
    }
    if (ExpansionUnlockDialogPort::Instance != nullptr)
        ExpansionUnlockDialogPort::Instance->Show(m_unlocks.front());
}
