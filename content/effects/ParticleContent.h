#pragma once

class ParticlesManager;

namespace platform {
class Transform;
}

// The city's particle effects: one root per pool holding its first system (the manager tops each pool up
// with copies), and the three burst systems of roads, clean-up and landings.
class ParticleContent {
public:
    // Makes the manager's object with its pools and systems and activates it, so it builds its pools.
    static ParticlesManager* CreateManager(platform::Transform* parent = nullptr);
};
