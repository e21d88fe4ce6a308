#pragma once

#include "platform/scene/Port.h"
#include "progression/CurrencyType.h"

class Ufo;

// What the saucer shows while it attacks: its health, the reward for defeating it and, while its shield
// is down, the prompt to tap it. The disaster panel implements it.
class UfoPanelPort : public platform::Port<UfoPanelPort> {
public:
    // Full health, prompt hidden.
    virtual void Open(Ufo& /*ufo*/, CurrencyType /*rewardType*/, int /*rewardAmount*/) {}
    // The share of the saucer's health lost, 0..1.
    virtual void UpdateHealth(float /*damage*/) {}
    virtual void EnableActions() {}
    virtual void DisableActions() {}
    virtual void Close() {}

protected:
    ~UfoPanelPort() = default;
};
