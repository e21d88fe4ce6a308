#pragma once

// The HUD as the progression drives it: the currency counters, the goal button and the mode that shows
// everything.
class HudPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline HudPort* Instance = nullptr;

    static constexpr int kModeAll = 99;

    virtual void SetHUDMode(int mode, bool instant) = 0;
    virtual void SetCoins(int amount, bool instant) = 0;
    virtual void SetGems(int amount, bool instant) = 0;
    virtual void EnableGoalButton(bool enabled) = 0;

protected:
    ~HudPort() = default;
};
