#pragma once

#include "render/DebugGraphics.h"

#include <cstdint>
#include <vector>

// Lines that stay up frame after frame, drawn by renderers of their own rather than one-frame draws: placed
// once, shown in every frame that asks for them and hidden in the first frame that does not, so a mark that
// rests costs the frame nothing. Without a DebugGraphics instance only the lines are held (readable for
// tests). The renderers go with this object.
class DebugGraphicsKeptLines {
public:
    DebugGraphicsKeptLines() = default;
    ~DebugGraphicsKeptLines();
    DebugGraphicsKeptLines(const DebugGraphicsKeptLines&) = delete;
    DebugGraphicsKeptLines& operator=(const DebugGraphicsKeptLines&) = delete;
    DebugGraphicsKeptLines(DebugGraphicsKeptLines&& other) noexcept;
    DebugGraphicsKeptLines& operator=(DebugGraphicsKeptLines&& other) noexcept;

    // Replaces the lines; shown again only when asked.
    void Set(std::vector<DebugGraphics::PlacedLine> lines);
    // Drawn in the current frame, like a DrawPlaced of each line.
    void ShowThisFrame();
    const std::vector<DebugGraphics::PlacedLine>& Lines() const { return m_lines; }
    // Asked for in the current frame.
    bool IsShown() const;

private:
    void Release();

    std::uint64_t m_id = 0;
    std::vector<DebugGraphics::PlacedLine> m_lines;
    int m_shownFrame = -1;
};
