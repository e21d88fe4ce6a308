#pragma once

#include "platform/scene/Port.h"

// Whether the building tool holds a building for editing; the camera rig keeps its zoom then.
class BuildingEditPort : public platform::Port<BuildingEditPort> {
public:
    virtual bool IsEditingBuilding() const { return false; }

protected:
    ~BuildingEditPort() = default;
};
