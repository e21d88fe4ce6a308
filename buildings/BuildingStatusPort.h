#pragma once

class Building;

// The dialog that shows a tapped building's state.
class BuildingStatusPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline BuildingStatusPort* Instance = nullptr;

    virtual void Show(Building* building) = 0;
    // A card building's first landing with several looks: the free choice of its look.
    virtual void ShowFirstLand(Building* building) = 0;

protected:
    ~BuildingStatusPort() = default;
};
