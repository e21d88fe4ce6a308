#include "render/DebugGraphics.h"

#include "platform/scene/Time.h"

const std::vector<DebugGraphics::Line>& DebugGraphics::Lines() {
    if (s_frame != platform::Time::FrameCount()) {
        s_lines.clear();
        s_frame = platform::Time::FrameCount();
    }
    return s_lines;
}

void DebugGraphics::DrawLine(platform::Vector3 start, platform::Vector3 end, platform::Color col,
                             float width) {
    if (platform::Vector3::Distance(start, end) < 0.0001f) {
        return;
    }
    // Lines of an earlier frame are dropped first.
    Lines();
    s_lines.push_back({start, end, col, width});
}

void DebugGraphics::DrawGroundRectangle(platform::Vector3 low, platform::Vector3 high, platform::Color col,
                                        float width) {
    const platform::Vector3 bottomLeft{low.x, low.y, low.z};
    const platform::Vector3 topLeft{low.x, low.y, high.z};
    const platform::Vector3 topRight{high.x, low.y, high.z};
    const platform::Vector3 bottomRight{high.x, low.y, low.z};
    DrawLine(bottomLeft, topLeft, col, width);
    DrawLine(topLeft, topRight, col, width);
    DrawLine(topRight, bottomRight, col, width);
    DrawLine(bottomRight, bottomLeft, col, width);
}
