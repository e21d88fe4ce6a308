#pragma once

#include "platform/storage/JsonRecord.h"

// Names a goal of the goal database: level, bucket within the level, index within the bucket.
struct GoalId {
    int Level = -1;
    int Bucket = -1;
    int Index = -1;

    bool IsValid() const { return Level >= 0 && Bucket >= 0 && Index >= 0; }
    friend bool operator==(const GoalId&, const GoalId&) = default;

    PLATFORM_JSON_RECORD(GoalId, Level, Bucket, Index);
};
