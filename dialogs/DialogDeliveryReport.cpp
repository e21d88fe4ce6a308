#include "dialogs/DialogDeliveryReport.h"

#include "hud/UIController.h"
#include "progression/DeliveryHistory.h"

void DialogDeliveryReport::Open(std::function<void()> onCloseCallback) {
    if (DeliveryHistory::Instance == nullptr || DeliveryHistory::Instance->ReportCount() == 0) {
        return;
    }
    m_onCloseCallback = std::move(onCloseCallback);
    m_reportIndex = DeliveryHistory::Instance->ReportCount() - 1;
    if (UIController::Instance != nullptr) {
        UIController::Instance->OpenDialog(MenuName(), false);
    }
}

void DialogDeliveryReport::OnButtonClose() {
    if (UIController::Instance != nullptr && UIController::Instance->IsTopDialog(this)) {
        UIController::Instance->CloseDialog(MenuName(), false);
    }
    std::function<void()> callback = std::move(m_onCloseCallback);
    m_onCloseCallback = nullptr;
    if (callback) {
        callback();
    }
}

void DialogDeliveryReport::Reset() {
    if (IsInUse()) {
        HideUiElement(true);
    }
    m_reportIndex = -1;
    m_onCloseCallback = nullptr;
}
