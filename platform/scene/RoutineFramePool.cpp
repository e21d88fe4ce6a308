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

// Free lists per size class (multiples of 64 bytes up to 1 KiB). Frames are allocated and freed on the main
// thread; the pool is per thread so a stray routine elsewhere cannot corrupt it. Chunks live until the thread
// ends.
class FramePool {
public:
    void* Allocate(std::size_t size) {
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
        std::size_t index = (size - 1) / kClassSize;
        auto* node = static_cast<FreeNode*>(frame);
        node->Next = m_free[index];
        m_free[index] = node;
    }

private:
    struct FreeNode {
        FreeNode* Next;
    };

    void Refill(std::size_t index) {
        std::size_t blockSize = (index + 1) * kClassSize;
        auto chunk = std::make_unique<std::byte[]>(kChunkBytes);
        std::byte* begin = chunk.get();
        std::size_t blocks = kChunkBytes / blockSize;
        for (std::size_t i = blocks; i-- > 0;) {
            Free(begin + i * blockSize, blockSize);
        }
        m_chunks.push_back(std::move(chunk));
    }

    std::array<FreeNode*, kClassCount> m_free{};
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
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
    if (!Pooled(size)) {
        return ::operator new(size);
    }
    return Pool().Allocate(size);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (!Pooled(size)) {
        ::operator delete(frame);
        return;
    }
    Pool().Free(frame, size);
}

} // namespace platform::detail
