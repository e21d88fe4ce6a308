/*
 * Turns one snapshot per frame into touch phases, key and button edges and a pointer. A frame hook
 * calls Sample, which clears the snapshot, lets the source fill it and passes it to Apply. Apply
 * compares it with the state kept from the previous call, so each call counts as one frame and
 * moves the phases and edges on. The getters read the derived state.
 */
#include "platform/input/InputSystem.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <cassert>

namespace platform {

InputSystem::InputSystem(Engine& engine) : m_engine(&engine) {
    // The hook captures this, so the destructor has to remove it before the object goes away.
    m_hookToken = engine.AddFrameHook(FramePhase::SampleInput, [this] { Sample(); });
}

InputSystem::~InputSystem() {
    // A default-constructed system has no engine and no hook; it is driven by calling Sample or
    // Apply directly.
    if (m_engine != nullptr) {
        m_engine->RemoveFrameHook(m_hookToken);
    }
}

InputSystem& InputSystem::Get() {
    return Of(Engine::Require());
}

// Looks the system up among the engine's services first, so repeated calls share one instance and
// one hook.
InputSystem& InputSystem::Of(Engine& engine) {
    if (InputSystem* existing = engine.Services().Get<InputSystem>()) {
        return *existing;
    }
    return engine.Services().Emplace<InputSystem>(engine);
}

void InputSystem::Sample() {
    // Without a source the snapshot stays empty, which ends fingers and releases keys still held
    // from the frame before.
    m_snapshot.Clear();
    if (m_source) {
        m_source->Sample(m_snapshot);
    }
    Apply(m_snapshot);
}

void InputSystem::Apply(const InputSnapshot& snapshot) {
    // Touches come first because UpdateMouse reads m_touches[0] of the new frame.
    UpdateTouches(snapshot);
    UpdateKeys(snapshot);
    UpdateMouse(snapshot);
    m_scrollWheel = snapshot.ScrollWheel;
}

const Touch& InputSystem::GetTouch(int index) const {
    // Callers keep index between 0 and TouchCount() - 1.
    assert(index >= 0 && index < m_touchCount && "GetTouch index out of range");
    return m_touches[static_cast<size_t>(index)];
}

const TouchSample* InputSystem::FindSample(const InputSnapshot& snapshot, int fingerId) const {
    for (int i = 0; i < snapshot.TouchCount; ++i) {
        if (snapshot.Touches[static_cast<size_t>(i)].FingerId == fingerId) {
            return &snapshot.Touches[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

bool InputSystem::WasDown(int fingerId) const {
    for (int i = 0; i < m_previousCount; ++i) {
        if (m_previous[static_cast<size_t>(i)].FingerId == fingerId) {
            return true;
        }
    }
    return false;
}

// Fingers keep their order from frame to frame: those already down first (a lifted one reports Ended in its
// place), then new fingers in the order the source lists them.
void InputSystem::UpdateTouches(const InputSnapshot& snapshot) {
    // Fingers that ended or were cancelled are left out, so those phases last one frame and the id
    // may begin again afterwards.
    m_previousCount = 0;
    for (int i = 0; i < m_touchCount; ++i) {
        const Touch& touch = m_touches[static_cast<size_t>(i)];
        if (touch.Phase != TouchPhase::Ended && touch.Phase != TouchPhase::Canceled) {
            m_previous[static_cast<size_t>(m_previousCount++)] = touch;
        }
    }
    // m_touches is rebuilt in place from the copy in m_previous, which is why the copy has to be
    // complete before this reset.
    m_touchCount = 0;
    for (int i = 0; i < m_previousCount; ++i) {
        const Touch& before = m_previous[static_cast<size_t>(i)];
        Touch& now = m_touches[static_cast<size_t>(m_touchCount++)];
        now = before;
        const TouchSample* sample = FindSample(snapshot, before.FingerId);
        if (sample == nullptr) {
            // With no sample there is no new position, so the finger ends at its last known one.
            now.DeltaPosition = Vector2::Zero();
            now.Phase = TouchPhase::Ended;
            continue;
        }
        now.Position = sample->Position;
        // From (10, 5) to (13, 5) the delta is (3, 0) and the phase Moved; an unchanged position
        // gives Stationary.
        now.DeltaPosition = sample->Position - before.Position;
        if (sample->State == TouchSampleState::Canceled) {
            now.Phase = TouchPhase::Canceled;
        } else if (sample->State == TouchSampleState::Up) {
            now.Phase = TouchPhase::Ended;
        } else {
            bool moved = now.DeltaPosition.x != 0.0f || now.DeltaPosition.y != 0.0f;
            now.Phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
    }
    // Ended fingers still take a slot this frame. If that leaves no room, a new finger begins in a
    // later frame, provided it is still down.
    for (int i = 0; i < snapshot.TouchCount && m_touchCount < kMaxTouches; ++i) {
        const TouchSample& sample = snapshot.Touches[static_cast<size_t>(i)];
        // Skips fingers handled above, and lifts or cancels of fingers that were not being
        // tracked.
        if (WasDown(sample.FingerId) || sample.State != TouchSampleState::Down) {
            continue;
        }
        m_touches[static_cast<size_t>(m_touchCount++)] =
            Touch{sample.FingerId, sample.Position, Vector2::Zero(), TouchPhase::Began, sample.Type};
    }
}

void InputSystem::UpdateKeys(const InputSnapshot& snapshot) {
    std::bitset<kKeyCount> wasHeld = m_keysHeld;
    m_keysHeld = snapshot.KeysHeld;
    // Reported edges are joined with changes in the held state. A key tapped inside one frame is
    // held neither before nor after, yet reads as both down and up through the Pressed and
    // Released bits.
    m_keysDown = snapshot.KeysPressed | (m_keysHeld & ~wasHeld);
    m_keysUp = snapshot.KeysReleased | (~m_keysHeld & wasHeld);
}

void InputSystem::UpdateMouse(const InputSnapshot& snapshot) {
    auto wasHeld = m_mouseHeld;
    m_mousePresent = snapshot.MousePresent;
    m_mouseHeld = snapshot.MouseHeld;
    // Without a mouse the old position stays, so the pointer rests where the last finger left it.
    if (m_mousePresent) {
        m_mousePosition = snapshot.MousePosition;
    }
    bool fingerDown = false;
    if (m_simulateMouse && m_touchCount > 0) {
        const Touch& first = m_touches[0];
        // Also taken from a finger that has just ended, so the button-up comes with the lift
        // position.
        m_mousePosition = first.Position;
        fingerDown = first.Phase != TouchPhase::Ended && first.Phase != TouchPhase::Canceled;
    }
    bool simulatedBefore = m_simulatedButton;
    m_simulatedButton = fingerDown;
    if (fingerDown) {
        // Merging the finger into the held bits lets the edge formulas below serve both: a new
        // finger gives a down edge on button 0, a lifted one an up edge.
        m_mouseHeld.set(0);
    }
    if (simulatedBefore) {
        wasHeld.set(0);
    }
    m_mouseDown = snapshot.MousePressed | (m_mouseHeld & ~wasHeld);
    m_mouseUp = snapshot.MouseReleased | (~m_mouseHeld & wasHeld);
}

// Opposite directions cancel to 0, and holding both keys of one direction still counts as 1.
float InputSystem::KeyAxis(Key negative, Key positive, Key negativeAlt, Key positiveAlt) const {
    float value = 0.0f;
    if (GetKey(negative) || GetKey(negativeAlt)) {
        value -= 1.0f;
    }
    if (GetKey(positive) || GetKey(positiveAlt)) {
        value += 1.0f;
    }
    return value;
}

float InputSystem::GetAxis(std::string_view name) {
    if (name == "Mouse ScrollWheel") {
        return m_scrollWheel;
    }
    if (name == "Horizontal") {
        return KeyAxis(Key::LeftArrow, Key::RightArrow, Key::A, Key::D);
    }
    if (name == "Vertical") {
        return KeyAxis(Key::DownArrow, Key::UpArrow, Key::S, Key::W);
    }
    // Remembering the name keeps a query made every frame from logging every time.
    if (std::find(m_unknownAxes.begin(), m_unknownAxes.end(), name) == m_unknownAxes.end()) {
        m_unknownAxes.emplace_back(name);
        Log::Error("input axis " + std::string(name) + " is not set up");
    }
    return 0.0f;
}

} // namespace platform
