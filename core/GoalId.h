#pragma once

#include "platform/storage/JsonRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Names a goal of the goal database: level, bucket within the level, index within the bucket.
struct GoalId {
    int Level = -1;
    int Bucket = -1;
    int Index = -1;

    // (-1, -1, -1): no goal.
    static constexpr GoalId None() { return GoalId{}; }

    bool IsValid() const { return Level >= 0 && Bucket >= 0 && Index >= 0; }
    friend bool operator==(const GoalId&, const GoalId&) = default;

    // ((17 * 23 + Level) * 23 + Bucket) * 23 + Index in wrapping 32-bit arithmetic.
    int32_t GetHashCode() const {
        uint32_t hash = 17u * 23u + static_cast<uint32_t>(Level);
        hash = hash * 23u + static_cast<uint32_t>(Bucket);
        hash = hash * 23u + static_cast<uint32_t>(Index);
        return static_cast<int32_t>(hash);
    }

    // "(level, bucket, index)".
    std::string ToString() const {
        return "(" + std::to_string(Level) + ", " + std::to_string(Bucket) + ", " + std::to_string(Index) +
               ")";
    }

    PLATFORM_JSON_RECORD(GoalId, Level, Bucket, Index);
};

template <>
struct std::hash<GoalId> {
    std::size_t operator()(const GoalId& id) const noexcept {
        return static_cast<std::size_t>(static_cast<uint32_t>(id.GetHashCode()));
    }
};
