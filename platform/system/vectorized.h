#pragma once

// Marks a function whose loops are worth vectorising. Where the compiler can, it makes a copy for processors with
// AVX2, and the loader picks one. What such a function calls in its loops must be inlined.
#if defined(__x86_64__) && !defined(__clang__)
#define VERN_VECTORIZED [[gnu::target_clones("arch=x86-64-v3", "default"), gnu::optimize("O3")]]
#else
#define VERN_VECTORIZED
#endif
