#pragma once

#include "platform/scene/Component.h"

class Building;

// Schedules and runs the disasters: fires on buildings and the flying-saucer attack. A scene singleton.
class DisasterManager : public platform::Component {
public:
    static inline DisasterManager* Instance = nullptr;

    // Minimum stock percentage that makes a resource a saucer target.
    float m_minResourcePercent = 50.0f;

    // Sends the saucer against one of the resources above the threshold, if any. Debug button.
    void CheckDisasterDeploy();
    // Destroys an active saucer at once. Debug button.
    void ClearDisaster();
    // Sends the saucer against a random resource. Debug button.
    void DebugRandomAttack();
    // True only while the saucer is active and took this touch itself.
    bool HasTouched() const;
    bool IsAnyDisasterActive() const;
    bool IsUfoDisasterActive() const;
    // Disarms the spawn timer (-1) and resets the saucer.
    void Reset();
    void SetOnFire(Building* building);

    float DisasterSpawnTimer() const { return m_disasterSpawnTimer; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float m_disasterSpawnTimer = -1.0f;
    bool m_ufoActive = false;
    int m_burningBuildings = 0;
};
