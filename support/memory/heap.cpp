/*
 * Puts the engine's allocation functions on top of the platform heap. When an allocation fails,
 * the registered memory callbacks are asked to release something before one more attempt. The
 * plain functions then return null, while the KSSure ones and vern::allocate raise Exhausted.
 */
#include "platform/system/heap.h"

#include <cstring>

#include "support/memory/owned.h"

using namespace vern;

namespace {

template <class Attempt>
void* retryingOnce(Attempt attempt) {
    if (void* block = attempt()) [[likely]]
        return block;
    // Retries only if a callback released something. Inside a running callback this answers false
    // at once, so a failing allocation there cannot recurse.
    return MemInvokeClientCallbacks(kMemReleaseSome) ? attempt() : nullptr;
}

void* sure(void* block) {
    if (!block) KSRaise(codeOf(GeneralError::Exhausted));
    return block;
}

// One invocation stops at the first callback that releases anything, hence the loop. It ends only
// when they all answer false.
void purge() {
    while (MemInvokeClientCallbacks(kMemReleaseAll)) {
    }
    platform::trimHeap();
}

}  // namespace

void* vern::allocate(size_t count, size_t size) {
    size_t bytes = 0;
    // An unchecked product could wrap to a tiny block: with a 64-bit size_t, 2^61 times 8 is 0.
    void* block = __builtin_mul_overflow(count, size, &bytes) ? nullptr : KSmalloc(bytes);
    require(block, GeneralError::Exhausted);
    return block;
}

void* KSmalloc(size_t size) {
    return retryingOnce([&] { return platform::reallocate(nullptr, size); });
}

void* KScalloc(size_t count, size_t size) {
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) return nullptr;
    return retryingOnce([&] { return platform::allocateCleared(bytes); });
}

void* KSrealloc(void* block, size_t size) {
    if (size == 0) {
        KSfree(block);
        return nullptr;
    }
    return retryingOnce([&] { return platform::reallocate(block, size); });
}

void KSfree(void* block) {
    if (block) platform::release(block);
}

void* KSSureMalloc(size_t size) { return sure(KSmalloc(size)); }
void* KSSureCalloc(size_t count, size_t size) { return sure(KScalloc(count, size)); }
void* KSSureRealloc(void* block, size_t size) { return sure(KSrealloc(block, size)); }

char* KSallocstrcpy(const char* text) {
    if (!text) return nullptr;
    const size_t size = std::strlen(text) + 1;
    void* copy = KSmalloc(size);
    return copy ? static_cast<char*>(std::memcpy(copy, text, size)) : nullptr;
}

char* KSSureAllocstrcpy(const char* text) {
    return entry([&] {
        // Checked here, because the null that KSallocstrcpy returns for null text would pass for
        // exhausted memory.
        requireArgument(text != nullptr);
        return static_cast<char*>(sure(KSallocstrcpy(text)));
    });
}

uint32_t KSMemAvail() { return platform::availableMemory(); }

int32_t KSDebug(int32_t selector) {
    constexpr int32_t kFirstKnown = 2, kLastKnown = 14, kAlwaysOn = 6;
    if (selector == kKSDebugPurge) {
        purge();
        return 0;
    }
    if (selector == kAlwaysOn) return 1;
    return selector >= kFirstKnown && selector <= kLastKnown ? -1 : 0;
}
