#pragma once

#include "buildings/Building.h"
#include "buildings/ResourceType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <vector>

class Fire;
class Ufo;

// Times the saucer attacks from the minimum city level on, hands a due attack to the deferred-alert
// scheduler, picks the resource it drains, sets buildings on fire and answers whether a disaster runs.
// Nothing of it is saved. A scene singleton.
class DisasterManager : public platform::SceneSingleton<DisasterManager, platform::Component> {
public:
    float m_maxSpawnTime = 480.0f;
    float m_minSpawnTime = 120.0f;
    int m_minSpawnLevel = 3;
    // Fill fraction a resource needs to be attacked.
    float m_minReqPercentResource = 0.1f;
    float m_uiDelay = 3.0f;
    platform::Ref<Ufo> m_ufoDisaster;
    // Found or added on the manager's own object when the scene gives none.
    platform::Ref<Fire> m_fireDisaster;

    // Sends the saucer against one of the resources above the threshold, if any. Debug button.
    void CheckDisasterDeploy();
    // Food, Power and Roads, in that order, each when at least the threshold's share full.
    std::vector<ResourceType> AttackCandidates() const;
    // Destroys an active saucer at once. Debug button.
    void ClearDisaster();
    // Sends the saucer against a random resource without the fill test. Debug button.
    void DebugRandomAttack();
    // True only while the saucer is active and took this touch itself.
    bool HasTouched() const;
    bool IsAnyDisasterActive() const { return IsUfoDisasterActive() || IsFireDisasterActive(); }
    bool IsUfoDisasterActive() const;
    bool IsFireDisasterActive() const;
    bool IsOnFire(const Building* building) const;
    // Undrawn timer, the saucer gone and every fire out: nothing of a city outlives it.
    void Reset();
    void SetOnFire(Building* building);
    // The scheduler's callback: the attack, then a fresh timer from this moment.
    void ScheduledDisaster();

    // Seconds to the next attack attempt; -1 while undrawn.
    float DisasterSpawnTimer() const { return m_disasterSpawnTimer; }

    void Awake() override;

protected:
    void Update() override;

private:
    bool TimerMayRun() const;
    void StepTimer(float deltaTime);
    void DrawTimer();
    void LaunchUfo(ResourceType target);

    float m_disasterSpawnTimer = -1.0f;
};
