#pragma once

#include "platform/input/InputSnapshot.h"
#include "platform/input/InputSource.h"
#include "platform/input/Touch.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// The input of one Engine: samples its source at the start of every frame and derives touch phases and
// deltas, key and button edges and the pointer. Without a source nothing is pressed or touched. Sampling
// allocates nothing.
class InputSystem {
public:
    static constexpr int kMaxTouches = InputSnapshot::kMaxTouches;

    InputSystem() = default;
    explicit InputSystem(Engine& engine);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current engine's input, made (and hooked into the frame) on first use.
    static InputSystem& Get();
    static InputSystem& Of(Engine& engine);

    void SetSource(std::unique_ptr<InputSource> source) { m_source = std::move(source); }
    template <typename T, typename... Args>
    T& UseSource(Args&&... args) {
        auto source = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *source;
        m_source = std::move(source);
        return result;
    }
    InputSource* Source() const { return m_source.get(); }

    // Reads the source and derives this frame's state.
    void Sample();
    // Derives this frame's state from a snapshot (what Sample does after reading the source).
    void Apply(const InputSnapshot& snapshot);

    int TouchCount() const { return m_touchCount; }
    const Touch& GetTouch(int index) const;

    bool GetKey(Key key) const { return Test(m_keysHeld, key); }
    bool GetKeyDown(Key key) const { return Test(m_keysDown, key); }
    bool GetKeyUp(Key key) const { return Test(m_keysUp, key); }
    bool AnyKey() const { return m_keysHeld.any() || m_mouseHeld.any(); }
    bool AnyKeyDown() const { return m_keysDown.any() || m_mouseDown.any(); }

    bool GetMouseButton(int button) const { return TestButton(m_mouseHeld, button); }
    bool GetMouseButtonDown(int button) const { return TestButton(m_mouseDown, button); }
    bool GetMouseButtonUp(int button) const { return TestButton(m_mouseUp, button); }
    Vector2 MousePosition() const { return m_mousePosition; }
    bool MousePresent() const { return m_mousePresent; }
    float ScrollWheel() const { return m_scrollWheel; }
    // "Mouse ScrollWheel", "Horizontal" and "Vertical" (arrow keys or WASD, -1 to 1). Other names log an
    // error once and read 0.
    float GetAxis(std::string_view name);

    // While on (the default), the first finger also acts as the mouse: pointer position and button 0.
    bool SimulateMouseWithTouches() const { return m_simulateMouse; }
    void SetSimulateMouseWithTouches(bool simulate) { m_simulateMouse = simulate; }

private:
    static bool Test(const std::bitset<kKeyCount>& bits, Key key) {
        int index = static_cast<int>(key);
        return index > 0 && index < kKeyCount && bits.test(static_cast<size_t>(index));
    }
    static bool TestButton(const std::bitset<InputSnapshot::kMouseButtons>& bits, int button) {
        return button >= 0 && button < InputSnapshot::kMouseButtons && bits.test(static_cast<size_t>(button));
    }
    void UpdateTouches(const InputSnapshot& snapshot);
    void UpdateKeys(const InputSnapshot& snapshot);
    void UpdateMouse(const InputSnapshot& snapshot);
    const TouchSample* FindSample(const InputSnapshot& snapshot, int fingerId) const;
    bool WasDown(int fingerId) const;
    float KeyAxis(Key negative, Key positive, Key negativeAlt, Key positiveAlt) const;

    Engine* m_engine = nullptr;
    int m_hookToken = 0;
    std::unique_ptr<InputSource> m_source;
    InputSnapshot m_snapshot;
    std::array<Touch, kMaxTouches> m_touches{};
    std::array<Touch, kMaxTouches> m_previous{};
    int m_touchCount = 0;
    int m_previousCount = 0;
    std::bitset<kKeyCount> m_keysHeld, m_keysDown, m_keysUp;
    std::bitset<InputSnapshot::kMouseButtons> m_mouseHeld, m_mouseDown, m_mouseUp;
    Vector2 m_mousePosition;
    bool m_mousePresent = false;
    bool m_simulateMouse = true;
    bool m_simulatedButton = false;
    float m_scrollWheel = 0.0f;
    std::vector<std::string> m_unknownAxes;
};

} // namespace platform
