#pragma once

#include "platform/scene/Port.h"

class Building;

// The dialog that shows a tapped building's state.
class BuildingStatusPort : public platform::Port<BuildingStatusPort> {
public:
    virtual void Show(Building* /*building*/) {}
    // A card building's first landing with several looks: the free choice of its look.
    virtual void ShowFirstLand(Building* /*building*/) {}

protected:
    ~BuildingStatusPort() = default;
};
