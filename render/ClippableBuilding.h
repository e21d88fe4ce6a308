#pragma once

// What building clipping finds under the camera's view line; the simulation's buildings are it.
class ClippableBuilding {
public:
    virtual ~ClippableBuilding() = default;

    // Draws the building invisible for this frame. The camera calls it late in the frame, after the map
    // applied the models, so the building applies its clipped draw mode at once.
    virtual void ClipForThisFrame() {}
};
