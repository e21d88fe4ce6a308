#pragma once

#include "platform/text/EnumNames.h"

#include <cstdint>

// The kind of a goal, only used to keep two slots from running goals of one kind; None never excludes.
enum class GoalGroup : int32_t {
    None = 0,
    BuildItem = 1,
    PlaceItem = 2,
    PlaceLikedItem = 3,
    CollectTax = 4,
    CollectResources = 5,
    FillResources = 6,
    ChangeDemand = 7,
    OpenDelivery = 8,
    Supercharge = 9,
    DefeatDisaster = 10,
};

PLATFORM_ENUM_MEMBERS(GoalGroup, None, BuildItem, PlaceItem, PlaceLikedItem, CollectTax, CollectResources,
                      FillResources, ChangeDemand, OpenDelivery, Supercharge, DefeatDisaster);
