/*
 * Runs the countdown that ends a session left idle. Show starts a routine that counts down on the
 * label, the routine hands over to EndCountdown through a delayed call, and EndCountdown hides the
 * dialog and starts the title screen. Both the routine and the delayed call must be cancelled to
 * stop the departure, as Show and Close do.
 */
#include "dialogs/DialogInactiveQuit.h"

#include "core/GameContext.h"
#include "hud/UIMessage.h"
#include "platform/ui/Text.h"
#include "services/Analytics.h"

void DialogInactiveQuit::Show() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->ScreenVisit("inactivity");
    }
    if (UIMessage::Instance != nullptr) {
        UIMessage::Instance->Hide();
    }
    ShowUiElement(true);
    // A second Show during a countdown would otherwise leave two running, and the older one would
    // leave early.
    StopRoutine(m_countdown);
    CancelInvoke(this, &DialogInactiveQuit::EndCountdown);
    m_countdown = StartRoutine(Countdown());
}

void DialogInactiveQuit::Close() {
    StopRoutine(m_countdown);
    CancelInvoke(this, &DialogInactiveQuit::EndCountdown);
    m_countdown = {};
    HideUiElement(true);
}

bool DialogInactiveQuit::IsCountingDown() const {
    // The pending call covers the gap between the routine's end and EndCountdown.
    return IsRoutineRunning(m_countdown) || IsInvoking(this, &DialogInactiveQuit::EndCountdown);
}

// Real time: the player is away whatever the game's time scale is.
platform::Routine DialogInactiveQuit::Countdown() {
    for (int count = kCountFrom; count > 0; --count) {
        if (m_leavingText) {
            m_leavingText->SetText(m_timerPrefix + std::to_string(count));
        }
        // The 5 stays for 2 s and 4 to 1 for 1.5 s each: 2 + 4 * 1.5 = 8 s.
        co_await platform::RealSeconds{count == kCountFrom ? kFirstNumberSecs : kNumberSecs};
    }
    // The switch stops this dialog's routines, so it starts outside the routine.
    Invoke(this, &DialogInactiveQuit::EndCountdown, 0.0f);
}

void DialogInactiveQuit::EndCountdown() {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->GameTimeout();
    }
    HideUiElement(true);
    if (GameContext::Instance != nullptr) {
        GameContext::Instance->StartTitleScreen(false);
    }
}
