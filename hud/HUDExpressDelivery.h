#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"
#include "vehicles/ExpressDeliveryPort.h"

// The panel that offers to speed up a reward delivery. A scene singleton.
class HUDExpressDelivery : public platform::SceneSingleton<HUDExpressDelivery, UIMenu, ExpressDeliveryPort> {
public:
    // Forgets its delivery slot and hides its overlay.
    void Close(bool instant);
    bool IsExpressDeliveryShowing() const override { return IsInUse(); }
    // Keeps the slot it was opened for until it closes.
    void ShowExpressDelivery(int slot) override;
    void CloseExpressDelivery(bool instant) override { Close(instant); }
    int Slot() const { return m_slot; }

private:
    int m_slot = -1;
};
