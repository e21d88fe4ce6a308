#include "buildings/BuildingSupercharge.h"

#include "buildings/Building.h"

void BuildingSupercharge::Init(Building* building) {
    m_building = building;
}

bool BuildingSupercharge::InProgress() const {
    return m_superchargeTimer > 0.0f || !m_stretchTimer.IsStopped();
}

void BuildingSupercharge::Trigger(float duration, float stretchHeightAtStart, float stretchHeightAtEnd,
                                  float stretchRateAtStart, float stretchRateAtEnd) {
    (void)duration;
    (void)stretchHeightAtStart;
    (void)stretchHeightAtEnd;
    (void)stretchRateAtStart;
    (void)stretchRateAtEnd;
}

float BuildingSupercharge::Tick() {
    return 0.0f;
}

void BuildingSupercharge::Explode() {}
