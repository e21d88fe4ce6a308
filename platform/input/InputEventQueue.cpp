/*
 * Gathers device events into a finger list and key and button bitsets, which Fill copies into a
 * snapshot. Held bits, mouse position and unfinished fingers carry over between calls, while edge
 * bits and wheel movement are cleared by Fill. Fill therefore has to run once per frame: a second
 * call would find the edges gone and move fingers on a step.
 */
#include "platform/input/InputEventQueue.h"

#include <algorithm>

namespace platform {

// Returns nullptr for an unknown id. The pointer goes stale once m_fingers grows or is erased
// from.
InputEventQueue::Finger* InputEventQueue::FindFinger(int fingerId) {
    auto it = std::find_if(m_fingers.begin(), m_fingers.end(),
                           [fingerId](const Finger& f) { return f.Id == fingerId; });
    return it == m_fingers.end() ? nullptr : &*it;
}

void InputEventQueue::FingerDown(int fingerId, Vector2 position, TouchType type) {
    // A down for an id still in the list just moves that finger, so an id is listed at most once.
    if (Finger* existing = FindFinger(fingerId)) {
        existing->Position = position;
        return;
    }
    m_fingers.push_back({fingerId, position, type});
}

void InputEventQueue::FingerMove(int fingerId, Vector2 position) {
    if (Finger* finger = FindFinger(fingerId)) {
        finger->Position = position;
    }
}

void InputEventQueue::FingerUp(int fingerId, Vector2 position) {
    if (Finger* finger = FindFinger(fingerId)) {
        finger->Position = position;
        // Only marked here; Fill removes the finger after it has reported the lift at this
        // position.
        finger->Up = true;
    }
}

void InputEventQueue::FingerCancel(int fingerId) {
    if (Finger* finger = FindFinger(fingerId)) {
        finger->Canceled = true;
    }
}

void InputEventQueue::KeyDown(Key key) {
    auto index = static_cast<size_t>(key);
    // Repeated KeyDown calls without a KeyUp give a single press edge.
    if (!m_keysHeld.test(index)) {
        m_keysPressed.set(index);
    }
    m_keysHeld.set(index);
}

void InputEventQueue::KeyUp(Key key) {
    auto index = static_cast<size_t>(key);
    // A press and release between two Fill calls leaves both edge bits set and the held bit clear.
    if (m_keysHeld.test(index)) {
        m_keysReleased.set(index);
    }
    m_keysHeld.reset(index);
}

void InputEventQueue::MouseMove(Vector2 position) {
    m_mousePosition = position;
}

void InputEventQueue::MouseButtonDown(int button) {
    // Valid buttons are 0 to 2; bitset::set would throw for an index outside its size.
    if (button < 0 || button >= InputSnapshot::kMouseButtons) {
        return;
    }
    m_mousePressed.set(static_cast<size_t>(button));
    m_mouseHeld.set(static_cast<size_t>(button));
}

void InputEventQueue::MouseButtonUp(int button) {
    if (button < 0 || button >= InputSnapshot::kMouseButtons) {
        return;
    }
    if (m_mouseHeld.test(static_cast<size_t>(button))) {
        m_mouseReleased.set(static_cast<size_t>(button));
    }
    m_mouseHeld.reset(static_cast<size_t>(button));
}

void InputEventQueue::Wheel(float notches) {
    // Adds up until the next Fill: three notches give 0.3, and opposite turns cancel out.
    m_wheel += notches * 0.1f;
}

void InputEventQueue::Fill(InputSnapshot& snapshot) {
    for (Finger& finger : m_fingers) {
        // A finger that went down and up since the last frame is shown down first and lifts in the next.
        if (finger.New) {
            finger.New = false;
            // A finger cancelled before it was ever reported is dropped without a sample.
            finger.Done = finger.Canceled;
            if (!finger.Canceled) {
                snapshot.AddTouch(finger.Id, finger.Position, TouchSampleState::Down, finger.Type);
            }
            continue;
        }
        // Cancel is tested first, so it wins when a finger is both lifted and cancelled.
        TouchSampleState state = finger.Canceled ? TouchSampleState::Canceled
                                 : finger.Up     ? TouchSampleState::Up
                                                 : TouchSampleState::Down;
        snapshot.AddTouch(finger.Id, finger.Position, state, finger.Type);
        finger.Done = finger.Up || finger.Canceled;
    }
    // Erased after the loop because erasing inside it would invalidate the iteration; the
    // remaining fingers keep their order.
    std::erase_if(m_fingers, [](const Finger& f) { return f.Done; });
    snapshot.KeysHeld = m_keysHeld;
    snapshot.KeysPressed = m_keysPressed;
    snapshot.KeysReleased = m_keysReleased;
    snapshot.MouseHeld = m_mouseHeld;
    snapshot.MousePressed = m_mousePressed;
    snapshot.MouseReleased = m_mouseReleased;
    snapshot.MousePosition = m_mousePosition;
    snapshot.MousePresent = m_mousePresent;
    snapshot.ScrollWheel = m_wheel;
    m_keysPressed.reset();
    m_keysReleased.reset();
    m_mousePressed.reset();
    m_mouseReleased.reset();
    m_wheel = 0.0f;
}

} // namespace platform
