#pragma once

#include "buildings/Building.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

// The burning buildings: each shows flames at five points of its inner border, counts its burning time down
// on frame time and is put out when the time runs out, at most one per frame.
class Fire : public platform::Component {
public:
    static constexpr int kFirePointCount = 5;

    // One burning building.
    struct ActiveFire {
        ActiveFire(Building* target, float timeToDie) : m_target(target), m_timer(timeToDie) {}

        // Weak: a building removed while it burns reads as null and is never reached again.
        platform::Ref<Building> m_target;
        float m_timer = 0.0f;
        std::vector<platform::Vector3> m_firePoints;
    };

    float m_minFireTime = 30.0f;
    float m_maxFireTime = 60.0f;

    bool IsActive() const { return !m_activeFires.empty(); }
    bool IsBurning(const Building* building) const;
    // A building already burning keeps its first burning time.
    void Deploy(Building* building);
    // Puts every fire out at once (flames stopped, buildings back to normal); the session ends.
    void ExtinguishAll();

    const std::vector<ActiveFire>& ActiveFires() const { return m_activeFires; }

protected:
    void Update() override;

private:
    void SetBuildingOnFire(ActiveFire& fire);
    void ExtinguishFire(ActiveFire& fire);

    std::vector<ActiveFire> m_activeFires;
};
