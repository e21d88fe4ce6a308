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

    int ReportCount() const { return static_cast<int>(m_reports.size()); }
    const DeliveryReport& GetReport(int index) const { return m_reports.at(static_cast<size_t>(index)); }
    // Kept only with test features on.
    void AddReport(DeliveryReport report);
    void ResetForNewGame();
    Snapshot TakeSnapshot() const;
    // Null or a record without reports changes nothing.
    void Restore(const Snapshot* data);

private:
    std::vector<DeliveryReport> m_reports;
};
