/*
 * Keeps a capped list of delivery reports, oldest first, and converts it to and from its saved
 * form.
 */
#include "progression/DeliveryHistory.h"

#include "core/GameContext.h"

void DeliveryHistory::AddReport(DeliveryReport report) {
    if (!GameContext::EnableTestFeatures()) {
        return;
    }
    m_reports.push_back(std::move(report));
    if (m_reports.size() > kMaxReports) {
        m_reports.erase(m_reports.begin(), m_reports.end() - static_cast<std::ptrdiff_t>(kMaxReports));
    }
}

void DeliveryHistory::ResetForNewGame() {
    m_reports.clear();
}

DeliveryHistory::Snapshot DeliveryHistory::TakeSnapshot() const {
    // Reports is set even when the list is empty, so restoring this record empties the list.
    return Snapshot{m_reports};
}

void DeliveryHistory::Restore(const Snapshot* data) {
    if (data == nullptr) {
        m_reports.clear();
        return;
    }
    if (!data->Reports) {
        return;
    }
    const std::vector<DeliveryReport>& reports = *data->Reports;
    // With 230 saved reports, skip is 30 and the first 30 are left out.
    const size_t skip = reports.size() > kMaxReports ? reports.size() - kMaxReports : 0;
    m_reports.assign(reports.begin() + static_cast<std::ptrdiff_t>(skip), reports.end());
}
