/*
 * Translates SDL events into calls on the engine's input queue. Window positions with a top-left
 * origin become drawable pixels with a bottom-left origin, using the sizes last given to
 * SetWindowSize. Held mouse buttons also act as touch fingers, with a second finger mirrored about
 * the centre so that two-finger gestures can be made with a mouse. Buttons, control keys and
 * fingers are remembered between events, and CancelFingers drops that state in one go.
 */
#include "platform/sdl/SdlInputMapper.h"

#include <algorithm>
#include <array>

namespace platform::sdl {

namespace {

struct KeyPair {
    SDL_Keycode Sdl;
    Key Engine;
};

// Several SDL keys may lead to one engine key. SDL key codes ignore Shift, so the equals key
// stands for Plus as well, and the back button of a phone acts as Escape.
constexpr std::array<KeyPair, 27> kNamedKeys{{
    {SDLK_ESCAPE, Key::Escape},     {SDLK_AC_BACK, Key::Escape},    {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},   {SDLK_SPACE, Key::Space},       {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_TAB, Key::Tab},           {SDLK_DELETE, Key::Delete},     {SDLK_LSHIFT, Key::LeftShift},
    {SDLK_RSHIFT, Key::RightShift}, {SDLK_LCTRL, Key::LeftControl}, {SDLK_RCTRL, Key::RightControl},
    {SDLK_LALT, Key::LeftAlt},      {SDLK_RALT, Key::RightAlt},     {SDLK_UP, Key::UpArrow},
    {SDLK_DOWN, Key::DownArrow},    {SDLK_LEFT, Key::LeftArrow},    {SDLK_RIGHT, Key::RightArrow},
    {SDLK_PAGEUP, Key::PageUp},     {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},           {SDLK_PLUS, Key::Plus},         {SDLK_KP_PLUS, Key::Plus},
    {SDLK_EQUALS, Key::Plus},       {SDLK_MINUS, Key::Minus},       {SDLK_KP_MINUS, Key::Minus},
}};

// Relies on the engine's letters, digits and function keys each being numbered consecutively, in
// SDL's order.
Key Offset(Key first, int offset) {
    return static_cast<Key>(static_cast<int>(first) + offset);
}

} // namespace

// The three ranges are consecutive in SDL, so SDLK_c lies 2 past SDLK_a and gives the key 2 past
// Key::A. The rest goes through the table, and a key found nowhere gives None.
Key SdlInputMapper::KeyFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return Offset(Key::A, key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return Offset(Key::Alpha0, key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return Offset(Key::F1, key - SDLK_F1);
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.Sdl == key) {
            return pair.Engine;
        }
    }
    return Key::None;
}

// Sizes of at least 1 keep ToScreen from dividing by zero when a window reports no area.
void SdlInputMapper::SetWindowSize(int width, int height, int drawableWidth, int drawableHeight) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_drawableWidth = std::max(drawableWidth, 1);
    m_drawableHeight = std::max(drawableHeight, 1);
}

// In an 800 x 600 window with a 1600 x 1200 drawable, (100, 50) becomes (200, 1100).
Vector2 SdlInputMapper::ToScreen(float x, float y) const {
    const float scaleX = static_cast<float>(m_drawableWidth) / static_cast<float>(m_width);
    const float scaleY = static_cast<float>(m_drawableHeight) / static_cast<float>(m_height);
    return {x * scaleX, static_cast<float>(m_drawableHeight) - y * scaleY};
}

// Reflects through the centre on both axes: with a 1600 x 1200 drawable, (200, 1100) becomes
// (1400, 100).
Vector2 SdlInputMapper::Mirrored(Vector2 position) const {
    const Vector2 centre(static_cast<float>(m_drawableWidth) * 0.5f,
                         static_cast<float>(m_drawableHeight) * 0.5f);
    return centre * 2.0f - position;
}

// True means the event was an input event, even if it was ignored; window events return false even
// when the mouse leaving has been noted.
bool SdlInputMapper::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event.key, event.type == SDL_KEYDOWN);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches. They are dropped here because the finger
        // events already report the touch, which would otherwise count twice.
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            HandleButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            HandleMotion(event.motion);
        }
        return true;
    case SDL_MOUSEWHEEL: {
        const float notches = event.wheel.preciseY;
        m_queue->Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleTouch(event.tfinger);
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            m_queue->SetMousePresent(false);
        }
        return false;
    default:
        return false;
    }
}

// Control keys are noted before the mouse fingers are updated, so pressing or releasing Control
// during a drag adds or lifts the mirrored finger without a mouse movement.
void SdlInputMapper::HandleKey(const SDL_KeyboardEvent& event, bool down) {
    const Key key = KeyFor(event.keysym.sym);
    if (key == Key::None) {
        return;
    }
    if (key == Key::LeftControl) {
        m_leftControl = down;
    } else if (key == Key::RightControl) {
        m_rightControl = down;
    }
    // SDL repeats key-down events while a key is held; only the first is queued.
    if (down && event.repeat == 0) {
        m_queue->KeyDown(key);
    } else if (!down) {
        m_queue->KeyUp(key);
    }
    UpdateMouseFingers();
}

