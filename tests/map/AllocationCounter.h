#pragma once

namespace map_test {

// Counts the heap allocations of this thread and every other while it lives, so a test can prove that a
// piece of code allocates nothing. One at a time.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int Count() const;
};

} // namespace map_test
