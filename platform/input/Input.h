/*
 * Forwards each call to the InputSystem of the current engine and holds no state of its own.
 * Answers are those derived by the last sample, so repeated calls within a frame agree. The first
 * call for an engine also creates its InputSystem through Get().
 */
#pragma once

#include "platform/input/InputSystem.h"

#include <string_view>

namespace platform {

// Static access to the current engine's input (see InputSystem).
class Input {
public:
    static int TouchCount() { return InputSystem::Get().TouchCount(); }
    // The reference points into the system's own touch array, which the next sample overwrites;
    // copy the Touch to keep it longer.
    static const Touch& GetTouch(int index) { return InputSystem::Get().GetTouch(index); }
    static bool GetKey(Key key) { return InputSystem::Get().GetKey(key); }
    static bool GetKeyDown(Key key) { return InputSystem::Get().GetKeyDown(key); }
    static bool GetKeyUp(Key key) { return InputSystem::Get().GetKeyUp(key); }
    static bool AnyKey() { return InputSystem::Get().AnyKey(); }
    static bool AnyKeyDown() { return InputSystem::Get().AnyKeyDown(); }
    static bool GetMouseButton(int button) { return InputSystem::Get().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return InputSystem::Get().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return InputSystem::Get().GetMouseButtonUp(button); }
    static Vector2 MousePosition() { return InputSystem::Get().MousePosition(); }
    static bool MousePresent() { return InputSystem::Get().MousePresent(); }
    static float GetAxis(std::string_view name) { return InputSystem::Get().GetAxis(name); }
    static bool SimulateMouseWithTouches() { return InputSystem::Get().SimulateMouseWithTouches(); }
    // Takes effect at the next sample; button and position already derived stay as they are.
    static void SetSimulateMouseWithTouches(bool simulate) {
        InputSystem::Get().SetSimulateMouseWithTouches(simulate);
    }
};

} // namespace platform
