/*
 * Sorts renderers into square ground-plane cells so that culling can test a cell's box before its
 * members. Place picks the cell from the centre of the world box, moves the renderer if the cell
 * differs, then grows the cell's box. Each renderer stores its own cell and slot, which lets
 * Remove work without a search, so those two fields and the member lists must change together.
 */
#include "platform/render/RendererGrid.h"

#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::int32_t CellCoordinate(float value) {
    // Floor keeps cells equal in size across zero: -1 / 4 gives cell -1, while plain truncation
    // would give 0 and merge it with its neighbour.
    return static_cast<std::int32_t>(std::floor(value / RendererGrid::kCellSize));
}

std::uint64_t Key(std::int32_t x, std::int32_t z) {
    // Both halves pass through 32-bit unsigned first. A z of -1 widened directly would sign-extend
    // and overwrite the x half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

bool FitsACell(const Bounds& bounds) {
    constexpr float kMostExtent = RendererGrid::kCellSize;
    // A NaN extent fails these comparisons, so it goes to the loose cell too. The centre limit
    // keeps the cast in CellCoordinate in range: 1e6 / 4 is 250000.
    return bounds.extents.x <= kMostExtent && bounds.extents.z <= kMostExtent &&
           std::isfinite(bounds.center.x) && std::isfinite(bounds.center.z) &&
           std::abs(bounds.center.x) < 1e6f && std::abs(bounds.center.z) < 1e6f;
}

} // namespace

// Cell 0, the loose cell, exists from the start, so cells made by CellAt are numbered from 1.
RendererGrid::RendererGrid() : m_cells(1) {}

std::int32_t RendererGrid::CellAt(std::int32_t x, std::int32_t z) {
    const auto [it, added] = m_index.try_emplace(Key(x, z), static_cast<std::int32_t>(m_cells.size()));
    if (added) {
        Cell& cell = m_cells.emplace_back();
        cell.X = x;
        cell.Z = z;
    }
    return it->second;
}

void RendererGrid::Place(Renderer& renderer, const Bounds& bounds) {
    std::int32_t target = kLooseCell;
    if (FitsACell(bounds)) {
        const std::int32_t x = CellCoordinate(bounds.center.x);
        const std::int32_t z = CellCoordinate(bounds.center.z);
        // The loose cell's X and Z are 0 like those of the real cell at the origin, so the check
        // below must rule it out by index.
        const std::int32_t current = renderer.m_gridCell;
        // Most moves stay in the cell: no look-up then.
        const bool stays = current > kLooseCell && m_cells[static_cast<std::size_t>(current)].X == x &&
                           m_cells[static_cast<std::size_t>(current)].Z == z;
        target = stays ? current : CellAt(x, z);
    }
    if (renderer.m_gridCell != target) {
        Remove(renderer);
        Add(renderer, target);
    }
    if (target == kLooseCell) {
        return;
    }
    Cell& cell = m_cells[static_cast<std::size_t>(target)];
    const Vector3 low = bounds.Min();
    const Vector3 high = bounds.Max();
    if (!cell.HasBox) {
        cell.Min = low;
        cell.Max = high;
        cell.HasBox = true;
        return;
    }
    cell.Min = Vector3::Min(cell.Min, low);
    cell.Max = Vector3::Max(cell.Max, high);
}

void RendererGrid::Add(Renderer& renderer, std::int32_t cell) {
    std::vector<Renderer*>& members = m_cells[static_cast<std::size_t>(cell)].Members;
    renderer.m_gridCell = cell;
    renderer.m_gridSlot = members.size();
    members.push_back(&renderer);
}

void RendererGrid::Remove(Renderer& renderer) {
    const std::int32_t index = renderer.m_gridCell;
    if (index == kNoCell) {
        return;
    }
    Cell& cell = m_cells[static_cast<std::size_t>(index)];
    const std::size_t slot = renderer.m_gridSlot;
    // The last member fills the gap and learns its new slot. If the renderer is itself last, these
    // two lines change nothing.
    cell.Members[slot] = cell.Members.back();
    cell.Members[slot]->m_gridSlot = slot;
    cell.Members.pop_back();
    if (cell.Members.empty()) {
        cell.HasBox = false;
    }
    renderer.m_gridCell = kNoCell;
}

void RendererGrid::Clear() {
    // Cells and their index entries stay, so cell numbers remain valid and are reused by later
    // placements.
    for (Cell& cell : m_cells) {
        for (Renderer* renderer : cell.Members) {
            renderer->m_gridCell = kNoCell;
        }
        cell.Members.clear();
        cell.HasBox = false;
    }
}

} // namespace platform
