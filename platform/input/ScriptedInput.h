#pragma once

#include "platform/input/InputSnapshot.h"
#include "platform/input/InputSource.h"

#include <vector>

namespace platform {

// A timeline of input frames for tests and scripted runs. Frame 0 is the first frame sampled after the source
// is installed. Gestures are written at the cursor and move it past their end (the frame after the fingers
// lift), so they chain: `script.Tap(a).Wait(10).Drag(b, c, 20)`. Use At() to lay gestures over each other.
class ScriptedInput : public InputSource {
public:
    void Sample(InputSnapshot& snapshot) override;

    // Frames sampled so far.
    int Playhead() const { return m_playhead; }
    int Cursor() const { return m_cursor; }
    // Frames written so far.
    int Length() const { return static_cast<int>(m_frames.size()); }
    ScriptedInput& At(int frame);
    ScriptedInput& Wait(int frames);
    // Direct access to one frame of the timeline (grown as needed).
    InputSnapshot& Frame(int frame);
    int NewFingerId() { return m_nextFinger++; }

    // Down for `holdFrames` frames, then lifted.
    ScriptedInput& Tap(Vector2 position, int holdFrames = 2);
    ScriptedInput& LongPress(Vector2 position, int holdFrames);
    // Down at `from` (held there for `holdFrames` extra frames), then moved in a straight line to `to` over
    // `moveFrames` frames, then lifted.
    ScriptedInput& Drag(Vector2 from, Vector2 to, int moveFrames, int holdFrames = 0);
    // Two fingers on opposite sides of `center` along `angleDeg` (0 = along +x), their distance going from
    // `startDistance` to `endDistance` over `frames` frames.
    ScriptedInput& Pinch(Vector2 center, float startDistance, float endDistance, int frames,
                         float angleDeg = 0.0f);
    // Two fingers `distance` apart turning about `center` from `startAngleDeg` to `endAngleDeg`.
    ScriptedInput& Twist(Vector2 center, float distance, float startAngleDeg, float endAngleDeg, int frames);
    // The general two-finger gesture: centre, distance and angle each interpolated linearly.
    ScriptedInput& TwoFingers(Vector2 centerStart, Vector2 centerEnd, float distanceStart, float distanceEnd,
                              float angleStartDeg, float angleEndDeg, int frames);
    // One finger along explicit positions, one per frame, then lifted.
    ScriptedInput& Path(const std::vector<Vector2>& positions);
    // Held for `holdFrames` frames.
    ScriptedInput& PressKey(Key key, int holdFrames = 1);
    // Wheel movement in one frame (0.1 per notch); the cursor moves one frame.
    ScriptedInput& Scroll(float amount);
    ScriptedInput& MouseAt(Vector2 position, int frames = 1);

private:
    void PlaceFinger(int frame, int fingerId, Vector2 position);

    std::vector<InputSnapshot> m_frames;
    int m_playhead = 0;
    int m_cursor = 0;
    int m_nextFinger = 1;
};

} // namespace platform
