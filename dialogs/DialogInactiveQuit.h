#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"

// Shown after a while without input in a city; its countdown ends with the title screen. Never on the
// dialog stack. A scene singleton.
class DialogInactiveQuit : public platform::SceneSingleton<DialogInactiveQuit, UIMenu> {
public:
    float m_countdownSecs = 10.0f;

    void Show();
    // Stops the countdown and hides at once.
    void Close();
    bool IsCountingDown() const;

private:
    platform::Routine Countdown();
    void EndCountdown();

    platform::RoutineHandle m_countdown;
};
