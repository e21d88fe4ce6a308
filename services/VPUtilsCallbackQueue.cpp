/*
 * Collects actions under a lock and runs them from a frame hook. Each engine holds one queue in
 * its services, created together with its hook on the first request.
 */
#include "services/VPUtilsCallbackQueue.h"

#include "platform/scene/Engine.h"

namespace {

// Lives in the engine's services, so the queue is drained only while its engine runs frames.
struct EngineCallbackQueue {
    std::shared_ptr<VPUtilsCallbackQueue> Queue = std::make_shared<VPUtilsCallbackQueue>();
};

} // namespace

void VPUtilsCallbackQueue::Post(std::function<void()> action) {
    const std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(action));
}

void VPUtilsCallbackQueue::RunPending() {
    // The batch is taken out under the lock but run without it, so an action may call Post without
    // deadlocking on the mutex.
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(m_mutex);
        due.swap(m_pending);
    }
    for (auto& action : due) {
        if (action) {
            action();
        }
    }
}

std::shared_ptr<VPUtilsCallbackQueue> VPUtilsCallbackQueue::ForCurrentEngine() {
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) {
        return nullptr;
    }
    if (const EngineCallbackQueue* existing = engine->Services().Get<EngineCallbackQueue>()) {
        return existing->Queue;
    }
    EngineCallbackQueue& created = engine->Services().Emplace<EngineCallbackQueue>();
    // Added only when the queue is created; a second hook would drain the same queue twice a
    // frame. The hook shares ownership of the queue.
    engine->AddFrameHook(platform::FramePhase::SampleInput, [queue = created.Queue] { queue->RunPending(); });
    return created.Queue;
}
