#pragma once

// What building clipping finds under the camera's view line; the simulation's buildings are it.
class ClippableBuilding {
public:
    virtual ~ClippableBuilding() = default;
};
