#pragma once

#include "platform/storage/JsonRecord.h"

#include <string>
#include <vector>

// content/data/goals.json as written: levels of buckets of goals, each object with the name it gets in the
// scene and whether it is active. Enumerations are member names; a step type may also be its number.
struct GoalActionRecord {
    platform::Json Type;
    int X = 0;
    int Y = 0;
    std::string Z = "None";
    PLATFORM_JSON_RECORD(GoalActionRecord, Type, X, Y, Z);
};

struct GoalRewardRecord {
    int Coins = 0;
    std::string Delivery = "None";
    int Resource = 0;
    std::string ResourceKind = "None";
    PLATFORM_JSON_RECORD(GoalRewardRecord, Coins, Delivery, Resource, ResourceKind);
};

struct GoalRecord {
    std::string Name;
    bool Active = true;
    std::string Title;
    std::string Group = "None";
    std::string Description;
    GoalRewardRecord Reward;
    std::vector<GoalActionRecord> Actions;
    std::vector<GoalActionRecord> PostCompleteActions;
    PLATFORM_JSON_RECORD(GoalRecord, Name, Active, Title, Group, Description, Reward, Actions,
                         PostCompleteActions);
};

struct GoalBucketRecord {
    std::string Name;
    bool Active = true;
    std::vector<GoalRecord> Goals;
    PLATFORM_JSON_RECORD(GoalBucketRecord, Name, Active, Goals);
};

struct GoalLevelRecord {
    std::string Name;
    bool Active = true;
    std::vector<GoalBucketRecord> Buckets;
    PLATFORM_JSON_RECORD(GoalLevelRecord, Name, Active, Buckets);
};

struct GoalTable {
    std::vector<GoalLevelRecord> Levels;
    PLATFORM_JSON_RECORD(GoalTable, Levels);
};
