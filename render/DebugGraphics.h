#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <vector>

// Flat-coloured lines drawn for the current frame only; callers that want a mark to stay draw it every frame.
class DebugGraphics {
public:
    struct Line {
        platform::Vector3 Start;
        platform::Vector3 End;
        platform::Color Col;
        float Width = 0.0f;
    };

    // A line shorter than 0.0001 draws nothing.
    static void DrawLine(platform::Vector3 start, platform::Vector3 end, platform::Color col, float width);
    // The outline of a level rectangle at the height of `low`, between its corners `low` and `high` (x, z).
    static void DrawGroundRectangle(platform::Vector3 low, platform::Vector3 high, platform::Color col,
                                    float width);
    // The lines drawn in the current frame.
    static const std::vector<Line>& Lines();

private:
    static inline std::vector<Line> s_lines;
    static inline int s_frame = -1;
};
