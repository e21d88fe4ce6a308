#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Brings the native plug-in's answers to the main thread: the plug-in may answer from any thread, and the
// answers run at the start of the next frame of the engine that asked.
class VPUtilsCallbackQueue {
public:
    // Any thread.
    void Post(std::function<void()> action);
    // Main thread: runs what was posted, in order; actions posted meanwhile wait for the next frame.
    void RunPending();

    // The queue of the current engine, drained at the start of each of its frames; null without an engine.
    static std::shared_ptr<VPUtilsCallbackQueue> ForCurrentEngine();

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
};