void SdlInputMapper::HandleButton(const SDL_MouseButtonEvent& event, bool down) {
    m_mouse = ToScreen(static_cast<float>(event.x), static_cast<float>(event.y));
    m_queue->MouseMove(m_mouse);
    m_queue->SetMousePresent(true);
    // The queue numbers buttons left 0, right 1, middle 2, unlike SDL. Other buttons stay at -1
    // and only update the position.
    int button = -1;
    if (event.button == SDL_BUTTON_LEFT) {
        button = 0;
        m_leftHeld = down;
    } else if (event.button == SDL_BUTTON_RIGHT) {
        button = 1;
        m_rightHeld = down;
    } else if (event.button == SDL_BUTTON_MIDDLE) {
        button = 2;
    }
    if (button >= 0) {
        if (down) {
            m_queue->MouseButtonDown(button);
        } else {
            m_queue->MouseButtonUp(button);
        }
    }
    UpdateMouseFingers();
}

void SdlInputMapper::HandleMotion(const SDL_MouseMotionEvent& event) {
    m_mouse = ToScreen(static_cast<float>(event.x), static_cast<float>(event.y));
    m_queue->MouseMove(m_mouse);
    m_queue->SetMousePresent(true);
    UpdateMouseFingers();
}

// Compares the fingers wanted now with those already down, and sends down, move or up accordingly.
// The left button alone gives one finger; the right button, or left with Control, gives two.
void SdlInputMapper::UpdateMouseFingers() {
    const bool fingerWanted = m_leftHeld || m_rightHeld;
    const bool mirrorWanted = fingerWanted && (m_rightHeld || m_leftControl || m_rightControl);
    if (fingerWanted && !m_mouseFingerDown) {
        m_queue->FingerDown(kMouseFinger, m_mouse, TouchType::Mouse);
    } else if (fingerWanted) {
        m_queue->FingerMove(kMouseFinger, m_mouse);
    } else if (m_mouseFingerDown) {
        m_queue->FingerUp(kMouseFinger, m_mouse);
    }
    m_mouseFingerDown = fingerWanted;
    const Vector2 mirror = Mirrored(m_mouse);
    if (mirrorWanted && !m_mirrorFingerDown) {
        m_queue->FingerDown(kMirrorFinger, mirror, TouchType::Mouse);
    } else if (mirrorWanted) {
        m_queue->FingerMove(kMirrorFinger, mirror);
    } else if (m_mirrorFingerDown) {
        m_queue->FingerUp(kMirrorFinger, mirror);
    }
    m_mirrorFingerDown = mirrorWanted;
}

// The two mouse ids count as taken only while their fingers are down.
bool SdlInputMapper::FingerIdTaken(int id) const {
    if ((id == kMouseFinger && m_mouseFingerDown) || (id == kMirrorFinger && m_mirrorFingerDown)) {
        return true;
    }
    return std::any_of(m_touches.begin(), m_touches.end(), [id](const TouchFinger& f) { return f.Id == id; });
}

// Picks the lowest free id: with 0 and 2 taken, the next touch gets 1.
int SdlInputMapper::FreeFingerId() const {
    int id = 0;
    while (FingerIdTaken(id)) {
        ++id;
    }
    return id;
}

// Maps SDL's finger ids to small engine ids, kept in m_touches from down to up. A second down for
// a known finger is ignored, and so is a move or up for an unknown one.
void SdlInputMapper::HandleTouch(const SDL_TouchFingerEvent& event) {
    // Finger positions are normalised to the window, top-left origin.
    const Vector2 position(event.x * static_cast<float>(m_drawableWidth),
                           (1.0f - event.y) * static_cast<float>(m_drawableHeight));
    auto found = std::find_if(m_touches.begin(), m_touches.end(),
                              [&](const TouchFinger& f) { return f.Device == event.fingerId; });
    if (event.type == SDL_FINGERDOWN) {
        if (found == m_touches.end()) {
            const int id = FreeFingerId();
            m_touches.push_back({event.fingerId, id});
            m_queue->FingerDown(id, position, TouchType::Direct);
        }
        return;
    }
    if (found == m_touches.end()) {
        return;
    }
    if (event.type == SDL_FINGERMOTION) {
        m_queue->FingerMove(found->Id, position);
        return;
    }
    // The id must be read before erase invalidates the iterator.
    m_queue->FingerUp(found->Id, position);
    m_touches.erase(found);
}

// Ends fingers with a cancel rather than an up. Since the touch list is emptied, fingers still on
// the glass send nothing more until they are put down again.
void SdlInputMapper::CancelFingers() {
    for (const TouchFinger& finger : m_touches) {
        m_queue->FingerCancel(finger.Id);
    }
    m_touches.clear();
    if (m_mouseFingerDown) {
        m_queue->FingerCancel(kMouseFinger);
    }
    if (m_mirrorFingerDown) {
        m_queue->FingerCancel(kMirrorFinger);
    }
    m_mouseFingerDown = m_mirrorFingerDown = false;
    if (m_leftHeld) {
        m_queue->MouseButtonUp(0);
    }
    if (m_rightHeld) {
        m_queue->MouseButtonUp(1);
    }
    // With these cleared, the next mouse movement does not put a finger down again for a button
    // pressed earlier.
    m_leftHeld = m_rightHeld = false;
    m_leftControl = m_rightControl = false;
}

} // namespace platform::sdl
