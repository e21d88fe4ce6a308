#pragma once

#include "platform/input/Key.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

#include <array>
#include <bitset>

namespace platform {

enum class TouchSampleState {
    Down,
    // Lifted this frame at this position.
    Up,
    Canceled,
};

struct TouchSample {
    int FingerId = 0;
    Vector2 Position;
    TouchType Type = TouchType::Direct;
    TouchSampleState State = TouchSampleState::Down;
};

// What an input source reports for one frame: the fingers that are down (or lift or are cancelled in this
// frame) in platform order, and key, mouse and wheel state. A finger that was down last frame and is missing
// now has lifted. Key and button edges are derived from the held state; sources that see a press and release
// inside one frame also set the Pressed and Released bits.
struct InputSnapshot {
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseButtons = 3;

    std::array<TouchSample, kMaxTouches> Touches{};
    int TouchCount = 0;
    std::bitset<kKeyCount> KeysHeld;
    std::bitset<kKeyCount> KeysPressed;
    std::bitset<kKeyCount> KeysReleased;
    std::bitset<kMouseButtons> MouseHeld;
    std::bitset<kMouseButtons> MousePressed;
    std::bitset<kMouseButtons> MouseReleased;
    Vector2 MousePosition;
    bool MousePresent = false;
    // One wheel notch is 0.1; positive scrolls away from the user (zooms in).
    float ScrollWheel = 0.0f;

    void Clear() { *this = InputSnapshot{}; }
    // Ignored once kMaxTouches are listed.
    void AddTouch(int fingerId, Vector2 position, TouchSampleState state = TouchSampleState::Down,
                  TouchType type = TouchType::Direct) {
        if (TouchCount < kMaxTouches) {
            Touches[static_cast<size_t>(TouchCount++)] = {fingerId, position, type, state};
        }
    }
    void SetKey(Key key, bool held) { KeysHeld.set(static_cast<size_t>(key), held); }
};

} // namespace platform
