#pragma once

#include <limits>

// Counters restored from a save may already stand at the edge of an int: a sum stops there instead of
// wrapping to a negative count.
inline int SaturatingAdd(int value, int amount) {
    int sum = 0;
    if (!__builtin_add_overflow(value, amount, &sum)) {
        return sum;
    }
    return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
