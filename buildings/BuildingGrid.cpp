#include "buildings/BuildingGrid.h"

#include "platform/scene/Log.h"
#include "platform/text/Format.h"

void BuildingGrid::SetColor(int x, int y, platform::Color col) {
    if (x < 0 || y < 0 || x >= Size || y >= Size) {
        platform::Log::Error(platform::Format("BuildingGrid.SetColor({0},{1}) Size={2}", x, y, Size));
        return;
    }
    platform::Color& cell = s_gridColors[static_cast<size_t>(y * Size + x)];
    if (cell != col) {
        cell = col;
        s_dirty = true;
    }
}

platform::Color BuildingGrid::GetColor(int x, int y) {
    if (x < 0 || y < 0 || x >= Size || y >= Size) {
        return platform::Color::Clear();
    }
    return s_gridColors[static_cast<size_t>(y * Size + x)];
}

void BuildingGrid::Apply(bool force) {
    if (!s_dirty && !force) {
        return;
    }
    s_dirty = false;
    ++s_applyCount;
}

void BuildingGrid::ClearColors() {
    s_gridColors.fill(platform::Color::Clear());
    s_dirty = true;
}
