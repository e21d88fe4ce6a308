/*
 * Remembers which of the advisor's tips a city has already been given, as plain flags that start
 * out false and are stored as JSON.
 */
#pragma once

#include "platform/storage/JsonRecord.h"

// Saved with the city as "AssistantHistory".
struct AssistantRecord {
    bool LowPowerTipShown = false;
    bool LowFoodTipShown = false;
    bool LowRoadsTipShown = false;
    bool ResourceCollectionShown = false;
    bool PowerTipShown = false;
    bool FoodTipShown = false;
    bool RoadsTipShown = false;
    bool TasksTipShown = false;
    bool TasksReminderTipShown = false;
    bool ExpansionPopTipShown = false;
    bool CanAffordExpansionTipShown = false;
    bool operator==(const AssistantRecord&) const = default;
    // The list is separate from the fields above, so a new flag must be added here too or it is
    // left out of the record.
    PLATFORM_JSON_RECORD(AssistantRecord, LowPowerTipShown, LowFoodTipShown, LowRoadsTipShown,
                         ResourceCollectionShown, PowerTipShown, FoodTipShown, RoadsTipShown, TasksTipShown,
                         TasksReminderTipShown, ExpansionPopTipShown, CanAffordExpansionTipShown);
};
