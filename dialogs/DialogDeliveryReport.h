#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/SceneSingleton.h"

#include <functional>

// The developer's viewer of delivery reports. A scene singleton.
class DialogDeliveryReport : public platform::SceneSingleton<DialogDeliveryReport, UIMenu> {
public:
    // Shows the newest report when there is one; otherwise nothing.
    void Open(std::function<void()> onCloseCallback);
    void OnButtonClose();
    // Closes at once if open and drops its entries.
    void Reset();
    int ShownReport() const { return m_reportIndex; }

private:
    std::function<void()> m_onCloseCallback;
    int m_reportIndex = -1;
};
