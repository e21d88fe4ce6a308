/*
 * Draws random delays, heights, angles and action types from the configured ranges, while Awake
 * and OnDestroy maintain the shared Instance.
 */
#include "vehicles/CitizenSettings.h"

#include "platform/math/Random.h"

// A newer instance may have replaced this one in Awake, so destroying the older one must leave
// that pointer alone.
void CitizenSettings::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

float CitizenSettings::GetAppearanceDelay() const {
    return platform::Random::Range(appearanceDelayMin, appearanceDelayMax);
}

float CitizenSettings::GetActionDelay() const {
    return platform::Random::Range(actionDelayMin, actionDelayMax);
}

float CitizenSettings::GetHopHeight() const {
    return platform::Random::Range(hopHeightMin, hopHeightMax);
}

float CitizenSettings::GetTurnHoldTime() const {
    return platform::Random::Range(turnHoldTimeMin, turnHoldTimeMax);
}

float CitizenSettings::GetTurnDegrees() const {
    const float side = platform::Random::Range(0.0f, 1.0f);
    const float magnitude = platform::Random::Range(turnDegreesMin, turnDegreesMax);
    return side < 0.5f ? magnitude : -magnitude;
}

CitizenSettings::ActionType CitizenSettings::GetActionType() const {
    // 0 / 0 is not a number, which no draw is below: always a turn.
    const float hopShare = actionWeightHop / (actionWeightHop + actionWeightTurn);
    // The default weights 1 and 3 give a share of 0.25, so a draw of 0.2 hops and 0.6 turns.
    return platform::Random::Range(0.0f, 1.0f) < hopShare ? ActionType::Hop : ActionType::Turn;
}
