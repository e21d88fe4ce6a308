#pragma once

#include "core/PasrTimer.h"
#include "platform/scene/Event.h"

class Building;

// A workplace's supercharge: a few seconds of faster, higher stretching with explosions, then either both
// stores filled past their capacity or a fire. Owned by its building.
class BuildingSupercharge {
public:
    void Init(Building* building);
    bool InProgress() const;
    // Rates are stretches per second. Ignored while a supercharge runs or for values that cannot work.
    void Trigger(float duration, float stretchHeightAtStart, float stretchHeightAtEnd,
                 float stretchRateAtStart, float stretchRateAtEnd);
    // The model's stretch height for this frame; 0 when idle.
    float Tick();
    void Explode();
    // A supercharge under way ends at once with its roll, as its last stretch would: the session is being
    // left, and no frame follows to finish it.
    void Finish();

    // The risk the running (or last) supercharge rolls against, percent.
    float RiskOfFailurePercentage() const { return m_riskOfFailurePercentage; }

private:
    friend struct BuildingSuperchargeTestAccess;

    void SetStretch();
    bool RollSuccess() const;

    Building* m_building = nullptr;
    float m_superchargeTimer = 0.0f;
    float m_superchargeDuration = 0.0f;
    PasrTimer m_stretchTimer;
    float m_stretchHeightStart = 0.0f;
    float m_stretchHeightEnd = 0.0f;
    float m_stretchPeriodStart = 0.0f;
    float m_stretchPeriodEnd = 0.0f;
    float m_riskOfFailurePercentage = 0.0f;
    platform::EventSubscription m_explodeSubscription;
};
