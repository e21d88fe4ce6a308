#pragma once

#include "platform/scene/Port.h"
#include "platform/text/EnumNames.h"

#include <cstdint>

// The screens a goal script waits for.
enum class GoalScreen : int32_t {
    Shop,
    RoadPlacementHud,
    Deliveries,
    BuildingStatus,
    GoalDescription,
    CardReveal,
};

PLATFORM_ENUM_MEMBERS(GoalScreen, Shop, RoadPlacementHud, Deliveries, BuildingStatus, GoalDescription,
                      CardReveal);

// What the goal scripts ask of the screens; the view implements it. Nothing is on screen without one.
class GoalScreensPort : public platform::Port<GoalScreensPort> {
public:
    virtual bool IsOnScreen(GoalScreen /*screen*/) const { return false; }
    // The shop's open tab, -1 when none is open.
    virtual int ShopOpenTab() const { return -1; }
    // The building status dialog shows its choice of looks.
    virtual bool IsVariantSelectShowing() const { return false; }

protected:
    ~GoalScreensPort() = default;
};
