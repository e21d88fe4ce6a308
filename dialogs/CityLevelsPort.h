#pragma once

#include "platform/scene/Port.h"

class GameLevel;

// The city levels as the progress dialogs read them, and the entry dialog's news of a citizen let in; the
// level manager answers.
class CityLevelsPort : public platform::Port<CityLevelsPort> {
public:
    // Null without levels.
    virtual GameLevel* GetCurrentLevel() const { return nullptr; }
    // Null at the last level.
    virtual GameLevel* GetNextLevel() const { return nullptr; }
    // The next level's threshold minus the population; 0 at the last level.
    virtual int CitizensUntilNextLvl() const { return 0; }
    // A citizen was let in at the gate: the level may rise and its dialog open.
    virtual void VehicleEnteredCity() {}

protected:
    ~CityLevelsPort() = default;
};
