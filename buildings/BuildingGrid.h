#pragma once

#include "platform/math/Color.h"

#include <array>

// The colour map shared by every footprint overlay: 16 x 16 cells, one per tile of a building's own
// unturned footprint. The least form keeps the colours; the overlay meshes come with the placement tools.
class BuildingGrid {
public:
    static constexpr int Size = 16;

    // Cells outside 0..15 log "BuildingGrid.SetColor({x},{y}) Size=16" and are ignored.
    static void SetColor(int x, int y, platform::Color col);
    static platform::Color GetColor(int x, int y);
    // Publishes the colours when they changed since the last call, or when forced.
    static void Apply(bool force);
    static int ApplyCount() { return s_applyCount; }
    static void ClearColors();

private:
    static inline std::array<platform::Color, Size * Size> s_gridColors{};
    static inline bool s_dirty = false;
    static inline int s_applyCount = 0;
};
