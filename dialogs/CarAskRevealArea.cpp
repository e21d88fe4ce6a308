/*
 * Passes presses and releases on to the dialog in m_dialog, and ignores them while that reference
 * yields none.
 */
#include "dialogs/CarAskRevealArea.h"

#include "dialogs/DialogCarAsk.h"

void CarAskRevealArea::OnPointerDown(platform::PointerEventData& /*event*/) {
    if (DialogCarAsk* dialog = m_dialog.Get()) {
        dialog->PointerDown();
    }
}

void CarAskRevealArea::OnPointerUp(platform::PointerEventData& /*event*/) {
    if (DialogCarAsk* dialog = m_dialog.Get()) {
        dialog->PointerUp();
    }
}
