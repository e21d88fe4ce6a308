#pragma once

#include "platform/scene/Port.h"

// The HUD as the goal scripts drive and read it; the HUD manager implements it. The HUD mode itself goes
// through HudPort.
class GoalHudPort : public platform::Port<GoalHudPort> {
public:
    // 0 hides the pointing hand.
    virtual void SetHelpingHandMode(int /*mode*/) {}
    // The finger-drag hint that shows how to pan the camera.
    virtual void ShowFingerDrag() {}
    virtual void HideFingerDrag() {}
    virtual int OverallHappinessPercent() const { return 0; }

protected:
    ~GoalHudPort() = default;
};
