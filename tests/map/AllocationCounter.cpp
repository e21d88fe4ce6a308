/*
 * Replaces the global allocation operators with malloc and free, and tallies requests while a
 * process-wide flag is up. Building a counter zeroes the tally and raises the flag, destroying it
 * lowers the flag, and the test reads the tally in between. Flag and tally are shared by the whole
 * program, so two counters alive together would reset and stop each other.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_countAllocations{false};
std::atomic<int> g_allocations{0};

void* CountedAllocation(std::size_t size) noexcept {
    if (g_countAllocations.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which the throwing forms would report as bad_alloc, so a request
    // for zero bytes asks for one.
    return std::malloc(size == 0 ? 1 : size);
}

void* CountedAllocationOrThrow(std::size_t size) {
    if (void* memory = CountedAllocation(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
} // namespace

// Every unaligned form is replaced, so each allocation meets its own release whatever the runtime brings.
void* operator new(std::size_t size) {
    return CountedAllocationOrThrow(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocationOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}

// The compiler cannot see that the matching new above is a replacement too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace map_test {

AllocationCounter::AllocationCounter() {
    // Zeroed before the flag goes up: the other way round, an allocation on another thread in
    // between would be wiped from the tally.
    g_allocations = 0;
    g_countAllocations = true;
}

AllocationCounter::~AllocationCounter() {
    g_countAllocations = false;
}

int AllocationCounter::Count() const {
    return g_allocations.load();
}

} // namespace map_test
