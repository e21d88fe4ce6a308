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
