/*
 * The saved form of the delivery history, where an absent list differs from an empty one.
 */
#pragma once

#include "platform/storage/JsonRecord.h"
#include "progression/DeliveryReport.h"

#include <optional>
#include <vector>

struct DeliveryHistoryRecord {
    std::optional<std::vector<DeliveryReport>> Reports;
    PLATFORM_JSON_RECORD(DeliveryHistoryRecord, Reports);
};
