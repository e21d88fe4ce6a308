#include "progression/DeliveryHistory.h"

#include "core/GameContext.h"

void DeliveryHistory::AddReport(DeliveryReport report) {
    if (!GameContext::EnableTestFeatures()) {
        return;
    }
    m_reports.push_back(std::move(report));
}

void DeliveryHistory::ResetForNewGame() {
    m_reports.clear();
}

DeliveryHistory::Snapshot DeliveryHistory::TakeSnapshot() const {
    return Snapshot{m_reports};
}

void DeliveryHistory::Restore(const Snapshot* data) {
    if (data == nullptr || !data->Reports) {
        return;
    }
    m_reports = *data->Reports;
}
