#pragma once

// Whether the building tool holds a building for editing; the camera rig keeps its zoom then.
class BuildingEditPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline BuildingEditPort* Instance = nullptr;

    virtual bool IsEditingBuilding() const = 0;

protected:
    ~BuildingEditPort() = default;
};
