#include "dialogs/DialogInactiveQuit.h"

#include "core/GameContext.h"
#include "hud/UIMessage.h"
#include "services/Analytics.h"

void DialogInactiveQuit::Show() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("inactivity");
    }
    if (UIMessage::Instance != nullptr) {
        UIMessage::Instance->Hide();
    }
    ShowUiElement(true);
    StopRoutine(m_countdown);
    m_countdown = StartRoutine(Countdown());
}

void DialogInactiveQuit::Close() {
    StopAllRoutines();
    CancelInvoke(this, &DialogInactiveQuit::EndCountdown);
    m_countdown = {};
    HideUiElement(true);
}

bool DialogInactiveQuit::IsCountingDown() const {
    return IsRoutineRunning(m_countdown);
}

platform::Routine DialogInactiveQuit::Countdown() {
    co_await platform::RealSeconds{m_countdownSecs};
    // The switch stops this dialog's routines, so it starts outside the routine.
    Invoke(this, &DialogInactiveQuit::EndCountdown, 0.0f);
}

void DialogInactiveQuit::EndCountdown() {
    HideUiElement(true);
    if (GameContext::Instance != nullptr) {
        GameContext::Instance->StartTitleScreen(false);
    }
}
