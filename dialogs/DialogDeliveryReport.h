#pragma once

#include "hud/UIMenu.h"

#include <functional>

// The developer's viewer of delivery reports. A scene singleton.
class DialogDeliveryReport : public UIMenu {
public:
    static inline DialogDeliveryReport* Instance = nullptr;

    // Shows the newest report when there is one; otherwise nothing.
    void Open(std::function<void()> onCloseCallback);
    void OnButtonClose();
    // Closes at once if open and drops its entries.
    void Reset();
    int ShownReport() const { return m_reportIndex; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::function<void()> m_onCloseCallback;
    int m_reportIndex = -1;
};
