#pragma once
#include <cstdint>

// Counts of the program's C++ allocations, kept by replacements of the global
// operators new and delete that go with this header (LiveAllocations.cpp, linked
// into the test). They count under every build, sanitized ones included, where
// the C library's own statistics say nothing.
uint64_t AllocationsMade();  // operator new calls so far
int64_t LiveAllocations();   // allocations made and not yet deleted
