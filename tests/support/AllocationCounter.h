#pragma once
// Counts heap allocations, to show that a path allocates nothing. Linking the library
// `outbreak_allocation_counter` replaces the global operator new of the binary (malloc/free
// underneath, so nothing else changes); every thread's allocations are counted.
#include <functional>

namespace testing_support {

/// Allocations through operator new (every form) since the process started.
long long AllocationCount();
/// Every heap call since the process started: operator new, malloc, calloc and realloc (C libraries
/// included); just operator new under a sanitizer, whose allocator cannot be counted this way.
long long HeapCallCount();
/// Allocations made while `fn` runs.
long long CountAllocations(const std::function<void()>& fn);

}  // namespace testing_support
