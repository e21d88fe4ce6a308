#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"

// Offers a supercharge of the building selected for status.
class DialogSupercharge : public platform::SceneSingleton<DialogSupercharge, UIMenu> {
public:
    static constexpr float kDuration = 4.0f;

    void OnButtonConfirm();
    void OnButtonClose();
};
