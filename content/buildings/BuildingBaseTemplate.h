#pragma once

class Map;

// The object every building is made from: the building component and its footprint overlay (coloured
// tile quads over the shared colour map, dark lines between them), shown while the building is held.
struct BuildingBaseTemplate {
    static constexpr const char* kName = "BuildingBase";

    // Registers the template and makes it the map's building base.
    static void Install(Map& map);
};
