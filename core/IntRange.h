#pragma once

#include "platform/storage/JsonRecord.h"

// An inclusive integer range from editor data; with min above max nothing is in range.
struct IntRange {
    int min = 0;
    int max = 0;

    constexpr bool IsInRange(int val) const { return min <= val && val <= max; }

    friend bool operator==(const IntRange&, const IntRange&) = default;

    PLATFORM_JSON_RECORD(IntRange, min, max);
};
