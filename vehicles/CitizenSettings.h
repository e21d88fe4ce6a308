#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"

#include <cstdint>

// Tuning of the citizen figure's idle hops and turns beside a building, and the random draws for them.
// The latest instance is the one in use.
class CitizenSettings : public platform::Component {
public:
    enum class ActionType : int32_t { Hop = 0, Turn = 1 };

    static inline CitizenSettings* Instance = nullptr;

    float appearanceDelayMin = 0.5f;
    float appearanceDelayMax = 2.0f;
    float actionDelayMin = 1.0f;
    float actionDelayMax = 5.0f;
    float actionWeightHop = 1.0f;
    float actionWeightTurn = 3.0f;
    platform::Ease jumpEasing = platform::Ease::QuadraticEaseOut;
    float hopUpTime = 0.15f;
    float hopDownTime = 0.25f;
    float hopHeightMin = 0.4f;
    float hopHeightMax = 0.7f;
    float turnAwayTime = 0.7f;
    float turnHoldTimeMin = 0.0f;
    float turnHoldTimeMax = 1.0f;
    float turnBackTime = 0.7f;
    float turnDegreesMin = 45.0f;
    float turnDegreesMax = 100.0f;
    platform::Ease turnEasing = platform::Ease::QuadraticEaseOut;

    float GetAppearanceDelay() const;
    float GetActionDelay() const;
    float GetHopHeight() const;
    float GetTurnHoldTime() const;
    // A magnitude in the degree range, either sign with equal chance.
    float GetTurnDegrees() const;
    // By the two weights; with both 0 always Turn.
    ActionType GetActionType() const;

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override;
};
