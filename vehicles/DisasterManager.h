#pragma once

#include "buildings/Building.h"
#include "buildings/ResourceType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <vector>

// Schedules and runs the disasters: fires on buildings and the flying-saucer attack. A scene singleton.
class DisasterManager : public platform::SceneSingleton<DisasterManager, platform::Component> {
public:
    float m_maxSpawnTime = 480.0f;
    float m_minSpawnTime = 120.0f;
    int m_minSpawnLevel = 3;
    // Fill fraction a resource needs to be attacked.
    float m_minReqPercentResource = 0.1f;
    float m_uiDelay = 3.0f;

    // Sends the saucer against one of the resources above the threshold, if any. Debug button.
    void CheckDisasterDeploy();
    // Destroys an active saucer at once. Debug button.
    void ClearDisaster();
    // Sends the saucer against a random resource. Debug button.
    void DebugRandomAttack();
    // True only while the saucer is active and took this touch itself.
    bool HasTouched() const;
    bool IsAnyDisasterActive() const;
    bool IsUfoDisasterActive() const { return m_ufoActive; }
    bool IsOnFire(const Building* building) const;
    // The resource the saucer attacks; None while no attack runs.
    ResourceType UfoTarget() const { return m_ufoTarget; }
    // Disarms the spawn timer (-1) and resets the saucer.
    void Reset();
    void SetOnFire(Building* building);

    float DisasterSpawnTimer() const { return m_disasterSpawnTimer; }

private:
    float m_disasterSpawnTimer = -1.0f;
    void LaunchUfo(ResourceType target);

    bool m_ufoActive = false;
    ResourceType m_ufoTarget = ResourceType::None;
    std::vector<platform::Ref<Building>> m_activeFires;
};
