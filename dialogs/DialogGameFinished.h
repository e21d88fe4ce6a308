#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"

// Shown when the city reaches the last level; its button returns to the title screen. A scene singleton.
class DialogGameFinished : public platform::SceneSingleton<DialogGameFinished, UIMenu> {
public:
    void Show();
    void OnButtonContinue();
};
