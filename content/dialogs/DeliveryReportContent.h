#pragma once

namespace platform {
class Transform;
}

class DialogDeliveryReport;

// The delivery report viewer of test builds: the report's header, one column of rarity chances per item,
// the totals, and a scrolling list of the pulls with their candidate items; the row templates it builds.
struct DeliveryReportContent {
    static constexpr int kRarityColumns = 6;

    static DialogDeliveryReport* Create(platform::Transform* canvas);
    // The three row templates ("DeliveryReportGems", "DeliveryReportPull", "DeliveryReportItem").
    static void RegisterRowTemplates();
};
