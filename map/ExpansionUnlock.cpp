#include "map/ExpansionUnlock.h"

#include "dialogs/DialogExpansionUnlock.h"
#include "platform/scene/Log.h"

void ExpansionUnlock::OnSelected() {
    if (m_unlocks.empty()) {
        platform::Log::Warning("expansion unlock without cards: " + GetName());
        return;
    }
    if (DialogExpansionUnlock::Instance != nullptr)
        DialogExpansionUnlock::Instance->Show(m_unlocks.front());
}
