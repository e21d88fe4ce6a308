#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"

// The dialog shown when the permission to write files is refused. A scene singleton.
class PermissionDenied : public platform::SceneSingleton<PermissionDenied, UIMenu> {
public:
    void Show();
    // Its button.
    void OnButton();
};
