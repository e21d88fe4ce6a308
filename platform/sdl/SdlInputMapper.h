#pragma once

#include "platform/input/InputEventQueue.h"
#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

#include <memory>
#include <utility>
#include <vector>

#include <SDL.h>

namespace platform::sdl {

// Turns SDL's input events into the engine's input events. Touch-screen fingers become touches directly.
// The mouse stands in for fingers on a desktop: the left button is finger 0, and holding Ctrl (or using the
// right button) adds finger 1 mirrored about the window centre, for pinch and twist. Positions are drawable
// pixels with the origin bottom-left; SDL's are window points from the top-left.
class SdlInputMapper {
public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kMirrorFinger = 1;

    explicit SdlInputMapper(std::shared_ptr<InputEventQueue> queue) : m_queue(std::move(queue)) {}

    void SetWindowSize(int width, int height, int drawableWidth, int drawableHeight);
    // False for events that are not input.
    bool Handle(const SDL_Event& event);
    // Cancels every finger and releases the mouse buttons (the window lost focus mid-gesture).
    void CancelFingers();

    static Key KeyFor(SDL_Keycode key);
    // Drawable pixels, origin bottom-left, of a point in window coordinates.
    Vector2 ToScreen(float x, float y) const;

private:
    struct TouchFinger {
        SDL_FingerID Device = 0;
        int Id = 0;
    };

    void HandleKey(const SDL_KeyboardEvent& event, bool down);
    void HandleButton(const SDL_MouseButtonEvent& event, bool down);
    void HandleMotion(const SDL_MouseMotionEvent& event);
    void HandleTouch(const SDL_TouchFingerEvent& event);
    void UpdateMouseFingers();
    Vector2 Mirrored(Vector2 position) const;
    int FreeFingerId() const;
    bool FingerIdTaken(int id) const;

    std::shared_ptr<InputEventQueue> m_queue;
    int m_width = 1;
    int m_height = 1;
    int m_drawableWidth = 1;
    int m_drawableHeight = 1;
    Vector2 m_mouse;
    bool m_leftHeld = false;
    bool m_rightHeld = false;
    bool m_leftControl = false;
    bool m_rightControl = false;
    bool m_mouseFingerDown = false;
    bool m_mirrorFingerDown = false;
    std::vector<TouchFinger> m_touches;
};

} // namespace platform::sdl
