/*
 * Tallies heap traffic for each thread in one thread-local number, fed either by replacements for
 * the global allocation functions or by hooks in the sanitizer's allocator. A counter remembers
 * the tally at its construction and reports the difference, so several may overlap. It must be
 * read on the thread that made it, because another thread has its own tally.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#include <xmmintrin.h>

namespace {

thread_local long heapCalls = 0;

} // namespace

AllocationCounter::AllocationCounter() : start(heapCalls) {}

long AllocationCounter::count() const {
    return heapCalls - start;
}

#ifdef NOCTA_SANITIZED

// The sanitizers own the allocator and call these hooks, whose names are theirs.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
// NOLINTEND(bugprone-reserved-identifier)

[[maybe_unused]] static const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t) { ++heapCalls; }, [](const volatile void*) { ++heapCalls; });

#else

// The array and the non-throwing forms call these.

void* operator new(std::size_t size, std::align_val_t alignment) {
    ++heapCalls;
    // A size of zero becomes one, because operator new must not return null, and null from
    // _mm_malloc means failure here.
    if (void* memory = _mm_malloc(size > 0 ? size : 1, static_cast<std::size_t>(alignment)))
        return memory;
    throw std::bad_alloc();
}

void* operator new(std::size_t size) {
    return operator new (size, std::align_val_t{__STDCPP_DEFAULT_NEW_ALIGNMENT__});
}

void operator delete(void* memory) noexcept {
    // Deleting null releases nothing and is not counted. The other forms of delete end here too.
    heapCalls += memory ? 1 : 0;
    // Pairs with _mm_malloc above, so the two operators can only be replaced together.
    _mm_free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    operator delete(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept {
    operator delete(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    operator delete(memory);
}

#endif
