#pragma once

#include "platform/scene/Port.h"

class GameLevel;

// The city levels as the progress dialogs read them; the level manager answers.
class CityLevelsPort : public platform::Port<CityLevelsPort> {
public:
    // Null without levels.
    virtual GameLevel* GetCurrentLevel() const { return nullptr; }
    // Null at the last level.
    virtual GameLevel* GetNextLevel() const { return nullptr; }
    // The next level's threshold minus the population; 0 at the last level.
    virtual int CitizensUntilNextLvl() const { return 0; }

protected:
    ~CityLevelsPort() = default;
};
