#pragma once

#include "hud/UIMenu.h"

// Offers a supercharge of the building selected for status.
class DialogSupercharge : public UIMenu {
public:
    static constexpr float kDuration = 4.0f;

    static inline DialogSupercharge* Instance = nullptr;

    void OnButtonConfirm();
    void OnButtonClose();

protected:
    void Awake() override;
    void OnDestroy() override;
};
