#pragma once

#include "hud/UIMenu.h"

// The dialog shown when the permission to write files is refused. A scene singleton.
class PermissionDenied : public UIMenu {
public:
    static inline PermissionDenied* Instance = nullptr;

    void Show();
    // Its button.
    void OnButton();

protected:
    void Awake() override;
    void OnDestroy() override;
};
