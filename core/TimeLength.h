/*
 * Pairs a number with its unit and converts to seconds on request, so the stored value stays as it
 * was entered.
 */
#pragma once

#include "core/TimeUnits.h"
#include "platform/storage/JsonRecord.h"

// An editor-set duration with its unit.
struct TimeLength {
    TimeUnits units = TimeUnits::Seconds;
    float time = 0.0f;

    float Seconds() const { return TimeUnitsToSeconds(units, time); }

    friend bool operator==(const TimeLength&, const TimeLength&) = default;

    PLATFORM_JSON_RECORD(TimeLength, units, time);
};
