#pragma once

// Some kernels have an eight-lane form for processors with AVX. Each lane does the same operations in the same order
// as the four-lane code, so the result is the same to the bit; only the speed depends on the processor.

#if defined(__x86_64__) || defined(__i386__)
#define NOCTA_WIDE_VECTORS 1
#include <immintrin.h>

/// Whether the processor and the system run AVX. Known when the module loads, so no audio thread waits for it. Tests
/// clear it to play the code that processors without AVX run; nothing else writes it.
inline bool hasWideVectors = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();
#endif
