#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

// One city level: the population at which it is reached, its title and the cards it unlocks. The level's
// number is its object's name ("0", "1", ...).
class GameLevel : public platform::Component {
public:
    bool m_showDialog = true;
    int m_numCars = 0;
    std::string m_name;
    std::vector<EntityType> m_levelCards;

    // The object's name as a decimal number; -1 when it is not one.
    int Number() const;
    // Takes this level's cards from the delivery database (none when it lists none).
    void Init();
};
