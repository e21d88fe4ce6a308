#include "platform/scene/Routine.h"

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace platform::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClassCount = 16;
constexpr std::size_t kChunkBytes = 64 * 1024;

// Set when this thread's pool is gone: a thread's objects are destroyed before the program's static ones,
// and an engine kept in a static still frees its routines' frames after that.
thread_local bool t_poolGone = false;

// Free lists per size class (multiples of 64 bytes up to 1 KiB). Frames are allocated and freed on the main
// thread; the pool is per thread so a stray routine elsewhere cannot corrupt it. Chunks live until the thread
// ends, and past it while frames are still out in them.
class FramePool {
public:
    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool() {
        t_poolGone = true;
        if (m_framesOut == 0) {
            return;
        }
        // Their owners free them later, into nothing: the chunks stay with the process until it ends.
        for (std::unique_ptr<std::byte[]>& chunk : m_chunks) {
            (void)chunk.release();
        }
    }

    void* Allocate(std::size_t size) {
        ++m_framesOut;
        std::size_t index = (size - 1) / kClassSize;
        FreeNode*& head = m_free[index];
        if (head == nullptr) {
            Refill(index);
        }
        FreeNode* node = head;
        head = node->Next;
        return node;
    }

    void Free(void* frame, std::size_t size) {
        --m_framesOut;
        Release(frame, size);
    }

private:
    struct FreeNode {
        FreeNode* Next;
    };

    void Release(void* frame, std::size_t size) {
        std::size_t index = (size - 1) / kClassSize;
        auto* node = static_cast<FreeNode*>(frame);
        node->Next = m_free[index];
        m_free[index] = node;
    }

    void Refill(std::size_t index) {
        std::size_t blockSize = (index + 1) * kClassSize;
        auto chunk = std::make_unique<std::byte[]>(kChunkBytes);
        std::byte* begin = chunk.get();
        std::size_t blocks = kChunkBytes / blockSize;
        for (std::size_t i = blocks; i-- > 0;) {
            Release(begin + i * blockSize, blockSize);
        }
        m_chunks.push_back(std::move(chunk));
    }

    std::array<FreeNode*, kClassCount> m_free{};
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    std::size_t m_framesOut = 0;
};

FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
}

bool Pooled(std::size_t size) {
    return kPoolFrames && size > 0 && size <= kClassSize * kClassCount;
}

} // namespace

void* AllocateRoutineFrame(std::size_t size) {
    if (!Pooled(size) || t_poolGone) {
        return ::operator new(size);
    }
    return Pool().Allocate(size);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (!Pooled(size)) {
        ::operator delete(frame);
        return;
    }
    if (t_poolGone) {
        // From the pool's kept chunks or, allocated after it went, from the heap: either way left to the
        // exit.
        return;
    }
    Pool().Free(frame, size);
}

} // namespace platform::detail
