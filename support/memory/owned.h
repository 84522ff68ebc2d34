// Ownership of single things on the engine's heap. Whatever allocates here raises 2 when memory is exhausted.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include <vern/support/memory.h>

#include "support/error.h"

namespace vern {

// Room for `count` things of `size` bytes, for KSfree.
[[gnu::malloc, gnu::returns_nonnull]] void* allocate(size_t count, size_t size);

// Lets standard containers live on the engine's heap.
template <class T>
struct Allocator {
    using value_type = T;

    constexpr Allocator() = default;
    template <class U>
    constexpr Allocator(const Allocator<U>&) {}

    T* allocate(size_t count) { return static_cast<T*>(vern::allocate(count, sizeof(T))); }  // NOLINT(*sizeof*)
    void deallocate(T* block, size_t) { KSfree(block); }
    bool operator==(const Allocator&) const = default;
};

// A deleter that calls a function: std::unique_ptr<PDPageRec, Calls<PDPageRelease>>. What it raises is dropped.
template <auto release>
struct Calls {
    template <class T>
    void operator()(T* handle) const {
        caught([&] { release(handle); });
    }
};

struct Free {
    void operator()(void* block) const { KSfree(block); }
};

struct Destroy {
    template <class T>
    void operator()(T* object) const {
        const void* block = object;
        if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<const void*>(object);
        object->~T();
        KSfree(const_cast<void*>(block));
    }
};

// Plain bytes from KSmalloc: Block<char>, Block<uint8_t[]>.
template <class T>
using Block = std::unique_ptr<T, Free>;

// `count` values that are not cleared, for large buffers that are about to be overwritten.
template <class T>
Block<T[]> makeUninitialized(size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Block<T[]>(Allocator<T>().allocate(count));
}

// An object from `make`. To hand one to a C caller, release() it; to take it back, Owned<T>(handle).
template <class T>
using Owned = std::unique_ptr<T, Destroy>;

template <class T, class... Arguments>
Owned<T> make(Arguments&&... arguments) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    Block<void> block(allocate(1, sizeof(T)));
    new (block.get()) T(std::forward<Arguments>(arguments)...);
    return Owned<T>(static_cast<T*>(block.release()));
}

template <class T>
using Shared = std::shared_ptr<T>;

template <class T, class... Arguments>
Shared<T> makeShared(Arguments&&... arguments) {
    return std::allocate_shared<T>(Allocator<std::remove_const_t<T>>(), std::forward<Arguments>(arguments)...);
}

}  // namespace vern
