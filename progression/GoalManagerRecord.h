#pragma once

#include "core/GoalId.h"
#include "platform/storage/JsonRecord.h"
#include "progression/GoalSelector.h"

#include <optional>
#include <vector>

struct GoalManagerRecord {
    struct SlotData {
        std::vector<double> StartTimes;
        GoalId ActiveGoalId;
        int ProgressCount = 0;
        int ProgressCountX = 0;
        int ProgressCountY = 0;
        bool IsNew = false;
        // Written only for a goal completed but not yet paid: its reward is paid on restore and the slot
        // comes back empty.
        std::optional<bool> PendingReward;
        PLATFORM_JSON_RECORD(SlotData, StartTimes, ActiveGoalId, ProgressCount, ProgressCountX,
                             ProgressCountY, IsNew, PendingReward);
    };

    bool IsTutorial = false;
    // An absent selector reads as level -1 with no used flags.
    GoalSelector Selector;
    // Three entries, slot 0 first; missing means nothing was saved.
    std::optional<std::vector<SlotData>> Slots;
    PLATFORM_JSON_RECORD(GoalManagerRecord, IsTutorial, Selector, Slots);
};
