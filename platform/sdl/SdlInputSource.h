#pragma once

#include "platform/input/InputEventQueue.h"
#include "platform/input/InputSource.h"

#include <functional>
#include <memory>
#include <utility>

namespace platform::sdl {

// The window's input source: pumps the window's events into the shared queue, then fills the frame's
// snapshot from it.
class SdlInputSource final : public InputSource {
public:
    SdlInputSource(std::shared_ptr<InputEventQueue> queue, std::function<void()> pump)
        : m_queue(std::move(queue)), m_pump(std::move(pump)) {}

    void Sample(InputSnapshot& snapshot) override {
        if (m_pump) {
            m_pump();
        }
        m_queue->Fill(snapshot);
    }

private:
    std::shared_ptr<InputEventQueue> m_queue;
    std::function<void()> m_pump;
};

} // namespace platform::sdl
