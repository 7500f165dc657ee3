// Global allocation operators that count. Every form goes to malloc and free, so
// that a sanitizer never sees memory of one family released by the other.
#include "tests/faults/LiveAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> made{0};   // allocations since the start
std::atomic<uint64_t> freed{0};  // deletions of non-null pointers since the start

void* Allocate(std::size_t size) {
    void* p = std::malloc(size != 0 ? size : 1);
    if (p != nullptr) made.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void Release(void* p) {
    if (p == nullptr) return;
    freed.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

uint64_t AllocationsMade() { return made.load(); }
int64_t LiveAllocations() { return int64_t(made.load() - freed.load()); }

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
