#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class Renderer;

// The renderers of the kept draw lists by where they stand: square cells of the ground plane, each with a
// box around everything it holds, so that a camera can drop or take a whole cell with one frustum test
// and test renderer by renderer only in the cells its frustum cuts. Cells are a few tiles wide, so that
// most of a close view's cells lie wholly inside it. A renderer wider than two cells sits in the loose
// cell, which has no box and is always tested renderer by renderer.
class RendererGrid {
public:
    static constexpr float kCellSize = 4.0f;
    static constexpr std::int32_t kLooseCell = 0;
    static constexpr std::int32_t kNoCell = -1;

    struct Cell {
        std::int32_t X = 0;
        std::int32_t Z = 0;
        // Grows to take in every box placed here and shrinks only when the cell empties.
        Vector3 Min;
        Vector3 Max;
        bool HasBox = false;
        std::vector<Renderer*> Members;
    };

    RendererGrid();
    RendererGrid(const RendererGrid&) = delete;
    RendererGrid& operator=(const RendererGrid&) = delete;

    // Files the renderer under its world box, moving it from the cell it was in.
    void Place(Renderer& renderer, const Bounds& bounds);
    void Remove(Renderer& renderer);
    // Forgets every renderer (their cell marks are cleared).
    void Clear();

    const std::vector<Cell>& Cells() const { return m_cells; }

private:
    std::int32_t CellAt(std::int32_t x, std::int32_t z);
    void Add(Renderer& renderer, std::int32_t cell);

    std::vector<Cell> m_cells;
    std::unordered_map<std::uint64_t, std::int32_t> m_index;
};

} // namespace platform
