#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"

// The panel that offers to speed up a reward delivery. A scene singleton.
class HUDExpressDelivery : public platform::SceneSingleton<HUDExpressDelivery, UIMenu> {
public:
    // Forgets its delivery slot and hides its overlay.
    void Close(bool instant);
    int Slot() const { return m_slot; }

private:
    int m_slot = -1;
};
