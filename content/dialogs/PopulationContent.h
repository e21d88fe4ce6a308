#pragma once

namespace platform {
class Transform;
}

class DialogPopulation;

// The population dialog: the level title (or the next-citizen countdown), the population over its bar, the
// next threshold and the cards the next level unlocks.
struct PopulationContent {
    static constexpr float kBarWidth = 440.0f;
    static constexpr int kCardWidgets = 4;

    static DialogPopulation* Create(platform::Transform* canvas);
};
