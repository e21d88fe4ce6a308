/*
 * Records gestures as a list of snapshots and plays them back one per Sample call. The gesture
 * methods write from m_cursor on, growing the list through Frame, and then advance the cursor;
 * m_playhead moves separately during playback. Lifts and key releases are not written as events:
 * the finger or key is simply absent from the next frame, and InputSystem derives the edge from
 * that.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

void ScriptedInput::Sample(InputSnapshot& snapshot) {
    // Past the end the snapshot is left as it was handed in, while the playhead keeps counting.
    if (m_playhead < Length()) {
        snapshot = m_frames[static_cast<size_t>(m_playhead)];
    }
    ++m_playhead;
}

ScriptedInput& ScriptedInput::At(int frame) {
    assert(frame >= 0 && "script frames start at 0");
    m_cursor = frame;
    return *this;
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    // Writes nothing; skipped frames come into being as empty snapshots when a later call grows
    // the list.
    m_cursor += frames;
    return *this;
}

// With 3 frames written, Frame(5) grows the list to 6. Growing may move the storage, so don't hold
// the reference across calls that can add frames.
InputSnapshot& ScriptedInput::Frame(int frame) {
    assert(frame >= 0 && "script frames start at 0");
    if (frame >= Length()) {
        m_frames.resize(static_cast<size_t>(frame) + 1);
    }
    return m_frames[static_cast<size_t>(frame)];
}

void ScriptedInput::PlaceFinger(int frame, int fingerId, Vector2 position) {
    // Adds to the touches already in the frame, so gestures laid over each other keep their own
    // fingers.
    Frame(frame).AddTouch(fingerId, position);
}

ScriptedInput& ScriptedInput::Tap(Vector2 position, int holdFrames) {
    return LongPress(position, holdFrames);
}

ScriptedInput& ScriptedInput::LongPress(Vector2 position, int holdFrames) {
    // A hold below 1 becomes one frame, as a finger with no frame would not be seen at all.
    return Path(std::vector<Vector2>(static_cast<size_t>(std::max(1, holdFrames)), position));
}

ScriptedInput& ScriptedInput::Drag(Vector2 from, Vector2 to, int moveFrames, int holdFrames) {
    // From (0, 0) to (10, 0) with moveFrames 2 and holdFrames 1, the x positions are 0, 0, 5, 10.
    std::vector<Vector2> positions(static_cast<size_t>(1 + holdFrames), from);
    for (int i = 1; i <= moveFrames; ++i) {
        positions.push_back(
            Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
    }
    return Path(positions);
}

ScriptedInput& ScriptedInput::Path(const std::vector<Vector2>& positions) {
    int finger = NewFingerId();
    for (size_t i = 0; i < positions.size(); ++i) {
        PlaceFinger(m_cursor + static_cast<int>(i), finger, positions[i]);
    }
    // The frame after the last position reports the lift; the next gesture starts after it.
    int lift = m_cursor + static_cast<int>(positions.size());
    // Called just to grow the timeline over the lift frame, so Length() includes it.
    Frame(lift);
    // Three positions from cursor 4 fill frames 4 to 6, lift in 7 and leave the cursor at 8.
    m_cursor = lift + 1;
    return *this;
}

ScriptedInput& ScriptedInput::Pinch(Vector2 center, float startDistance, float endDistance, int frames,
                                    float angleDeg) {
    return TwoFingers(center, center, startDistance, endDistance, angleDeg, angleDeg, frames);
}

ScriptedInput& ScriptedInput::Twist(Vector2 center, float distance, float startAngleDeg, float endAngleDeg,
                                    int frames) {
    return TwoFingers(center, center, distance, distance, startAngleDeg, endAngleDeg, frames);
}

ScriptedInput& ScriptedInput::TwoFingers(Vector2 centerStart, Vector2 centerEnd, float distanceStart,
                                         float distanceEnd, float angleStartDeg, float angleEndDeg,
                                         int frames) {
    int first = NewFingerId();
    int second = NewFingerId();
    frames = std::max(frames, 0);
    for (int i = 0; i <= frames; ++i) {
        // With 0 frames the single step uses the end values and avoids dividing by zero.
        float t = frames > 0 ? static_cast<float>(i) / static_cast<float>(frames) : 1.0f;
        Vector2 center = Vector2::LerpUnclamped(centerStart, centerEnd, t);
        float half = Mathf::LerpUnclamped(distanceStart, distanceEnd, t) * 0.5f;
        float angle = Mathf::LerpUnclamped(angleStartDeg, angleEndDeg, t) * Mathf::Deg2Rad;
        // Half the distance to either side: centre (100, 100), distance 40 and angle 0 put the
        // fingers at (80, 100) and (120, 100).
        Vector2 offset{std::cos(angle) * half, std::sin(angle) * half};
        PlaceFinger(m_cursor + i, first, center - offset);
        PlaceFinger(m_cursor + i, second, center + offset);
    }
    int lift = m_cursor + frames + 1;
    Frame(lift);
    m_cursor = lift + 1;
    return *this;
}

ScriptedInput& ScriptedInput::PressKey(Key key, int holdFrames) {
    for (int i = 0; i < holdFrames; ++i) {
        Frame(m_cursor + i).SetKey(key, true);
    }
    // Makes sure a frame without the key follows, where the release shows.
    Frame(m_cursor + holdFrames);
    m_cursor += holdFrames + 1;
    return *this;
}

ScriptedInput& ScriptedInput::Scroll(float amount) {
    // Added, so scrolls laid on the same frame sum up.
    Frame(m_cursor).ScrollWheel += amount;
    ++m_cursor;
    return *this;
}

ScriptedInput& ScriptedInput::MouseAt(Vector2 position, int frames) {
    for (int i = 0; i < frames; ++i) {
        // Fetched anew each time because growing the list can invalidate an earlier reference.
        InputSnapshot& frame = Frame(m_cursor + i);
        frame.MousePresent = true;
        frame.MousePosition = position;
    }
    m_cursor += frames;
    return *this;
}

} // namespace platform
