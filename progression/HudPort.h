#pragma once

#include "core/Motion.h"
#include "platform/scene/Port.h"
#include "progression/CurrencyType.h"

// The HUD as the progression drives it: the mode that shows everything, the goal button, and the notice
// that a balance changed (the counters read it from Currency).
class HudPort : public platform::Port<HudPort> {
public:
    static constexpr int kModeAll = 99;

    virtual void SetHUDMode(int /*mode*/, bool /*instant*/) {}
    virtual void EnableGoalButton(bool /*enabled*/, Motion /*motion*/) {}
    // instant: the counter jumps to the new balance instead of counting to it.
    virtual void CurrencyChanged(CurrencyType /*currency*/, bool /*instant*/) {}

protected:
    ~HudPort() = default;
};
