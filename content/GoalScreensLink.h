#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneSingleton.h"
#include "progression/GoalScreensPort.h"

// Tells the goal scripts which of the screens they wait for is up; the screens live above the simulation.
// A scene singleton.
class GoalScreensLink
    : public platform::SceneSingleton<GoalScreensLink, platform::Component, GoalScreensPort> {
public:
    bool IsOnScreen(GoalScreen screen) const override;
    int ShopOpenTab() const override;
    bool IsVariantSelectShowing() const override;
};
