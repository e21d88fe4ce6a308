#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"

#include <string>

namespace platform {
class Text;
}

// Shown after a while without input in a city: counts 5 to 1 and leaves for the title screen 8 s after it
// appeared. Never on the dialog stack. A scene singleton.
class DialogInactiveQuit : public platform::SceneSingleton<DialogInactiveQuit, UIMenu> {
public:
    static constexpr int kCountFrom = 5;
    static constexpr float kFirstNumberSecs = 2.0f;
    static constexpr float kNumberSecs = 1.5f;

    // Set by the content.
    std::string m_timerPrefix;
    platform::Ref<platform::Text> m_leavingText;

    // Hides the message box, shows itself at once and starts the countdown from the top.
    void Show();
    // Stops the countdown and hides at once.
    void Close();
    bool IsCountingDown() const;

private:
    platform::Routine Countdown();
    void EndCountdown();

    platform::RoutineHandle m_countdown;
};
