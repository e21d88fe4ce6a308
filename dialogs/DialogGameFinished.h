#pragma once

#include "hud/UIMenu.h"

// Shown when the city reaches the last level; its button returns to the title screen. A scene singleton.
class DialogGameFinished : public UIMenu {
public:
    static inline DialogGameFinished* Instance = nullptr;

    void Show();
    void OnButtonContinue();

protected:
    void Awake() override;
    void OnDestroy() override;
};
