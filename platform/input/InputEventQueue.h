#pragma once

#include "platform/input/InputSnapshot.h"

#include <vector>

namespace platform {

// Collects a device's input events between frames and turns them into one snapshot per frame, for
// event-driven sources (the desktop window). A finger or key that goes down and up between two frames is
// still seen: down in one frame, up in the next.
class InputEventQueue {
public:
    void FingerDown(int fingerId, Vector2 position, TouchType type = TouchType::Direct);
    void FingerMove(int fingerId, Vector2 position);
    void FingerUp(int fingerId, Vector2 position);
    void FingerCancel(int fingerId);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void MouseMove(Vector2 position);
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    // In notches; one notch scrolls the axis by 0.1.
    void Wheel(float notches);
    void SetMousePresent(bool present) { m_mousePresent = present; }

    void Fill(InputSnapshot& snapshot);

private:
    struct Finger {
        int Id = 0;
        Vector2 Position;
        TouchType Type = TouchType::Direct;
        bool New = true;
        bool Up = false;
        bool Canceled = false;
        bool Done = false;
    };

    Finger* FindFinger(int fingerId);

    std::vector<Finger> m_fingers;
    std::bitset<kKeyCount> m_keysHeld, m_keysPressed, m_keysReleased;
    std::bitset<InputSnapshot::kMouseButtons> m_mouseHeld, m_mousePressed, m_mouseReleased;
    Vector2 m_mousePosition;
    float m_wheel = 0.0f;
    bool m_mousePresent = false;
};

} // namespace platform
