#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"
#include "progression/DeliveryHistoryRecord.h"
#include "progression/DeliveryReport.h"

#include <optional>
#include <vector>

// The reports of the deliveries drawn in a city, kept only in builds with test features. A scene singleton.
class DeliveryHistory : public platform::SceneSingleton<DeliveryHistory, platform::Component> {
public:
    using Snapshot = DeliveryHistoryRecord;

    // The oldest reports go first beyond this, so a long-played test city keeps a bounded save.
    static constexpr size_t kMaxReports = 200;

    int ReportCount() const { return static_cast<int>(m_reports.size()); }
    const DeliveryReport& GetReport(int index) const { return m_reports.at(static_cast<size_t>(index)); }
    // Kept only with test features on; the oldest report is dropped beyond kMaxReports.
    void AddReport(DeliveryReport report);
    void ResetForNewGame();
    Snapshot TakeSnapshot() const;
    // No record (a save without history) empties the list, so another city's reports do not carry over; a
    // record without reports changes nothing; a longer list keeps its newest kMaxReports.
    void Restore(const Snapshot* data);

private:
    std::vector<DeliveryReport> m_reports;
};
