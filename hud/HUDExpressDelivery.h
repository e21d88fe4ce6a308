#pragma once

#include "hud/UIMenu.h"

// The panel that offers to speed up a reward delivery. A scene singleton.
class HUDExpressDelivery : public UIMenu {
public:
    static inline HUDExpressDelivery* Instance = nullptr;

    // Forgets its delivery slot and hides its overlay.
    void Close(bool instant);
    int Slot() const { return m_slot; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_slot = -1;
};
