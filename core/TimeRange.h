#pragma once

#include "core/TimeUnits.h"
#include "platform/storage/JsonRecord.h"

// An editor-set span of durations with its unit, from which spawners draw their waits.
struct TimeRange {
    TimeUnits units = TimeUnits::Seconds;
    float minTime = 0.0f;
    float maxTime = 0.0f;

    float MinSeconds() const { return TimeUnitsToSeconds(units, minTime); }
    float MaxSeconds() const { return TimeUnitsToSeconds(units, maxTime); }
    // A new uniform draw from [MinSeconds, MaxSeconds], both ends included, on every call.
    float SecondsInRange() const;

    friend bool operator==(const TimeRange&, const TimeRange&) = default;

    PLATFORM_JSON_RECORD(TimeRange, units, minTime, maxTime);
};
